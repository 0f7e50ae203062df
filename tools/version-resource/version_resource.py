#!/usr/bin/env python3
"""Reads the version resource (VS_VERSIONINFO) of a 32-bit or 64-bit Windows
PE file, with nothing but Python's standard library.

    version_resource.py FILE...     prints each file's version resource

As a module: read_version_resource(path) -> VersionResource.

The walk follows the PE format: the optional header's resource directory
(data directory 2) leads to .rsrc, whose three-level tree (type, name,
language) leads for type 16 (RT_VERSION) to the VS_VERSIONINFO block. That
block is a tree of nodes (wLength, wValueLength, wType, UTF-16 key, padding to
32 bits, value, padding, children): the root holds VS_FIXEDFILEINFO, its
children StringFileInfo (string tables keyed by language and code page) and
VarFileInfo (the Translation pairs).
"""

import struct
import sys
from dataclasses import dataclass, field

RT_VERSION = 16
EXPORT_DIRECTORY_INDEX = 0
RESOURCE_DIRECTORY_INDEX = 2
FIXED_FILE_INFO_SIGNATURE = 0xFEEF04BD
FIXED_FILE_INFO_FIELDS = (
    "signature", "struct_version", "file_version_ms", "file_version_ls",
    "product_version_ms", "product_version_ls", "file_flags_mask", "file_flags",
    "file_os", "file_type", "file_subtype", "file_date_ms", "file_date_ls")
NODE_TYPE_TEXT = 1

FILE_TYPES = {0: "unknown", 1: "application (VFT_APP)", 2: "DLL (VFT_DLL)", 3: "driver (VFT_DRV)",
              4: "font (VFT_FONT)", 5: "virtual device (VFT_VXD)", 7: "static library (VFT_STATIC_LIB)"}
FILE_OSES = {0x40004: "Windows NT, 32-bit (VOS_NT_WINDOWS32)", 0x4: "32-bit Windows (VOS__WINDOWS32)",
             0x40000: "Windows NT (VOS_NT)"}


class FormatError(Exception):
    """The file is not what the reader expects (not PE, no version resource...)."""


@dataclass
class ResourceLocation:
    name: int      # the resource's id (1 for the version resource)
    language: int  # 0x0409 US English
    rva: int
    size: int


@dataclass
class VersionResource:
    location: ResourceLocation
    fixed: dict                                         # FIXED_FILE_INFO_FIELDS -> number
    strings: dict = field(default_factory=dict)         # "040904B0" -> {key: value}
    translations: list = field(default_factory=list)    # [(language, code page)]
    raw: bytes = b""

    @property
    def file_version(self):
        return split_version(self.fixed["file_version_ms"], self.fixed["file_version_ls"])

    @property
    def product_version(self):
        return split_version(self.fixed["product_version_ms"], self.fixed["product_version_ls"])


def split_version(most, least):
    return (most >> 16, most & 0xFFFF, least >> 16, least & 0xFFFF)


# ---- the PE file ------------------------------------------------------------

@dataclass
class Section:
    name: str
    virtual_address: int
    virtual_size: int
    raw_size: int
    raw_offset: int


