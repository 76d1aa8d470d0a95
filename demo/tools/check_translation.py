#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Teien developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Check a translation pack's text.po: complete, and every translation fits.

Pages are drawn in the text window, 645 px wide and 105 px tall, in
"DejaVu Sans" at 24 px (about 28 px a line): a page must wrap into at most
3 lines.  Each "\\n" in a translation ends a line; the lines between are
wrapped greedily at spaces.  Choice captions (entries with the "#. choice"
comment) are drawn on one line 593 px wide at 29 px.  Widths are measured
with ImageMagick's convert, keeping a margin for another renderer:
at most 630 px a page line, 570 px a caption.

It also checks that no entry is fuzzy or untranslated, that the header is
not fuzzy and names the language, and, given the template written by
`teien --export-text`, that the entries (msgctxt, msgid) are exactly the
template's and in its order.

Usage: check_translation.py PO [TEMPLATE.pot] [-v]
"""
import subprocess
import sys

PAGE_FONT, PAGE_SIZE, PAGE_WIDTH, PAGE_LINES = "DejaVu-Sans", 24, 630, 3
CHOICE_FONT, CHOICE_SIZE, CHOICE_WIDTH = "DejaVu-Sans", 29, 570

ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "r": "\r"}


def unquote(s):
    """The text of one C-quoted PO string."""
    s = s.strip()
    if len(s) < 2 or s[0] != '"' or s[-1] != '"':
        raise ValueError("not a quoted string: " + s)
    out, i, body = [], 0, s[1:-1]
    while i < len(body):
        c = body[i]
        if c == "\\" and i + 1 < len(body):
            out.append(ESCAPES.get(body[i + 1], body[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def parse(path):
    """The entries of a PO file, each a dict with comments, flags, msgctxt, msgid, msgstr."""
    entries, cur, field = [], None, None

    def finish():
        if cur is not None and "msgid" in cur:
            entries.append(cur)

    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if not line.strip():
                finish()
                cur, field = None, None
                continue
            if cur is None:
                cur = {"comments": [], "flags": set(), "msgctxt": None}
            if line.startswith("#,"):
                cur["flags"].update(x.strip() for x in line[2:].split(","))
            elif line.startswith("#"):
                cur["comments"].append(line)
            elif line.startswith('"'):
                cur[field] += unquote(line)
            else:
                key, _, rest = line.partition(" ")
                if key not in ("msgctxt", "msgid", "msgstr"):
                    raise ValueError("%s: unexpected line: %s" % (path, line))
                field = key
                cur[key] = unquote(rest)
    finish()
    return entries


CACHE = {}


def label(s):
    """A label: argument drawing s as it is: label: reads "@file" and expands "%" and backslashes."""
    safe = s.replace("\\", "\\\\").replace("%", "%%")
    return "label:" + ("\\" + safe if safe.startswith("@") else safe)


def measure(texts, font, size):
    """Measure many one-line texts with few runs of convert (one image each), into the cache."""
    todo = sorted({t for t in texts if t and (t, font, size) not in CACHE})
    for i in range(0, len(todo), 400):
        chunk = todo[i:i + 400]
        out = subprocess.run(["convert", "-font", font, "-pointsize", str(size)] + [label(t) for t in chunk]
                             + ["-format", "%w\n", "info:"], check=True, capture_output=True, text=True)
        widths = out.stdout.split()
        if len(widths) != len(chunk):
            raise SystemExit("convert measured %d of %d texts" % (len(widths), len(chunk)))
        for t, w in zip(chunk, widths):
            CACHE[(t, font, size)] = int(w)


def width(s, font, size):
    """The width in pixels of one line of text, as ImageMagick draws it."""
    if not s:
        return 0
    if (s, font, size) not in CACHE:
        measure([s], font, size)
    return CACHE[(s, font, size)]


def runs(text):
    """Every run of words that greedy wrapping of text might measure."""
    parts = [p.split(" ") for p in text.split("\n")]
    return [" ".join(ws[i:j]) for ws in parts for i in range(len(ws)) for j in range(i + 1, len(ws) + 1)]


def wrap(text, font, size, limit):
    """Greedy word wrap: the list of (line, width); a line may be too wide only if it is one word."""
    lines = []
    for words in (p.split(" ") for p in text.split("\n")):
        line = words[0]
        for w in words[1:]:
            trial = line + " " + w
            if width(trial, font, size) <= limit:
                line = trial
            else:
                lines.append(line)
                line = w
        lines.append(line)
    return [(l, width(l, font, size)) for l in lines]


def main(argv):
    verbose = "-v" in argv
    args = [a for a in argv if a != "-v"]
    if not args:
        raise SystemExit(__doc__)
    entries = parse(args[0])
    problems = []
    if not entries or entries[0]["msgid"] != "":
        raise SystemExit("%s: no header entry" % args[0])
    header, entries = entries[0], entries[1:]
    if "fuzzy" in header["flags"]:
        problems.append("the header is marked fuzzy")
    fields = dict(l.split(": ", 1) for l in header["msgstr"].split("\n") if ": " in l)
    if not fields.get("Language"):
        problems.append("the header names no Language")
    if "charset=UTF-8" not in fields.get("Content-Type", ""):
        problems.append("the header's charset is not UTF-8")
    if "X-Teien-Scenario" not in fields:
        problems.append("the header has no X-Teien-Scenario")

    if len(args) > 1:
        template = parse(args[1])
        theader, template = template[0], template[1:]
        tfields = dict(l.split(": ", 1) for l in theader["msgstr"].split("\n") if ": " in l)
        if tfields.get("X-Teien-Scenario") != fields.get("X-Teien-Scenario"):
            problems.append("X-Teien-Scenario differs from the template's")
        want = [(e["msgctxt"], e["msgid"]) for e in template]
        have = [(e["msgctxt"], e["msgid"]) for e in entries]
        if want != have:
            missing = [k for k in want if k not in have]
            extra = [k for k in have if k not in want]
            problems.append("entries differ from the template: %d missing, %d not in it%s"
                            % (len(missing), len(extra), "" if missing or extra else " (order)"))
            for k in missing[:5]:
                problems.append("  missing: msgctxt %s" % k[0])
            for k in extra[:5]:
                problems.append("  not in the template: msgctxt %s" % k[0])

    # measure everything with a few runs of convert
    pages_text = [e["msgstr"] for e in entries if "#. choice" not in e["comments"]]
    measure([r for t in pages_text for r in runs(t)], PAGE_FONT, PAGE_SIZE)
    measure([e["msgstr"] for e in entries if "#. choice" in e["comments"]], CHOICE_FONT, CHOICE_SIZE)

    pages = choices = 0
    widest_page = widest_choice = 0
    for e in entries:
        where = "msgctxt %s" % e["msgctxt"]
        if "fuzzy" in e["flags"]:
            problems.append("%s is fuzzy" % where)
        text = e["msgstr"]
        if not text.strip():
            problems.append("%s is not translated" % where)
            continue
        if any(c in text for c in "\t\r") or text != text.strip(" \n"):
            problems.append("%s has tabs or leading/trailing blanks" % where)
        if "#. choice" in e["comments"]:
            choices += 1
            if "\n" in text:
                problems.append("%s: a choice caption must be one line" % where)
            w = width(text.replace("\n", " "), CHOICE_FONT, CHOICE_SIZE)
            widest_choice = max(widest_choice, w)
            if verbose:
                print("choice %5s %4d px  %s" % (e["msgctxt"], w, text))
            if w > CHOICE_WIDTH:
                problems.append("%s: caption is %d px wide, over %d" % (where, w, CHOICE_WIDTH))
        else:
            pages += 1
            lines = wrap(text, PAGE_FONT, PAGE_SIZE, PAGE_WIDTH)
            if verbose:
                print("page   %5s" % e["msgctxt"])
                for l, w in lines:
                    print("       %4d px  %s" % (w, l))
            widest_page = max([widest_page] + [w for _, w in lines])
            if len(lines) > PAGE_LINES:
                problems.append("%s wraps into %d lines, over %d" % (where, len(lines), PAGE_LINES))
            for l, w in lines:
                if w > PAGE_WIDTH:
                    problems.append("%s: a word wider than the window: %s" % (where, l))
    for p in problems:
        print("check_translation: " + p, file=sys.stderr)
    if problems:
        return 1
    print("translation check passed: %d pages (widest line %d px of %d, at most %d lines), "
          "%d choices (widest %d px of %d)"
          % (pages, widest_page, PAGE_WIDTH, PAGE_LINES, choices, widest_choice, CHOICE_WIDTH))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
