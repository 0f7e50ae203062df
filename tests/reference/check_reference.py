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
"""

import argparse
import collections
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


def write_reference(options):
    run_kivo_host(options, "reference", "reference.md")
    with open(os.path.join(options.directory, "reference.md"), encoding="utf-8") as file:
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


CHECKS = {"declarations": check_declarations, "defaults": check_defaults}


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("check", choices=sorted(CHECKS))
    parser.add_argument("kivo_host")
    parser.add_argument("--emulator", nargs="*", default=[], help="runs kivo-host (wine for windows-i686)")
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
