#!/usr/bin/env python3
"""Checks that a plug-in DLL is the file a release ships.

    check_release_library.py LIBRARY --source-dir DIR --build-dir DIR

- No debug information and no symbols: no .debug_* section, an empty COFF
  symbol table.
- A debug link (.gnu_debuglink) naming LIBRARY.debug beside it, with that
  file's CRC-32, and the debug information in that file.
- The PE file header's time stamp is the time of the commit git finds checked
  out in the source folder; the export directory's is 0. Neither is the time
  of the build.
- Neither file holds the source or the build folder's path, in any of the
  forms a tool writes it (as is, with backslashes, as a Windows drive path).
"""

import argparse
import os
import struct
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "version-resource"))
import version_resource  # noqa: E402

DEBUG_LINK = ".gnu_debuglink"


def commit_time(source_dir):
    output = subprocess.run(["git", "-C", source_dir, "log", "-1", "--format=%ct", "HEAD"], check=True,
                            capture_output=True, text=True).stdout
    return int(output.strip())


def section_bytes(image, section):
    return image.data[section.raw_offset:section.raw_offset + min(section.raw_size, section.virtual_size)]


def debug_link(image):
    """(file name, CRC-32) of the .gnu_debuglink section: the name, NUL, padding
    to four bytes, then the CRC as a 32-bit little-endian word."""
    section = image.section(DEBUG_LINK)
    if section is None:
        return None
    data = section_bytes(image, section)
    end = data.find(b"\0")
    crc_offset = (end + 4) & ~3
    if end < 0 or crc_offset + 4 > len(data):
        raise version_resource.FormatError("%s is malformed" % DEBUG_LINK)
    return data[:end].decode("ascii", "replace"), struct.unpack_from("<I", data, crc_offset)[0]


def export_time_stamp(image):
    return struct.unpack_from("<I", image.data, image.offset_of(image.export_rva) + 4)[0]


def debug_sections(image):
    return [section.name for section in image.sections if section.name.startswith(".debug")]


def path_forms(path):
    path = os.path.abspath(path)
    forms = {path, path.replace("/", "\\"), "Z:" + path.replace("/", "\\")}
    return [form.encode() for form in forms] + [form.encode("utf-16-le") for form in forms]


def paths_in(data, folders):
    return sorted({folder for folder in folders for form in path_forms(folder) if form in data})


def check(library, source_dir, build_dir):
    problems = []
    data = open(library, "rb").read()
    image = version_resource.PeImage(data)
    if debug_sections(image):
        problems.append("carries debug sections: " + ", ".join(debug_sections(image)))
    if image.symbol_count != 0:
        problems.append("carries a symbol table of %d entries" % image.symbol_count)
    expected_time = commit_time(source_dir)
    if image.time_stamp != expected_time:
        problems.append("its time stamp is %d; the commit's time is %d" % (image.time_stamp, expected_time))
    if export_time_stamp(image) != 0:
        problems.append("its export directory's time stamp is %d; expected 0" % export_time_stamp(image))
    debug_file = library + ".debug"
    link = debug_link(image)
    if link is None:
        problems.append("has no %s section" % DEBUG_LINK)
    elif link[0] != os.path.basename(debug_file):
        problems.append("links to %r; expected %r" % (link[0], os.path.basename(debug_file)))
    elif not os.path.exists(debug_file):
        problems.append("links to %s, which does not exist" % debug_file)
    else:
        debug_data = open(debug_file, "rb").read()
        if zlib.crc32(debug_data) != link[1]:
            problems.append("links to %s with CRC 0x%08X; the file's is 0x%08X"
                            % (link[0], link[1], zlib.crc32(debug_data)))
        debug_image = version_resource.PeImage(debug_data)
        if ".debug_info" not in debug_sections(debug_image):
            problems.append("%s holds no .debug_info" % link[0])
        for folder in paths_in(debug_data, (source_dir, build_dir)):
            problems.append("%s holds the path %s" % (link[0], folder))
    for folder in paths_in(data, (source_dir, build_dir)):
        problems.append("holds the path %s" % folder)
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("library")
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--build-dir", required=True)
    options = parser.parse_args()
    try:
        problems = check(options.library, options.source_dir, options.build_dir)
    except (OSError, version_resource.FormatError) as error:
        problems = [str(error)]
    for problem in problems:
        print("%s: %s" % (options.library, problem))
    if not problems:
        print("%s: stripped, linked to its debug file, dated by its commit, no build path" % options.library)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
