#!/usr/bin/env python3
"""Checks a plug-in DLL's version resource against what the release says.

    check_version_resource.py LIBRARY --name N --version V --description D
        --product P --company C --copyright C --source-dir DIR [--objdump OBJDUMP]

The resource is read back by tools/version-resource (a reader of its own, not
the resource compiler that wrote it). The commit it names is the one git finds
checked out in DIR: its id in the comments and, shortened, in the product
version; changes to tracked files make a private build. With --objdump,
binutils' reading of the resource tree must find the same data at the same
place.
"""

import argparse
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "version-resource"))
import version_resource  # noqa: E402

US_ENGLISH = 0x0409
UNICODE_CODE_PAGE = 1200
VFT_DLL = 2
VOS_NT_WINDOWS32 = 0x40004
STRUCT_VERSION_1_0 = 0x00010000
VS_FF_PRIVATEBUILD = 0x08


def git(source_dir, *arguments):
    return subprocess.run(["git", "-C", source_dir] + list(arguments), check=True, capture_output=True,
                          text=True).stdout.strip()


def checked_out(source_dir):
    """(full commit id, whether tracked files differ from it), as git says."""
    commit = git(source_dir, "rev-parse", "--verify", "HEAD")
    return commit, git(source_dir, "status", "--porcelain", "--untracked-files=no") != ""


def version_numbers(text):
    """"1.2.3" -> (1, 2, 3, 0): the four numbers of FILEVERSION."""
    numbers = [int(part) for part in text.split(".")]
    return tuple((numbers + [0, 0, 0, 0])[:4])


def expected_strings(options):
    commit, modified = options.commit
    strings = {
        "Comments": "Built from commit " + commit,
        "CompanyName": options.company,
        "FileDescription": options.description,
        "FileVersion": options.version,
        "InternalName": options.name,
        "LegalCopyright": options.copyright,
        "OriginalFilename": options.name + ".dll",
        "ProductName": options.product,
        "ProductVersion": options.version + "+" + commit[:7] + (".modified" if modified else ""),
    }
    if modified:
        strings["PrivateBuild"] = "Built with changes that commit %s does not hold" % commit[:7]
    return strings


def expected_fixed(options):
    numbers = version_numbers(options.version)
    return [
        ("signature", version_resource.FIXED_FILE_INFO_SIGNATURE),
        ("struct_version", STRUCT_VERSION_1_0),
        ("FILEVERSION", numbers),
        ("PRODUCTVERSION", numbers),
        ("file_flags", VS_FF_PRIVATEBUILD if options.commit[1] else 0),
        ("file_os", VOS_NT_WINDOWS32),
        ("file_type", VFT_DLL),
        ("file_subtype", 0),
    ]


def fixed_value(resource, name):
    if name == "FILEVERSION":
        return resource.file_version
    if name == "PRODUCTVERSION":
        return resource.product_version
    return resource.fixed[name]


def check_resource(resource, options):
    problems = []
    for name, expected in expected_fixed(options):
        actual = fixed_value(resource, name)
        if actual != expected:
            problems.append("%s is %r; expected %r" % (name, actual, expected))
    if resource.translations != [(US_ENGLISH, UNICODE_CODE_PAGE)]:
        problems.append("Translation is %r; expected [(0x0409, 1200)]" % resource.translations)
    table = "%04X%04X" % (US_ENGLISH, UNICODE_CODE_PAGE)
    if list(resource.strings) != [table]:
        problems.append("string tables %r; expected [%r]" % (list(resource.strings), table))
    strings = resource.strings.get(table, {})
    for key, expected in expected_strings(options).items():
        if key not in strings:
            problems.append("%s is missing" % key)
        elif strings[key] != expected:
            problems.append("%s is %r; expected %r" % (key, strings[key], expected))
    for key in sorted(set(strings) - set(expected_strings(options))):
        problems.append("unexpected string %s = %r" % (key, strings[key]))
    return problems


# ---- binutils' reading -----------------------------------------------------------

def run(command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def objdump_version_leaf(objdump, library):
    """(RVA, size) of the first data entry under type 16 in objdump's resource tree."""
    report = run([objdump, "-p", library])
    tree = report.split("The .rsrc Resource Directory section:", 1)
    if len(tree) < 2:
        return None
    after_type = re.split(r"Entry: ID: 0x0*10, Value:", tree[1], maxsplit=1)
    if len(after_type) < 2:
        return None
    leaf = re.search(r"Leaf: Addr: 0x([0-9a-fA-F]+), Size: 0x([0-9a-fA-F]+)", after_type[1])
    return (int(leaf.group(1), 16), int(leaf.group(2), 16)) if leaf else None


def objdump_bytes(objdump, library, rva, size, image_base):
    """The bytes at rva..rva+size from objdump's hex dump of .rsrc."""
    dump = run([objdump, "-s", "-j", ".rsrc", library])
    found = {}
    for line in dump.splitlines():
        match = re.match(r"^ ([0-9a-f]+) ((?:[0-9a-f]{2,8} ){1,4})", line + " ")
        if not match:
            continue
        address = int(match.group(1), 16) - image_base
        for byte in bytes.fromhex(match.group(2).replace(" ", "")):
            found[address] = byte
            address += 1
    if any(rva + i not in found for i in range(size)):
        return None
    return bytes(found[rva + i] for i in range(size))


def image_base_of(objdump, library):
    match = re.search(r"^ImageBase\s+([0-9a-fA-F]+)", run([objdump, "-p", library]), re.MULTILINE)
    return int(match.group(1), 16)


def check_with_objdump(resource, objdump, library):
    location = resource.location
    leaf = objdump_version_leaf(objdump, library)
    if leaf != (location.rva, location.size):
        return ["objdump finds the version resource at %r; this reader at %r" % (leaf, (location.rva, location.size))]
    data = objdump_bytes(objdump, library, location.rva, location.size, image_base_of(objdump, library))
    if data != resource.raw:
        return ["objdump's bytes of the version resource differ from this reader's"]
    return []


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("library")
    for option in ("name", "version", "description", "product", "company", "copyright"):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--objdump")
    options = parser.parse_args()
    options.commit = checked_out(options.source_dir)
    try:
        resource = version_resource.read_version_resource(options.library)
    except (OSError, version_resource.FormatError) as error:
        print("%s: %s" % (options.library, error))
        return 1
    problems = check_resource(resource, options)
    if options.objdump:
        problems += check_with_objdump(resource, options.objdump, options.library)
    print(version_resource.describe(options.library, resource))
    for problem in problems:
        print("%s: %s" % (options.library, problem))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
