#!/usr/bin/env python3
"""Writes the header of a library for a machine no compiler here builds for.

    write_library_header.py elf|pe BITS MACHINE OUTFILE

Only the fields a loader reads first are set, from the ELF and PE formats'
documented layouts: for ELF the identification bytes (class, little-endian
data, version), e_type ET_DYN, e_machine and e_version; for PE the DOS
header's "MZ" and e_lfanew, the "PE\\0\\0" signature, the COFF header
(Machine, no sections, the size of the optional header, DLL
characteristics) and an optional header of zeros behind its magic (0x10B
PE32, 0x20B PE32+). No loader maps such a file; kivo-host must tell why
from these fields alone.
"""
import struct
import sys


def elf(bits, machine):
    elf_class = {32: 1, 64: 2}[bits]
    header_size = {32: 52, 64: 64}[bits]
    ident = b"\x7fELF" + bytes([elf_class, 1, 1]) + bytes(9)
    header = bytearray(ident + struct.pack("<HHI", 3, machine, 1))  # ET_DYN, e_machine, EV_CURRENT
    header += bytes(header_size - len(header))
    struct.pack_into("<H", header, header_size - 12, header_size)  # e_ehsize
    return bytes(header)


def pe(bits, machine):
    magic, optional_size, characteristics = {32: (0x10B, 224, 0x2102), 64: (0x20B, 240, 0x2022)}[bits]
    pe_offset = 0x40
    dos = bytearray(pe_offset)
    dos[0:2] = b"MZ"
    struct.pack_into("<I", dos, 0x3C, pe_offset)
    coff = struct.pack("<HHIIIHH", machine, 0, 0, 0, 0, optional_size, characteristics)
    optional = struct.pack("<H", magic) + bytes(optional_size - 2)
    return bytes(dos) + b"PE\0\0" + coff + optional


def main():
    if len(sys.argv) != 5 or sys.argv[1] not in ("elf", "pe"):
        sys.exit("usage: write_library_header.py elf|pe BITS MACHINE OUTFILE")
    write = {"elf": elf, "pe": pe}[sys.argv[1]]
    with open(sys.argv[4], "wb") as file:
        file.write(write(int(sys.argv[2]), int(sys.argv[3], 0)))


if __name__ == "__main__":
    main()
