#!/usr/bin/env python3
"""Makes the installed documents of the package.

    make_doc.py copyright <NOTICE> <LICENSES folder> <out>
        The copyright file: NOTICE (machine-readable, Debian's format 1.0)
        with each licence's full text in place of its line
        "Full text: LICENSES/<file>", except for the licences the system
        keeps in /usr/share/common-licenses (their paragraph names that
        file; the line is left out).
    make_doc.py gzip <in> <out>
        The file compressed as Debian asks (best compression, no name or time
        in the header), so that the same input gives the same bytes.

Every output is written to <out>.tmp, then renamed.
"""

import gzip
import os
import re
import sys

FULL_TEXT = re.compile(r"^ Full text: (LICENSES/[A-Za-z0-9.+-]+\.txt)$")


def fail(message):
    print("make_doc.py: " + message, file=sys.stderr)
    sys.exit(1)


def write(out, data):
    tmp = out + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, out)


def gzipped(data):
    # mtime 0 and no file name: the header holds nothing of the build.
    return gzip.compress(data, compresslevel=9, mtime=0)


def paragraphs(text):
    return [p for p in re.split(r"\n\s*\n", text.strip("\n")) if p.strip()]


def field(paragraph, name):
    match = re.search(r"^%s:[ \t]*(.*)$" % re.escape(name), paragraph, re.M)
    return match.group(1).strip() if match else None


def licence_names(expression):
    """The licences of a License field's first line: "A and B", "A or B"."""
    return [n for n in re.split(r"\s+(?:and|or)\s+|,\s*", expression) if n]


def licence_text(paragraph):
    """The lines under a paragraph's License field (its text, if any)."""
    lines = paragraph.splitlines()
    start = next(i for i, l in enumerate(lines) if l.startswith("License:"))
    body = []
    for line in lines[start + 1:]:
        if not line[:1].isspace():
            break
        body.append(line)
    return body


def copyright_file(notice, licenses_dir, out):
    with open(notice, encoding="utf-8") as f:
        text = f.read()
    paras = paragraphs(text)
    if not paras or not field(paras[0], "Format"):
        fail("%s does not start with a Format header" % notice)
    used, defined = set(), set()
    result = [paras[0]]
    for para in paras[1:]:
        licence = field(para, "License")
        if licence is None:
            fail("a paragraph of %s has no License: %s" % (notice, para.splitlines()[0]))
        if field(para, "Files") is None or licence_text(para):
            defined.add(licence)
        if field(para, "Files") is not None:
            if field(para, "Copyright") is None:
                fail("%s: Files %s has no Copyright" % (notice, field(para, "Files")))
            used.update(licence_names(licence))
        common = "/usr/share/common-licenses/" in para
        lines = []
        for line in para.splitlines():
            match = FULL_TEXT.match(line)
            if not match:
                lines.append(line)
                continue
            path = os.path.join(licenses_dir, os.path.basename(match.group(1)))
            if not os.path.isfile(path):
                fail("%s names %s, which is missing" % (notice, match.group(1)))
            if common:
                continue
            with open(path, encoding="utf-8") as f:
                body = f.read().rstrip("\n").splitlines()
            lines.extend(" " + l.rstrip() if l.strip() else " ." for l in body)
        result.append("\n".join(lines))
    missing = sorted(used - defined)
    if missing:
        fail("%s has no licence paragraph for %s" % (notice, ", ".join(missing)))
    write(out, ("\n\n".join(result) + "\n").encode("utf-8"))


def main():
    args = sys.argv[1:]
    if args[:1] == ["copyright"] and len(args) == 4:
        copyright_file(*args[1:])
    elif args[:1] == ["gzip"] and len(args) == 3:
        with open(args[1], "rb") as f:
            write(args[2], gzipped(f.read()))
    else:
        fail(__doc__)


if __name__ == "__main__":
    main()
