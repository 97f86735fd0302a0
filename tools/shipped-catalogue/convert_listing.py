#!/usr/bin/env python3
"""Turns the maker's catalogue listing (version 2.53) into the table of album
sizes the program ships: resources/suppliers/shipped-catalogue.tsv.

Run once when the listing changes:

    tools/shipped-catalogue/convert_listing.py \
        tools/shipped-catalogue/catalogue-2.53-listing.txt \
        resources/suppliers/shipped-catalogue.tsv

The listing has one line per supplier: its name, its number of sizes, the
resolution and trim most of its sizes have, its first size with that size's
width x height in pixels, every size name in order, then the sizes whose
resolution or trim differ ("At 250 DPI: ...", "Trim 2 mm: ...") and sizes
whose values are all given ("... has width, height, trim and DPI 0").

The listing states pixels only for each supplier's first size. The other
sizes are derived by one rule (source column "derived"; check them against
the maker's own figures before relying on them):

  * The name's two numbers "A x B" (x or X, blanks allowed) are the page's
    width and height. A name with "V", "Vertical", "Portrait", "Upright" or
    "U" as a word (or glued to the numbers, "5x7v", "A4U") puts the smaller
    number across; "H", "Horizontal", "Landscape" or "L" the larger one.
  * A name with A3, A4 or A5 and no "A x B" is that paper size in
    millimetres, upright unless a landscape word says otherwise.
  * The numbers are in the unit a suffix names ("30x30cm", "210 x 148mm",
    "4x4in"); without one, in the supplier's unit: the unit, inches or
    centimetres, in which its stated first size fits best. A first size
    named by paper size or in millimetres says nothing about plain numbers;
    they are then inches.
  * Pixels are the page in inches x the size's DPI, plus the bleed the first
    size shows over its own name-derived size (carried in inches so it
    scales with the DPI). The bleed goes with an edge's length, not with its
    direction: each edge takes the bleed of the first size's edge nearest
    to it in length, the edge in its own direction when both are as near.
    So a size turned from the first one is the first one turned, a 20 x 20
    of a maker whose first size is 15 x 20 takes the 20-edge's bleed both
    ways, and a maker whose first size is square keeps its bleed per
    direction. A bleed of an inch or more either way means the first size
    does not match its name; no bleed is added.
  * A name without numbers takes the first size, turned by its orientation
    words.

Stated rows: each first size; the Leather Craftsmen sizes, whose pixels are
their inches x 300 by that supplier's own naming rule; and the size the
listing names with its pixels elsewhere (AlbumEpoca "Album 15x20").
The script checks the listing's counts and stops when one does not match.
"""
import collections
import re
import sys

MM_PER_INCH = 25.4
PAPER_MM = {"3": (297.0, 420.0), "4": (210.0, 297.0), "5": (148.0, 210.0)}

# Pixels the listing gives outside the supplier's first size.
EXTRA_STATED = {("AlbumEpoca", "Album 15x20"): ("1500", "2000")}

ENTRY = re.compile(
    r'^- "(?P<supplier>[^"]*)" — (?P<count>\d+) sizes, (?P<dpi>\d+) DPI, trim (?P<trims>[^;]*); '
    r'"(?P<first>[^"]*)" is (?P<w>[\d.]+) × (?P<h>[\d.]+) px\. Sizes: (?P<rest>.*)$')
TRIM_SHARE = re.compile(r'([\d.]+) mm(?: \((\d+) sizes\))?')
PAIR = re.compile(r'(\d+(?:\.\d+)?)\s*[xX]\s*(\d+(?:\.\d+)?)(?:\s*(cm|mm|in)(?![A-Za-z]))?')
PAPER = re.compile(r'(?<![A-Za-z0-9])A([345])(?![0-9])')
UPRIGHT = re.compile(r"(?<![A-Za-z])(v|u|vertical|vertial|portrait|upright)(?![A-Za-z])(?!\s+Box)", re.I)
LANDSCAPE = re.compile(r'(?<![A-Za-z])(h|l|horizontal|landscape)(?![A-Za-z])', re.I)


