#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the byte-to-character tables of the single-byte code pages as C++.

Reads the charmaps that the GNU C Library ships in Debian's "locales" package
(gzip-compressed, one "<Uxxxx> /xNN" line per defined byte) and writes one
table of 256 UTF-16 code units per code page. A byte that the charmap leaves
undefined becomes U+FFFD. Any line that does not fit that shape stops the
build rather than being skipped.

usage: codepage_tables.py CHARMAP_DIR OUTPUT
       codepage_tables.py --inputs CHARMAP_DIR   (lists the charmaps it reads)
"""

import gzip
import os
import re
import sys

# Code page number and the charmap that defines it.
CODE_PAGES = [
    (437, "IBM437"), (737, "CP737"), (775, "CP775"), (850, "IBM850"),
    (852, "IBM852"), (855, "IBM855"), (857, "IBM857"), (860, "IBM860"),
    (861, "IBM861"), (862, "IBM862"), (863, "IBM863"), (864, "IBM864"),
    (865, "IBM865"), (866, "IBM866"), (869, "IBM869"), (874, "IBM874"),
    (1250, "CP1250"), (1251, "CP1251"), (1252, "CP1252"), (1253, "CP1253"),
    (1254, "CP1254"), (1255, "CP1255"), (1256, "CP1256"), (1257, "CP1257"),
    (1258, "CP1258"),
]

UNDEFINED = 0xFFFD


class CharmapError(Exception):
    pass


def read_charmap(path):
    """The 256-entry table of the charmap at path."""
    table = [None] * 256
    comment, escape = "%", "/"
    inside = False
    with gzip.open(path, "rt", encoding="utf-8", errors="strict") as lines:
        for number, line in enumerate(lines, 1):
            where = f"{os.path.basename(path)}:{number}"
            text = line.strip()
            if not inside:
                found = re.match(r"<(comment_char|escape_char)>\s+(\S)$", text)
                if found:
                    if found.group(1) == "comment_char":
                        comment = found.group(2)
                    else:
                        escape = found.group(2)
                elif text == "CHARMAP":
                    inside = True
                continue
            if text == "END CHARMAP":
                break
            if not text or text.startswith(comment):
                continue
            found = re.match(r"<U([0-9A-Fa-f]{4,8})>\s+((?:%sx[0-9A-Fa-f]{2})+)(\s|$)"
                             % re.escape(escape), text)
            if not found:
                raise CharmapError(f"{where}: unexpected line: {text}")
            code = int(found.group(1), 16)
            encoded = found.group(2).split(escape + "x")[1:]
            if len(encoded) != 1:
                raise CharmapError(f"{where}: a character of more than one byte")
            byte = int(encoded[0], 16)
            if code > 0xFFFF or code == UNDEFINED or 0xD800 <= code <= 0xDFFF:
                raise CharmapError(f"{where}: U+{code:04X} has no place in a table")
            if table[byte] is not None:
                raise CharmapError(f"{where}: byte 0x{byte:02X} defined twice")
            table[byte] = code
    if not inside:
        raise CharmapError(f"{path}: no CHARMAP section")
    if sum(code is not None for code in table) < 128:
        raise CharmapError(f"{path}: fewer than 128 bytes defined")
    return table


def render(tables):
    out = [
        "// Generated at build time by codepage_tables.py from the GNU C Library's charmaps.",
        "// Do not edit: every entry is the UTF-16 code unit of one byte, U+FFFD where the",
        "// code page leaves the byte undefined.",
        "",
        "inline constexpr SingleByteCodePage kSingleByteCodePages[] = {",
    ]
    for code_page, charmap, table in tables:
        out.append(f"    {{{code_page}, {{  // {charmap}")
        for row in range(0, 256, 8):
            cells = ", ".join(
                f"0x{(UNDEFINED if code is None else code):04X}" for code in table[row:row + 8])
            out.append(f"        {cells},")
        out.append("    }},")
    out.append("};")
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) == 3 and argv[1] == "--inputs":
        print(";".join(os.path.join(argv[2], charmap + ".gz") for _, charmap in CODE_PAGES))
        return 0
    if len(argv) != 3:
        print("\n".join(__doc__.strip().splitlines()[-2:]), file=sys.stderr)
        return 2
    directory, output = argv[1], argv[2]
    try:
        tables = [(code_page, charmap,
                   read_charmap(os.path.join(directory, charmap + ".gz")))
                  for code_page, charmap in CODE_PAGES]
    except (OSError, UnicodeDecodeError, CharmapError) as error:
        print(f"codepage_tables.py: {error}", file=sys.stderr)
        return 1
    text = render(tables)
    partial = output + ".part"
    with open(partial, "w", encoding="ascii", newline="\n") as file:
        file.write(text)
    os.replace(partial, output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
