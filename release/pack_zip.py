#!/usr/bin/env python3
"""Packs a folder into a zip whose bytes depend on the files' contents alone.

    pack_zip.py ZIP FOLDER --time SECONDS

The zip holds FOLDER's name as its one top folder, then every file under it:
entries in byte order of their paths, each dated SECONDS (UTC, as zip's DOS
time keeps it: even seconds, from 1980), with mode 0644 for files and 0755 for
folders, deflated at level 9, with no extra fields. Neither the files' own
times, nor their owners, nor the order the file system lists them in, nor the
time zone reach the zip.
"""

import argparse
import os
import sys
import time
import zipfile

FILE_MODE = 0o100644
FOLDER_MODE = 0o040755
DOS_EPOCH = 315532800  # 1980-01-01T00:00:00Z, the first time a zip entry can hold
MS_DOS_DIRECTORY = 0x10


def entry_time(seconds):
    return time.gmtime(max(seconds, DOS_EPOCH))[:6]


def entry(name, seconds, mode):
    info = zipfile.ZipInfo(name, date_time=entry_time(seconds))
    info.create_system = 3  # Unix, so that the mode is read
    info.external_attr = mode << 16
    if name.endswith("/"):
        info.external_attr |= MS_DOS_DIRECTORY
    else:
        info.compress_type = zipfile.ZIP_DEFLATED
    return info


def paths_under(folder):
    """Every file and folder under folder, relative to its parent, "/"-separated, sorted."""
    top = os.path.basename(os.path.normpath(folder))
    paths = [top + "/"]
    for root, folders, files in os.walk(folder):
        relative = os.path.relpath(root, os.path.dirname(os.path.normpath(folder))).replace(os.sep, "/")
        paths += [relative + "/" + name + "/" for name in folders]
        paths += [relative + "/" + name for name in files]
    return sorted(paths, key=lambda path: path.encode())


def pack(zip_path, folder, seconds):
    parent = os.path.dirname(os.path.normpath(folder))
    with zipfile.ZipFile(zip_path, "w") as archive:
        for path in paths_under(folder):
            if path.endswith("/"):
                archive.writestr(entry(path, seconds, FOLDER_MODE), b"")
            else:
                with open(os.path.join(parent, path), "rb") as source:
                    archive.writestr(entry(path, seconds, FILE_MODE), source.read(), compresslevel=9)


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("zip")
    parser.add_argument("folder")
    parser.add_argument("--time", type=int, required=True, help="the entries' time, in seconds since 1970 (UTC)")
    options = parser.parse_args()
    if not os.path.isdir(options.folder):
        print("pack_zip.py: %s is not a folder" % options.folder, file=sys.stderr)
        return 2
    try:
        pack(options.zip, options.folder, options.time)
    except OSError as error:
        print("pack_zip.py: cannot write %s: %s" % (options.zip, error), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
