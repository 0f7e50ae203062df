#include "reference_document.h"

#include <cctype>

namespace kivohost {

namespace {

std::string Join(const Row& parts, const std::string& separator) {
    std::string joined;
    for (const std::string& part : parts) joined += (&part == &parts.front() ? "" : separator) + part;
    return joined;
}

// ---- Markdown ------------------------------------------------------------------

// A table cell: a "|" would end it.
std::string MarkdownCell(const std::string& text) {
    std::string cell;
    for (char c : text) cell += c == '|' ? std::string("\\|") : std::string(1, c);
    return cell;
}

void MarkdownTable(std::ostream& out, const Block& table) {
    out << "| " << Join(table.headers, " | ") << " |\n|" << Join(Row(table.headers.size(), "---"), "|") << "|\n";
    for (const Row& row : table.items) {
        Row cells;
        for (const std::string& cell : row) cells.push_back(MarkdownCell(cell));
        out << "| " << Join(cells, " | ") << " |\n";
    }
}

void MarkdownBlock(std::ostream& out, const Block& block) {
    switch (block.kind) {
        case Block::Kind::Heading: out << std::string(block.level, '#') << " " << block.text << "\n"; break;
        case Block::Kind::Paragraph: out << block.text << "\n"; break;
        case Block::Kind::List:
            for (const Row& item : block.items) out << "- " << item.front() << "\n";
            break;
        case Block::Kind::Table: MarkdownTable(out, block); break;
        case Block::Kind::Code: out << "```\n" << block.text << "\n```\n"; break;
    }
}

// ---- HTML ----------------------------------------------------------------------

std::string Escape(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// Inline text as HTML: `code`, **strong**, [text](#anchor); a mark without
// its closing one stands for itself.
std::string InlineHtml(const std::string& text) {
    std::string html;
    size_t i = 0;
    while (i < text.size()) {
        size_t end;
        if (text[i] == '`' && (end = text.find('`', i + 1)) != std::string::npos) {
            html += "<code>" + Escape(text.substr(i + 1, end - i - 1)) + "</code>";
            i = end + 1;
        } else if (text.compare(i, 2, "**") == 0 && (end = text.find("**", i + 2)) != std::string::npos) {
            html += "<strong>" + InlineHtml(text.substr(i + 2, end - i - 2)) + "</strong>";
            i = end + 2;
        } else if (text[i] == '[' && (end = text.find("](#", i + 1)) != std::string::npos &&
                   text.find(')', end) != std::string::npos) {
            size_t close = text.find(')', end);
            html += "<a href=\"" + Escape(text.substr(end + 2, close - end - 2)) + "\">" +
                    InlineHtml(text.substr(i + 1, end - i - 1)) + "</a>";
            i = close + 1;
        } else {
            html += Escape(std::string(1, text[i]));
            ++i;
        }
    }
    return html;
}

void HtmlRow(std::ostream& out, const Row& cells, const char* tag) {
    out << "<tr>";
    for (const std::string& cell : cells) out << "<" << tag << ">" << InlineHtml(cell) << "</" << tag << ">";
    out << "</tr>\n";
}

void HtmlBlock(std::ostream& out, const Block& block) {
    switch (block.kind) {
        case Block::Kind::Heading:
            out << "<h" << block.level << " id=\"" << Escape(block.anchor) << "\">" << InlineHtml(block.text) << "</h"
                << block.level << ">\n";
            break;
        case Block::Kind::Paragraph: out << "<p>" << InlineHtml(block.text) << "</p>\n"; break;
        case Block::Kind::List:
            out << "<ul>\n";
            for (const Row& item : block.items) out << "<li>" << InlineHtml(item.front()) << "</li>\n";
            out << "</ul>\n";
            break;
        case Block::Kind::Table:
            out << "<table>\n<thead>\n";
            HtmlRow(out, block.headers, "th");
            out << "</thead>\n<tbody>\n";
            for (const Row& row : block.items) HtmlRow(out, row, "td");
            out << "</tbody>\n</table>\n";
            break;
        case Block::Kind::Code: out << "<pre><code>" << Escape(block.text) << "</code></pre>\n"; break;
    }
}

const char kStyle[] =
    "body{font-family:Segoe UI,Helvetica,Arial,sans-serif;max-width:60em;margin:2em auto;padding:0 1em;"
    "line-height:1.45;color:#1b1b1b}"
    "code,pre{font-family:Consolas,Menlo,monospace;font-size:92%}"
    "pre{background:#f4f4f4;padding:.8em;overflow-x:auto}"
    "table{border-collapse:collapse;margin:.6em 0}"
    "th,td{border:1px solid #ccc;padding:.3em .5em;vertical-align:top;text-align:left}"
    "th{background:#eee}";

}  // namespace

std::string AnchorOf(const std::string& heading) {
    std::string anchor;
    for (char c : heading) {
        unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '_') anchor += static_cast<char>(std::tolower(u));
        if (c == ' ') anchor += '-';
    }
    return anchor;
}

std::string Link(const std::string& text, const std::string& anchor) { return "[" + text + "](#" + anchor + ")"; }

std::string InlineCode(const std::string& text) { return "`" + text + "`"; }

std::string Document::Heading(int level, const std::string& text) {
    std::string anchor = AnchorOf(text);
    for (int n = 1; !anchors_.insert(anchor).second; ++n) anchor = AnchorOf(text) + "-" + std::to_string(n);
    Block block;
    block.kind = Block::Kind::Heading;
    block.level = level;
    block.text = text;
    block.anchor = anchor;
    blocks_.push_back(block);
    return anchor;
}

void Document::Paragraph(const std::string& text) {
    Block block;
    block.text = text;
    blocks_.push_back(block);
}

void Document::List(const std::vector<std::string>& items) {
    Block block;
    block.kind = Block::Kind::List;
    for (const std::string& item : items) block.items.push_back({item});
    blocks_.push_back(block);
}

void Document::Table(const Row& headers, const std::vector<Row>& rows) {
    Block block;
    block.kind = Block::Kind::Table;
    block.headers = headers;
    block.items = rows;
    blocks_.push_back(block);
}

void Document::Code(const std::string& text) {
    Block block;
    block.kind = Block::Kind::Code;
    block.text = text;
    blocks_.push_back(block);
}

std::string Document::Title() const {
    for (const Block& block : blocks_) {
        if (block.kind == Block::Kind::Heading) return block.text;
    }
    return "";
}

void RenderMarkdown(std::ostream& out, const Document& document) {
    for (const Block& block : document.blocks()) {
        if (&block != &document.blocks().front()) out << "\n";
        MarkdownBlock(out, block);
    }
}

void RenderHtml(std::ostream& out, const Document& document) {
    std::string title = document.Title();
    for (const std::string mark : {"`", "**"}) {
        for (size_t at; (at = title.find(mark)) != std::string::npos;) title.erase(at, mark.size());
    }
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" << Escape(title)
        << "</title>\n<style>" << kStyle << "</style>\n</head>\n<body>\n";
    for (const Block& block : document.blocks()) HtmlBlock(out, block);
    out << "</body>\n</html>\n";
}

}  // namespace kivohost
