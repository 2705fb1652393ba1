#!/usr/bin/env python3
"""Writes N one-page PDF files under DEST, ten to a folder; folder f holds the names
doc-NNN.pdf of group f mod 10, so every tenth folder repeats a folder's names and
each of the 100 names is found in N/100 folders.

Usage: make-tree.py N DEST
"""
import os
import sys

FILES_PER_FOLDER = 10
NAME_GROUPS = 10


def one_page_pdf(text):
    """The bytes of a valid one-page PDF file showing text, with a correct xref table."""
    stream = b"BT /F1 12 Tf 72 720 Td (" + text.encode("ascii") + b") Tj ET"
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
        b"/Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
        b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"\nendstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    ]
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return bytes(out)


def main():
    count, dest = int(sys.argv[1]), sys.argv[2]
    data = one_page_pdf("A one-page document of the scale bench.")
    for index in range(count):
        folder, slot = divmod(index, FILES_PER_FOLDER)
        path = os.path.join(dest, "d%06d" % folder)
        if slot == 0:
            os.makedirs(path, exist_ok=True)
        name = "doc-%03d.pdf" % ((folder % NAME_GROUPS) * FILES_PER_FOLDER + slot)
        with open(os.path.join(path, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
