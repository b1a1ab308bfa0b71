#!/usr/bin/env python3
"""Prints what a Windows shortcut (.lnk) points at, one field a line:

    target<TAB>C:\\...\\ondari.exe
    icon<TAB>C:\\...\\ondari.exe,0
    working_dir<TAB>C:\\...
    arguments<TAB>...

Reads the Shell Link format (MS-SHLLINK): the target from the LinkInfo's
local base path and common path suffix, the rest from the string data.
Fields the shortcut lacks are left out. Exit status 1 when the file is not a
shortcut.

    lnk_fields.py FILE.lnk
"""
import struct
import sys

HEADER_SIZE = 0x4C
HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH = 0x01, 0x02, 0x04, 0x08
HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION, IS_UNICODE = 0x10, 0x20, 0x40, 0x80


def c_string(data, offset, unicode):
    if unicode:
        end = offset
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[offset:end].decode("utf-16-le")
    end = data.index(b"\0", offset)
    # The ANSI code page of the machine that wrote it; Latin-1 keeps every byte.
    return data[offset:end].decode("latin-1")


def link_info_target(info):
    header_size, flags = struct.unpack_from("<II", info, 4)
    if not flags & 1:  # no local path (a network share)
        return None
    base_offset, _, suffix_offset = struct.unpack_from("<III", info, 16)
    if header_size >= 0x24:
        base_unicode, suffix_unicode = struct.unpack_from("<II", info, 28)
        return c_string(info, base_unicode, True) + c_string(info, suffix_unicode, True)
    return c_string(info, base_offset, False) + c_string(info, suffix_offset, False)


def fields(data):
    if len(data) < HEADER_SIZE or struct.unpack_from("<I", data, 0)[0] != HEADER_SIZE:
        raise ValueError("not a shell link")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    icon_index = struct.unpack_from("<i", data, 0x38)[0]
    pos = HEADER_SIZE
    if flags & HAS_ID_LIST:
        pos += 2 + struct.unpack_from("<H", data, pos)[0]
    result = {}
    if flags & HAS_LINK_INFO:
        size = struct.unpack_from("<I", data, pos)[0]
        target = link_info_target(data[pos:pos + size])
        if target:
            result["target"] = target
        pos += size
    unicode = bool(flags & IS_UNICODE)
    for flag, name in ((HAS_NAME, "name"), (HAS_RELATIVE_PATH, "relative_path"),
                       (HAS_WORKING_DIR, "working_dir"), (HAS_ARGUMENTS, "arguments"),
                       (HAS_ICON_LOCATION, "icon")):
        if not flags & flag:
            continue
        count = struct.unpack_from("<H", data, pos)[0]
        pos += 2
        size = count * 2 if unicode else count
        raw = data[pos:pos + size]
        # Some writers count the terminating NUL as well.
        result[name] = (raw.decode("utf-16-le") if unicode else raw.decode("latin-1")).rstrip("\0")
        pos += size
    if "icon" in result:
        result["icon"] += f",{icon_index}"
    return result


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    try:
        found = fields(data)
    except (ValueError, struct.error, IndexError) as error:
        print(f"{sys.argv[1]}: {error}", file=sys.stderr)
        return 1
    for name, value in found.items():
        print(f"{name}\t{value}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