class PeImage:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise FormatError("no MZ header")
        pe = self.unpack("<I", 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise FormatError("no PE signature")
        _, sections, self.time_stamp, self.symbol_table, self.symbol_count, optional_size, _ = self.unpack(
            "<HHIIIHH", pe + 4)
        optional = pe + 24
        magic = self.unpack("<H", optional)[0]
        # PE32 and PE32+ differ in where the data directories start.
        directories = {0x10B: 96, 0x20B: 112}.get(magic)
        if directories is None:
            raise FormatError("optional header magic 0x%X is neither PE32 nor PE32+" % magic)
        count = self.unpack("<I", optional + directories - 4)[0]
        if count <= RESOURCE_DIRECTORY_INDEX:
            raise FormatError("no resource directory")
        self.export_rva, self.export_size = self.unpack("<II", optional + directories + 8 * EXPORT_DIRECTORY_INDEX)
        self.resource_rva, self.resource_size = self.unpack(
            "<II", optional + directories + 8 * RESOURCE_DIRECTORY_INDEX)
        self.sections = [self.read_section(optional + optional_size + 40 * i) for i in range(sections)]
        for section in self.sections:
            section.name = self.long_name(section.name)

    def unpack(self, layout, offset):
        if offset < 0 or offset + struct.calcsize(layout) > len(self.data):
            raise FormatError("truncated at offset 0x%X" % offset)
        return struct.unpack_from(layout, self.data, offset)

    def read_section(self, offset):
        name, virtual_size, virtual_address, raw_size, raw_offset = self.unpack("<8sIIII", offset)
        return Section(name.rstrip(b"\0").decode("ascii", "replace"), virtual_address, virtual_size,
                       raw_size, raw_offset)

    def long_name(self, name):
        """A section name longer than eight bytes stands as "/N": N is its offset in
        the COFF string table, which follows the symbol table (18 bytes a symbol)."""
        if not name.startswith("/") or not name[1:].isdigit() or self.symbol_table == 0:
            return name
        start = self.symbol_table + 18 * self.symbol_count + int(name[1:])
        end = self.data.find(b"\0", start)
        if start >= len(self.data) or end < 0:
            raise FormatError("section name %s lies outside the string table" % name)
        return self.data[start:end].decode("ascii", "replace")

    def section(self, name):
        return next((section for section in self.sections if section.name == name), None)

    def offset_of(self, rva):
        for section in self.sections:
            if section.virtual_address <= rva < section.virtual_address + max(section.virtual_size, section.raw_size):
                return rva - section.virtual_address + section.raw_offset
        raise FormatError("RVA 0x%X lies in no section" % rva)

    def read(self, rva, size):
        offset = self.offset_of(rva)
        if offset + size > len(self.data):
            raise FormatError("%d bytes at RVA 0x%X run past the file's end" % (size, rva))
        return self.data[offset:offset + size]


# ---- the resource tree --------------------------------------------------------

SUBDIRECTORY = 0x80000000


def directory_entries(image, base, relative):
    """(id, offset, is_directory) of the entries of the directory at base + relative;
    named entries get id None."""
    offset = image.offset_of(base + relative)
    named, numbered = image.unpack("<HH", offset + 12)
    entries = []
    for i in range(named + numbered):
        name, target = image.unpack("<II", offset + 16 + 8 * i)
        entries.append((None if name & SUBDIRECTORY else name, target & ~SUBDIRECTORY, bool(target & SUBDIRECTORY)))
    return entries


def subdirectory(image, base, relative, wanted):
    for ident, target, is_directory in directory_entries(image, base, relative):
        if ident == wanted and is_directory:
            return target
    return None


def find_version_resource(image):
    if image.resource_rva == 0:
        raise FormatError("the file has no resources")
    base = image.resource_rva
    names = subdirectory(image, base, 0, RT_VERSION)
    if names is None:
        raise FormatError("the resources hold no version resource (type 16)")
    for name, languages, is_directory in directory_entries(image, base, names):
        if not is_directory:
            continue
        for language, leaf, is_leaf_directory in directory_entries(image, base, languages):
            if is_leaf_directory:
                continue
            rva, size = image.unpack("<II", image.offset_of(base + leaf))
            return ResourceLocation(name, language, rva, size)
    raise FormatError("the version resource has no data entry")


# ---- VS_VERSIONINFO -------------------------------------------------------------

@dataclass
class Node:
    key: str
    value: bytes
    is_text: bool
    children: list


def align4(offset):
    return (offset + 3) & ~3


def read_utf16z(data, offset, end):
    """The NUL-terminated UTF-16LE text at offset, and the offset after its NUL."""
    position = offset
    while position + 1 < end and data[position:position + 2] != b"\0\0":
        position += 2
    if position + 1 >= end:
        raise FormatError("unterminated text at 0x%X in the version resource" % offset)
    return data[offset:position].decode("utf-16-le"), position + 2


def parse_node(data, offset):
    """The node at offset (offsets from the block's start, which is 32-bit aligned)."""
    if offset + 6 > len(data):
        raise FormatError("truncated node at 0x%X" % offset)
    length, value_length, node_type = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    if length < 6 or end > len(data):
        raise FormatError("node at 0x%X has length %d" % (offset, length))
    key, position = read_utf16z(data, offset + 6, end)
    position = align4(position)
    is_text = node_type == NODE_TYPE_TEXT
    # A text value's length counts UTF-16 units, a binary one's bytes.
    value_bytes = min(value_length * 2 if is_text else value_length, max(0, end - position))
    value = data[position:position + value_bytes]
    position = align4(position + value_bytes)
    children = []
    while position < end:
        child_length = struct.unpack_from("<H", data, position)[0]
        if child_length == 0:
            break
        children.append(parse_node(data, position))
        position = align4(position + child_length)
    return Node(key, value, is_text, children)


def text_value(node):
    text = node.value.decode("utf-16-le", "replace")
    return text.split("\0", 1)[0]


def decode_version_info(data, location):
    root = parse_node(data, 0)
    if root.key != "VS_VERSION_INFO":
        raise FormatError("the version resource's root is %r, not VS_VERSION_INFO" % root.key)
    if len(root.value) != 4 * len(FIXED_FILE_INFO_FIELDS):
        raise FormatError("VS_FIXEDFILEINFO is %d bytes, not 52" % len(root.value))
    fixed = dict(zip(FIXED_FILE_INFO_FIELDS, struct.unpack("<13I", root.value)))
    resource = VersionResource(location, fixed, raw=data)
    for child in root.children:
        if child.key == "StringFileInfo":
            for table in child.children:
                resource.strings[table.key] = {entry.key: text_value(entry) for entry in table.children}
        elif child.key == "VarFileInfo":
            for var in child.children:
                if var.key == "Translation":
                    words = struct.unpack("<%dH" % (len(var.value) // 2), var.value[:len(var.value) // 2 * 2])
                    resource.translations.extend(zip(words[0::2], words[1::2]))
    return resource


def read_version_resource(path):
    with open(path, "rb") as file:
        image = PeImage(file.read())
    location = find_version_resource(image)
    return decode_version_info(image.read(location.rva, location.size), location)


# ---- printing ---------------------------------------------------------------------

def dotted(numbers):
    return ".".join(str(number) for number in numbers)


def describe(path, resource):
    fixed = resource.fixed
    location = resource.location
    lines = [
        path,
        "  resource         type 16 (RT_VERSION), id %d, language 0x%04X, %d bytes at RVA 0x%X"
        % (location.name, location.language, location.size, location.rva),
        "  signature        0x%08X%s" % (fixed["signature"],
                                         "" if fixed["signature"] == FIXED_FILE_INFO_SIGNATURE else " (wrong)"),
        "  FILEVERSION      %s" % dotted(resource.file_version),
        "  PRODUCTVERSION   %s" % dotted(resource.product_version),
        "  FILEFLAGS        0x%X (mask 0x%X)" % (fixed["file_flags"], fixed["file_flags_mask"]),
        "  FILEOS           0x%X %s" % (fixed["file_os"], FILE_OSES.get(fixed["file_os"], "")),
        "  FILETYPE         %d %s" % (fixed["file_type"], FILE_TYPES.get(fixed["file_type"], "")),
        "  FILESUBTYPE      %d" % fixed["file_subtype"],
    ]
    for language, code_page in resource.translations:
        lines.append("  Translation      language 0x%04X, code page %d" % (language, code_page))
    for table, strings in resource.strings.items():
        lines.append("  StringFileInfo   %s" % table)
        width = max((len(key) for key in strings), default=0)
        lines.extend("    %-*s  %s" % (width, key, value) for key, value in strings.items())
    return "\n".join(lines)


def main(arguments):
    if not arguments or arguments[0] in ("-h", "--help"):
        print(__doc__.strip())
        return 2
    status = 0
    for path in arguments:
        try:
            print(describe(path, read_version_resource(path)))
        except (OSError, FormatError) as error:
            print("%s: %s" % (path, error), file=sys.stderr)
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
