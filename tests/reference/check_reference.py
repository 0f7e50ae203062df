#!/usr/bin/env python3
"""Checks the reference that `kivo-host reference` writes.

    check_reference.py declarations KIVO_HOST [--emulator COMMAND]
        The declarations of the reference, plug-in by plug-in, are those that
        `kivo-host list` prints: the same owners (controls with their default
        size, classes, class extensions), the same properties (group, type,
        enumeration), the same methods and events by declaration, the same
        read-and-assign pairs, the same module methods, each as many times;
        none missing, none extra.

    check_reference.py defaults KIVO_HOST [--emulator COMMAND]
        Every property's default in the reference is the value a new instance
        of the class or control holds, as the table below has it.

    check_reference.py html KIVO_HOST [--emulator COMMAND]
        The HTML page that `kivo-host reference` writes is one well-formed page
        that runs nothing and fetches nothing (no script, no style sheet or
        image of elsewhere, no link but to its own headings, each of which
        exists), with the same headings, code and text as the Markdown.

    check_reference.py values KIVO_HOST --facts DIR [--emulator COMMAND]
        Every value the reference's tables of values give under one of
        QuickTime's names is the value QuickTime's SDK gives that name
        (constants.tsv and values-for-callers.tsv in DIR).
"""

import argparse
import collections
import html.parser
import os
import re
import subprocess
import sys
import tempfile

PLUGINS = ("Movora", "Tabrin")

# What a new instance holds: the plug-ins' constructors and the host's zeroed
# instance data. ToolbarItem's caption is the host's default control caption,
# "Untitled" in the simulated host.
EXPECTED_DEFAULTS = {
    ("StandardToolbarItem", "Enabled"): "true",
    ("StandardToolbarItem", "Type"): "1 (Separator)",
    ("StandardToolbarItem", "IdentifierOther"): "nil",
    ("ToolbarItem", "Enabled"): "true",
    ("ToolbarItem", "Caption"): '"Untitled"',
    ("ToolbarItem", "HelpTag"): "nil",
    ("ToolbarItem", "HelpTagLong"): "nil",
    ("ToolbarItem", "Image"): "nil",
    ("QTPictureMovieTrackZVK", "Movie"): "nil",
    ("QTPictureMovieTrackZVK", "TrackHandle"): "0",
    ("QTPictureMovieTrackZVK", "MediaHandle"): "0",
    ("QTPictureMovieTrackZVK", "Lasterror"): "0",
    ("QTPictureMovieTrackZVK", "Width"): "0",
    ("QTPictureMovieTrackZVK", "Height"): "0",
    ("QTPictureMovieTrackZVK", "FrameDuration"): "1.0",
    ("QTPictureMovieTrackZVK", "Quality"): "512",
    ("QTPictureMovieTrackZVK", "Depth"): "32",
    ("QTPictureMovieTrackZVK", "TimeScale"): "600",
    ("QTPictureMovieTrackZVK", "CompressionCodec"): '"rle "',
    ("QTStatusFilterZVK", "Player"): "nil",
    ("MoviePlayerActionFilterZVK", "Player"): "nil",
    ("QTComponentInformationZVK", "Name"): "nil",
    ("QTComponentInformationZVK", "Info"): "nil",
    ("QTComponentInformationZVK", "Type"): "nil",
    ("QTComponentInformationZVK", "ID"): "0",
    ("QTComponentInformationZVK", "SubType"): "nil",
    ("QTComponentInformationZVK", "Manufacturer"): "nil",
}

READ_AND_ASSIGN = "(read and assign)"


# ---- running kivo-host -------------------------------------------------------