def quoted_list(text, pos):
    """The quoted names from pos up to the closing full stop; returns them and
    the position after the stop."""
    names = []
    while True:
        m = re.compile(r'"([^"]*)"').match(text, pos)
        if not m:
            raise SystemExit("listing: expected a quoted name at: " + text[pos:pos + 60])
        names.append(m.group(1))
        pos = m.end()
        if text.startswith(", ", pos):
            pos += 2
            continue
        if text.startswith(".", pos):
            return names, pos + 1
        raise SystemExit("listing: expected ', ' or '.' at: " + text[pos:pos + 60])


def orientation(name):
    if UPRIGHT.search(name):
        return "upright"
    if LANDSCAPE.search(name):
        return "landscape"
    return None


def turn(a, b, how):
    if how == "upright":
        return min(a, b), max(a, b)
    if how == "landscape":
        return max(a, b), min(a, b)
    return a, b


def name_size(name):
    """(width, height, unit) the name states, unit None for plain numbers;
    None when the name holds no size."""
    m = PAIR.search(name)
    if m:
        a, b = float(m.group(1)), float(m.group(2))
        w, h = turn(a, b, orientation(name))
        return w, h, m.group(3)
    m = PAPER.search(name)
    if m:
        short, long_ = PAPER_MM[m.group(1)]
        how = orientation(name) or "upright"
        w, h = turn(short, long_, how)
        return w, h, "mm"
    return None


def inches(value, unit):
    return value / {"in": 1.0, None: 1.0, "cm": 2.54, "mm": MM_PER_INCH}[unit]


def number_text(value):
    text = ("%.3f" % value).rstrip("0").rstrip(".")
    return text if text != "-0" else "0"


def parse_entry(line):
    m = ENTRY.match(line)
    if not m:
        raise SystemExit("listing: not an entry: " + line[:80])
    supplier = m.group("supplier")
    rest = m.group("rest")
    names, pos = quoted_list(rest, 0)
    dpi = {n: int(m.group("dpi")) for n in names}
    shares = TRIM_SHARE.findall(m.group("trims"))
    trim = {n: shares[0][0] for n in names}
    zeros = set()
    tail = rest[pos:].strip()
    while tail:
        z = re.match(r'"([^"]*)" has width, height, trim and DPI 0\.', tail)
        if z:
            zeros.add(z.group(1))
            tail = tail[z.end():].strip()
            continue
        d = re.match(r'At (\d+) DPI: ', tail)
        t = re.match(r'Trim ([\d.]+) mm: ', tail)
        if not (d or t):
            raise SystemExit("listing: unknown clause for %s: %s" % (supplier, tail[:60]))
        listed, after = quoted_list(tail, (d or t).end())
        for n in listed:
            if n not in dpi:
                raise SystemExit("listing: %s names an unknown size %r" % (supplier, n))
            if d:
                dpi[n] = int(d.group(1))
            else:
                trim[n] = t.group(1)
        tail = tail[after:].strip()
    return {
        "supplier": supplier, "count": int(m.group("count")), "names": names, "dpi": dpi,
        "trim": trim, "zeros": zeros, "first": (m.group("first"), m.group("w"), m.group("h")),
        "trim_shares": shares,
    }


def fit_unit(first_size, w_px, h_px, dpi):
    """The unit of the supplier's plain numbers, the first size's bleed in
    inches and its edges in inches by its name."""
    w_name, h_name, unit = first_size
    plain_unit = unit
    if unit is None:
        def error(u):
            return abs(w_px - inches(w_name, u) * dpi) + abs(h_px - inches(h_name, u) * dpi)
        plain_unit = min(("in", "cm"), key=error)
    elif unit != "cm":
        plain_unit = "in"  # paper sizes and millimetres beside plain inch sizes
    edge_w = inches(w_name, plain_unit if unit is None else unit)
    edge_h = inches(h_name, plain_unit if unit is None else unit)
    bleed_w = w_px / dpi - edge_w
    bleed_h = h_px / dpi - edge_h
    if abs(bleed_w) >= 1 or abs(bleed_h) >= 1:
        bleed_w = bleed_h = 0.0
    return plain_unit, (bleed_w, bleed_h), (edge_w, edge_h)


def edge_bleed(length, same, other):
    """The bleed of an edge of the given length in inches: that of the first
    size's edge nearest in length; same and other are the first size's
    (edge length, bleed) in this direction and across."""
    if abs(length - other[0]) < abs(length - same[0]) - 1e-9:
        return other[1]
    return same[1]


