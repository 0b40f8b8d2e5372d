#!/usr/bin/env python3
"""Writes a pseudo translation of a Qt .ts file: every source text in brackets with its letters
accented ("Send %1" -> "[Šéñð %1]"). Placeholders (%1, %L1, %n, %Ln), accelerators (&), HTML tags
and entities stay as they are, so the translated texts still work; a screen showing such a file
shows every text that bypasses the translator as plain English.

usage: pseudo_translate.py IN.ts OUT.ts
"""

import re
import sys
import xml.etree.ElementTree as ET

ACCENTED = dict(
    zip(
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
        "áƀçðéƒĝĥíĵķļɱñöþǫŕšţúṽŵẋýžÁƁÇÐÉƑĜĤÍĴĶĻṀÑÖÞǪŔŠŢÚṼŴẊÝŽ",
    )
)

# What a translation has to keep as it is: placeholders, a literal "&&", HTML entities and tags.
KEPT = re.compile(r"%L?\d{1,2}|%L?n|&&|&#?\w+;|<[^>]*>")


def pseudo(text: str) -> str:
    out = []
    pos = 0
    for match in KEPT.finditer(text):
        out.append("".join(ACCENTED.get(c, c) for c in text[pos : match.start()]))
        out.append(match.group(0))
        pos = match.end()
    out.append("".join(ACCENTED.get(c, c) for c in text[pos:]))
    return "[" + "".join(out) + "]"


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    tree = ET.parse(sys.argv[1])
    root = tree.getroot()
    for message in root.iter("message"):
        source = message.findtext("source") or ""
        translation = message.find("translation")
        if translation is None:
            translation = ET.SubElement(message, "translation")
        translation.attrib.clear()
        if message.get("numerus") == "yes":
            # As many plural forms as the file's language has (lupdate writes them empty).
            forms = max(len(translation.findall("numerusform")), 2)
            for child in list(translation):
                translation.remove(child)
            translation.text = None
            for _ in range(forms):
                ET.SubElement(translation, "numerusform").text = pseudo(source)
        else:
            translation.text = pseudo(source)
    tree.write(sys.argv[2], encoding="utf-8", xml_declaration=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
