#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes Liberation Sans under Arial's names, for the Wine test prefix only: its four faces become
# the family "Arial" with the full and PostScript names of Windows' own Arial files, so that Wine
# gives a program asking for Arial bold the bold face, as Windows does. (Wine's family replacement
# hands every style of a replaced family the regular face, emboldened: narrow blanks in bold text,
# and one single font in a PDF written by Qt's GDI font engine, which tells faces apart by full
# name.) The metrics are Liberation Sans's, which are Arial's.
# Usage: arial-twin.py <Liberation Sans folder> <output folder>
import os
import sys

try:
    from fontTools.ttLib import TTFont
except ImportError:
    sys.exit("fontTools is missing (package python3-fonttools)")

FACES = [
    # Liberation file, Windows file, style, full name, PostScript name
    ("LiberationSans-Regular.ttf", "arial.ttf", "Regular", "Arial", "ArialMT"),
    ("LiberationSans-Bold.ttf", "arialbd.ttf", "Bold", "Arial Bold", "Arial-BoldMT"),
    ("LiberationSans-Italic.ttf", "ariali.ttf", "Italic", "Arial Italic", "Arial-ItalicMT"),
    ("LiberationSans-BoldItalic.ttf", "arialbi.ttf", "Bold Italic", "Arial Bold Italic",
     "Arial-BoldItalicMT"),
]


def renamed(source, style, full_name, postscript_name):
    font = TTFont(source)
    names = {1: "Arial", 2: style, 3: full_name, 4: full_name, 6: postscript_name,
             16: "Arial", 17: style}
    table = font["name"]
    for record in list(table.names):
        if record.nameID in names:
            table.removeNames(nameID=record.nameID)
    for name_id, text in names.items():
        if name_id in (16, 17):
            continue  # the family and style are the legacy ones
        table.setName(text, name_id, 3, 1, 0x409)
        table.setName(text, name_id, 1, 0, 0)
    return font


def main(source_dir, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for source, target, style, full_name, postscript_name in FACES:
        path = os.path.join(source_dir, source)
        if not os.path.isfile(path):
            sys.exit(f"{path} is missing (package fonts-liberation2)")
        renamed(path, style, full_name, postscript_name).save(os.path.join(out_dir, target))
        print(f"{target}: {full_name}")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: arial-twin.py <Liberation Sans folder> <output folder>")
    main(sys.argv[1], sys.argv[2])
