// A document of headings, paragraphs, lists, tables and code, written once and
// rendered as Markdown or as one HTML page (no scripts, nothing fetched).
//
// Text inside paragraphs, list items and table cells is inline text: `code`,
// **strong** and [a link](#anchor) are its only marks; every other character
// stands for itself.
#ifndef KIVO_HOST_REFERENCE_DOCUMENT_H
#define KIVO_HOST_REFERENCE_DOCUMENT_H

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace kivohost {

typedef std::vector<std::string> Row;

struct Block {
    enum class Kind { Heading, Paragraph, List, Table, Code };
    Kind kind = Kind::Paragraph;
    int level = 0;           // a heading's, 1 to 4
    std::string text;        // a heading's or paragraph's inline text; a code block's text
    std::string anchor;      // a heading's
    std::vector<Row> items;  // a list's items (one cell each), or a table's rows
    Row headers;             // a table's
};

class Document {
public:
    // Adds a heading and answers its anchor: the one a Markdown renderer gives
    // it, made unique by a number where an earlier heading has it.
    std::string Heading(int level, const std::string& text);
    void Paragraph(const std::string& text);
    void List(const std::vector<std::string>& items);
    void Table(const Row& headers, const std::vector<Row>& rows);
    void Code(const std::string& text);

    const std::vector<Block>& blocks() const { return blocks_; }
    std::string Title() const;  // the first heading's text

private:
    std::vector<Block> blocks_;
    std::set<std::string> anchors_;
};

// The anchor a Markdown renderer gives a heading: lower case, spaces as
// hyphens, other punctuation dropped.
std::string AnchorOf(const std::string& heading);
// Inline text for a link to a heading.
std::string Link(const std::string& text, const std::string& anchor);
std::string InlineCode(const std::string& text);

void RenderMarkdown(std::ostream& out, const Document& document);
void RenderHtml(std::ostream& out, const Document& document);

}  // namespace kivohost

#endif