def rows_of(entry):
    supplier = entry["supplier"]
    first_name, first_w, first_h = entry["first"]
    first_dpi = entry["dpi"][first_name]
    first_size = name_size(first_name)
    plain_unit, (bleed_w, bleed_h), (edge_w, edge_h) = ("in", (0.0, 0.0), (0.0, 0.0))
    if first_size and first_dpi:
        plain_unit, (bleed_w, bleed_h), (edge_w, edge_h) = fit_unit(
            first_size, float(first_w), float(first_h), first_dpi)
    rows = []
    for name in entry["names"]:
        dpi = entry["dpi"][name]
        trim = entry["trim"][name]
        if name in entry["zeros"]:
            rows.append((supplier, name, "0", "0", "0", "0", "stated"))
            continue
        if name == first_name:
            rows.append((supplier, name, first_w, first_h, trim, str(dpi), "stated"))
            continue
        if (supplier, name) in EXTRA_STATED:
            w, h = EXTRA_STATED[(supplier, name)]
            rows.append((supplier, name, w, h, trim, str(dpi), "stated"))
            continue
        size = name_size(name)
        if supplier == "Leather Craftsmen":
            # The supplier's own rule: the page's inches x 300, no bleed.
            rows.append((supplier, name, number_text(size[0] * 300), number_text(size[1] * 300), trim,
                         str(dpi), "stated"))
            continue
        if size is None:
            w = float(first_w) / first_dpi * dpi
            h = float(first_h) / first_dpi * dpi
            w, h = turn(w, h, orientation(name))
        else:
            w_name, h_name, unit = size
            u = unit or plain_unit
            across, down = inches(w_name, u), inches(h_name, u)
            w = (across + edge_bleed(across, (edge_w, bleed_w), (edge_h, bleed_h))) * dpi
            h = (down + edge_bleed(down, (edge_h, bleed_h), (edge_w, bleed_w))) * dpi
        rows.append((supplier, name, number_text(w), number_text(h), trim, str(dpi), "derived"))
    return rows


def check(entries, rows):
    problems = []
    if len(entries) != 67:
        problems.append("%d suppliers, expected 67" % len(entries))
    if len(rows) != 1773:
        problems.append("%d sizes, expected 1773" % len(rows))
    for e in entries:
        if len(e["names"]) != e["count"]:
            problems.append("%s: %d names, listing says %d" % (e["supplier"], len(e["names"]), e["count"]))
        if len({n.lower() for n in e["names"]}) != len(e["names"]):
            problems.append("%s: a size name repeats" % e["supplier"])
        counted = collections.Counter(e["trim"].values())
        for value, share in e["trim_shares"]:
            if share and counted[value] != int(share):
                problems.append("%s: %d sizes at trim %s, listing says %s" % (e["supplier"], counted[value], value, share))
    histogram = collections.Counter(r[5] for r in rows)
    expected = {"300": 1543, "254": 156, "200": 40, "250": 33, "0": 1}
    if dict(histogram) != expected:
        problems.append("DPI histogram %s, expected %s" % (dict(histogram), expected))
    for r in rows:
        if "\t" in r[1] or "\n" in r[1]:
            problems.append("%s: a tab or line end in %r" % (r[0], r[1]))
    if problems:
        raise SystemExit("listing does not match its counts:\n  " + "\n  ".join(problems))


def main(argv):
    if len(argv) != 3:
        raise SystemExit("usage: convert_listing.py LISTING OUTPUT.tsv")
    with open(argv[1], encoding="utf-8") as f:
        entries = [parse_entry(line.rstrip("\n")) for line in f if line.startswith('- "')]
    rows = [row for e in entries for row in rows_of(e)]
    check(entries, rows)
    with open(argv[2], "w", encoding="utf-8", newline="\n") as out:
        out.write("# Built-in supplier catalogue 2.53, made by tools/shipped-catalogue/convert_listing.py.\n")
        out.write("# supplier\tsize\twidth px\theight px\ttrim mm\tdpi\tsource (stated: given by the maker; derived: by the size's name)\n")
        for r in rows:
            out.write("\t".join(r) + "\n")
    print("%d suppliers, %d sizes (%d derived) -> %s" % (
        len(entries), len(rows), sum(r[6] == "derived" for r in rows), argv[2]))


if __name__ == "__main__":
    main(sys.argv)