def run_kivo_host(options, *arguments):
    command = list(options.emulator) + [options.kivo_host] + list(arguments)
    done = subprocess.run(command, cwd=options.directory, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit("%s failed (%d):\n%s%s" % (" ".join(command), done.returncode, done.stdout, done.stderr))
    return done.stdout.replace("\r", "")


def write_reference(options, name="reference.md"):
    run_kivo_host(options, "reference", name)
    with open(os.path.join(options.directory, name), encoding="utf-8") as file:
        return file.read()


# ---- kivo-host list -------------------------------------------------------------

LISTING_SECTIONS = {"Controls": "control", "Classes": "class", "Class extensions": "extension",
                    "Module methods": "module"}
LISTING_PROPERTY = re.compile(r"^(\S+)\s+(\S+?)\s*(?:\{(.*)\})?$")


def split_note(line):
    """A listed method: its declaration and whether it is a read-and-assign pair."""
    declaration = line.split("   <- ", 1)[0]
    pair = declaration.endswith(READ_AND_ASSIGN)
    return declaration[:-len(READ_AND_ASSIGN)].rstrip() if pair else declaration, pair


class ListingReader:
    def __init__(self, plugin):
        self.plugin = plugin
        self.entries = collections.Counter()
        self.section = self.owner = self.part = None
        self.group = ""

    def add(self, *entry):
        self.entries[(self.plugin, self.section, self.owner) + entry] += 1

    def read(self, text):
        for raw in text.splitlines():
            line = raw.strip()
            if line and line != "(none)":
                self.read_line(len(raw) - len(raw.lstrip(" ")), line)
        return self.entries

    def read_line(self, indent, line):
        if indent == 0:
            self.section = LISTING_SECTIONS.get(line)
        elif self.section is None:
            return
        elif self.section == "module":
            self.owner = ""
            self.add("method", *split_note(line))
        elif indent == 2:
            self.read_owner(line)
        elif indent == 4:
            self.part, self.group = line.lower(), ""
        elif self.part == "properties":
            self.read_property(indent, line)
        else:
            declaration, pair = split_note(line)
            self.add(self.part[:-1], declaration, pair)

    def read_owner(self, line):
        self.owner = line.split()[0]
        self.add("owner")
        size = re.search(r"default size (\d+) x (\d+)", line)
        if size:
            self.add("size", "%s x %s" % size.groups())

    def read_property(self, indent, line):
        match = LISTING_PROPERTY.match(line)
        if match is None:
            self.group = line  # a group's heading: one word
            return
        name, type_, values = match.groups()
        group = "" if indent == 6 else self.group
        self.add("property", group, name, type_, values or "")


# ---- the reference ------------------------------------------------------------------

REFERENCE_OWNER = re.compile(r"^#### (Control|Class extension|Class) `([^`]+)`$")
REFERENCE_KINDS = {"Control": "control", "Class": "class", "Class extension": "extension"}
CODE = re.compile(r"`([^`]*)`")


def table_cells(line):
    cells = re.split(r"(?<!\\)\|", line.strip())[1:-1]
    return [cell.strip().replace("\\|", "|") for cell in cells]


def code_of(cell):
    match = CODE.search(cell)
    return match.group(1) if match else None


class ReferenceReader:
    """Reads the reference's headings and tables; code blocks are skipped."""

    def __init__(self, plugins):
        self.plugins = plugins
        self.entries = collections.Counter()
        self.defaults = {}
        self.plugin = self.section = self.owner = self.part = self.headers = None
        self.in_code = False

    def add(self, *entry):
        self.entries[(self.plugin, self.section, self.owner) + entry] += 1

    def read(self, text):
        for line in text.splitlines():
            if line.startswith("```"):
                self.in_code = not self.in_code
            elif not self.in_code:
                self.read_line(line)
        return self.entries

    def read_line(self, line):
        if line.startswith("|"):
            self.read_row(table_cells(line))
            return
        self.headers = None
        if line.startswith("## "):
            self.plugin = line[3:].strip() if line[3:].strip() in self.plugins else None
            self.owner = None
        elif line.startswith("### "):
            self.owner = None
        elif line.startswith("#### ") and self.plugin:
            self.read_owner(line)
        elif re.match(r"^\*\*(Properties|Methods|Events)\*\*$", line):
            self.part = line.strip("*").lower()
        else:
            size = re.match(r"^Default size (\d+) x (\d+)\.$", line)
            if size and self.owner:
                self.add("size", "%s x %s" % size.groups())

    def read_owner(self, line):
        if line == "#### Module methods":
            self.section, self.owner, self.part = "module", "", "methods"
            return
        match = REFERENCE_OWNER.match(line)
        if match is None:
            sys.exit("the reference has an owner heading this check cannot read: %r" % line)
        self.section, self.owner = REFERENCE_KINDS[match.group(1)], match.group(2)
        self.part = "methods" if self.section == "extension" else None
        self.add("owner")

    def read_row(self, cells):
        if self.headers is None:
            self.headers = cells
            return
        if all(set(cell) <= set("-:") for cell in cells) or self.owner is None:
            return
        row = dict(zip(self.headers, cells))
        if self.part == "properties":
            name = code_of(row["Property"])
            self.add("property", row.get("Group", ""), name, row["Type"], row.get("Values", ""))
            self.defaults[(self.owner, name)] = code_of(row["Default"])
        else:
            cell = row["Declaration"]
            self.add(self.part[:-1], code_of(cell), READ_AND_ASSIGN in cell)


# ---- the checks --------------------------------------------------------------------

def show(entry):
    plugin, section, owner = entry[:3]
    return "%s %s %s: %s" % (plugin, section, owner or "-", " | ".join(str(part) for part in entry[3:]))


def check_declarations(options):
    reference = ReferenceReader(PLUGINS).read(write_reference(options))
    listing = collections.Counter()
    for plugin in PLUGINS:
        listed = ListingReader(plugin).read(run_kivo_host(options, "list", plugin))
        kinds = {entry[3] for entry in listed}
        if not {"owner", "method"} <= kinds:
            sys.exit("the listing of %s shows no %s: this check cannot read it" % (plugin, {"owner", "method"} - kinds))
        listing += listed
    problems = ["only in kivo-host list:   " + show(entry) for entry in sorted(listing - reference, key=str)]
    problems += ["only in the reference:    " + show(entry) for entry in sorted(reference - listing, key=str)]
    if problems:
        return problems
    print("the reference and kivo-host list agree on %d declarations of %s" % (sum(listing.values()), ", ".join(PLUGINS)))
    return []


def check_defaults(options):
    reader = ReferenceReader(PLUGINS)
    reader.read(write_reference(options))
    problems = []
    for key in sorted(set(EXPECTED_DEFAULTS) | set(reader.defaults)):
        expected, shown = EXPECTED_DEFAULTS.get(key), reader.defaults.get(key)
        if expected != shown:
            problems.append("%s.%s: the reference shows %s; a new instance holds %s" % (key + (shown, expected)))
    if not problems:
        print("the reference shows the defaults of all %d properties" % len(EXPECTED_DEFAULTS))
    return problems


# ---- the HTML page ---------------------------------------------------------------

VOID_ELEMENTS = {"meta", "br", "hr", "img", "link", "input"}
ALLOWED_ELEMENTS = {"html", "head", "meta", "title", "style", "body", "h1", "h2", "h3", "h4", "p", "ul", "li",
                    "table", "thead", "tbody", "tr", "th", "td", "pre", "code", "strong", "a"}


class PageReader(html.parser.HTMLParser):
    """The page's structure as a browser would build it, and what it would fetch or run."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.open = []
        self.problems = []
        self.ids, self.links, self.headings, self.codes = set(), [], [], []
        self.text = []
        self.heading = self.code = None

    def handle_starttag(self, tag, attributes):
        if tag not in ALLOWED_ELEMENTS:
            self.problems.append("the page has a <%s> element" % tag)
        for name, value in attributes:
            if name.startswith("on") or name in ("src", "srcset"):
                self.problems.append("<%s> has the attribute %s" % (tag, name))
            if name == "id":
                self.ids.add(value)
            if name == "href":
                self.links.append(value)
        if tag in ("h1", "h2", "h3", "h4"):
            self.heading = ""
        if tag == "code":
            self.code = ""
        if tag not in VOID_ELEMENTS:
            self.open.append(tag)

    def handle_endtag(self, tag):
        if not self.open or self.open[-1] != tag:
            self.problems.append("</%s> closes <%s>" % (tag, self.open[-1] if self.open else "nothing"))
            return
        self.open.pop()
        if tag in ("h1", "h2", "h3", "h4"):
            self.headings.append(self.heading)
            self.heading = None
        if tag == "code":
            self.codes.append(self.code)
            self.code = None

    def handle_data(self, data):
        if "style" in self.open:
            if "url(" in data or "@import" in data:
                self.problems.append("the style sheet fetches something")
            return
        if self.heading is not None:
            self.heading += data
        if self.code is not None:
            self.code += data
        self.text.append(data)


MARKDOWN_CODE_SPAN = re.compile(r"`([^`\n]*)`")


def markdown_parts(markdown):
    """The Markdown's headings (their text without marks) and code: spans and fenced blocks."""
    headings, codes, fence = [], [], None
    for line in markdown.splitlines():
        if line.startswith("```"):
            if fence is None:
                fence = []
            else:
                codes.append("\n".join(fence))
                fence = None
        elif fence is not None:
            fence.append(line)
        else:
            heading = re.match(r"^#{1,4} (.*)$", line)
            if heading:
                headings.append(heading.group(1).replace("`", "").replace("**", ""))
            codes += [code.replace("\\|", "|") for code in MARKDOWN_CODE_SPAN.findall(line)]
    return headings, codes


def check_html(options):
    markdown = write_reference(options)
    page = write_reference(options, "reference.html")
    reader = PageReader()
    reader.feed(page)
    reader.close()
    problems = list(reader.problems)
    if not page.startswith("<!DOCTYPE html>"):
        problems.append("the page does not start with <!DOCTYPE html>")
    if reader.open:
        problems.append("elements left open: %s" % ", ".join(reader.open))
    for link in reader.links:
        if not link.startswith("#"):
            problems.append("a link leaves the page: %s" % link)
        elif link[1:] not in reader.ids:
            problems.append("a link to #%s, which no heading has" % link[1:])
    headings, codes = markdown_parts(markdown)
    if reader.headings != headings:
        problems.append("the page's headings differ from the Markdown's: %s" %
                        sorted(set(reader.headings) ^ set(headings))[:10])
    if collections.Counter(reader.codes) != collections.Counter(codes):
        difference = (collections.Counter(reader.codes) - collections.Counter(codes)) + \
                     (collections.Counter(codes) - collections.Counter(reader.codes))
        problems.append("the page's code differs from the Markdown's: %s" % sorted(difference)[:10])
    if not problems:
        print("the HTML page: %d headings, %d pieces of code, %d links, all on the page; nothing run or fetched"
              % (len(headings), len(codes), len(reader.links)))
    return problems


# ---- the values -------------------------------------------------------------------

VALUES_HEADING = "## Values callers pass and meet"


def sdk_value(text):
    """A value as the SDK's tables write it: 12, -2095, 0x7FFFFFFF, 1<<4, 'actv'."""
    text = text.strip()
    shift = re.match(r"^(\d+)\s*<<\s*(\d+)$", text)
    if shift:
        return int(shift.group(1)) << int(shift.group(2))
    if re.match(r"^'.{4}'$", text):
        return int.from_bytes(text[1:5].encode("latin-1"), "big")
    return int(text, 0)


def reference_value(text):
    """A value as the reference shows it: 2800, -1, &h7FFFFFFF, "rle "."""
    text = text.strip()
    if re.match(r'^".{4}"$', text):
        return int.from_bytes(text[1:5].encode("latin-1"), "big")
    if text.lower().startswith("&h"):
        return int(text[2:], 16)
    return int(text)


def read_facts(directory):
    facts = {}
    for name in ("constants.tsv", "values-for-callers.tsv"):
        with open(os.path.join(directory, name), encoding="utf-8") as file:
            for line in file.read().splitlines()[1:]:
                fields = line.split("\t")
                if len(fields) >= 2 and fields[0] and not fields[0].startswith("("):
                    facts[fields[0]] = sdk_value(fields[1])
    return facts


def value_rows(markdown):
    """(table, name, shown value) of every row of the values' tables that names a value of QuickTime's."""
    rows, table, inside = [], None, False
    for line in markdown.splitlines():
        if line.startswith("## "):
            inside = line == VALUES_HEADING
        elif inside and line.startswith("### "):
            table = line[4:]
        elif inside and line.startswith("|"):
            cells = table_cells(line)
            name = code_of(cells[0])
            if name is not None and cells[0] != "Name":
                rows.append((table, name, code_of(cells[1])))
    return rows


def check_values(options):
    facts = read_facts(options.facts)
    rows = value_rows(write_reference(options))
    problems = []
    if not rows:
        problems.append("the reference has no table of values under %r" % VALUES_HEADING)
    for table, name, shown in rows:
        if name not in facts:
            problems.append("%s: %s is none of QuickTime's names" % (table, name))
        elif reference_value(shown) != facts[name]:
            problems.append("%s: %s is shown as %s; QuickTime's SDK gives %d" % (table, name, shown, facts[name]))
    if not problems:
        print("the reference's %d values of QuickTime's are the SDK's" % len(rows))
    return problems


CHECKS = {"declarations": check_declarations, "defaults": check_defaults, "html": check_html,
          "values": check_values}


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("check", choices=sorted(CHECKS))
    parser.add_argument("kivo_host")
    parser.add_argument("--emulator", nargs="*", default=[], help="runs kivo-host (wine for windows-i686)")
    parser.add_argument("--facts", help="the SDK's tables (tests/fixtures/quicktime-abi), for the values check")
    options = parser.parse_args()
    options.kivo_host = os.path.abspath(options.kivo_host)
    with tempfile.TemporaryDirectory() as directory:
        options.directory = directory
        problems = CHECKS[options.check](options)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
