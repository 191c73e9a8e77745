#!/usr/bin/env python3
"""Builds the two glyph fonts of the chart drawing from glyphs.tsv.

    make_glyph_fonts.py <glyphs.tsv> <out folder>

writes "encode.dll" (face "KSTRFont": signs, points, aspects, motion marks,
the human figure) and "encode_02.dll" (face "KSTRArabiga": the glyphs of the
user points), both TrueType fonts.

Each line of glyphs.tsv names a font, a character code (the byte the chart
setups and files store; the glyph sits at the Unicode character that
Windows-1252 decodes it to), how the glyph is made and what it stands for.
Outlines are taken from Debian's free Noto fonts (SIL Open Font License
1.1) or drawn here with one stroke weight; every glyph is scaled into the
same box and centred in the text cell, so that a glyph drawn centred on a
point sits on it.
"""

import math
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.recordingPen import DecomposingRecordingPen, RecordingPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

NOTO = "/usr/share/fonts/truetype/noto/"
SOURCES = {
    "sym": NOTO + "NotoSansSymbols-Regular.ttf",
    "sym2": NOTO + "NotoSansSymbols2-Regular.ttf",
    "sans": NOTO + "NotoSans-Regular.ttf",
}

UPM = 1000
ASCENT = 800
DESCENT = 200
CELL_CENTRE = (ASCENT - DESCENT) / 2  # y of the cell's middle
STROKE = 66                           # stroke of the drawn symbols
SIDE = 70                             # side bearing of every glyph
CAP_MIDDLE = 357                      # half the capital height of Noto Sans

# Box sizes (largest extent, font units) of the glyph classes.
SIZES = {"symbol": 720, "small": 430, "retro": 640, "figure": 800, "star": 520, "wide": 720}


def cp1252_char(code):
    return bytes([code]).decode("cp1252")


# ---------------------------------------------------------------------------
# Drawn shapes (design units; y up)

def arc_points(cx, cy, r, a0, a1):
    """Off-curve points of a quadratic approximation of an arc from angle a0
    to a1 (degrees), in steps of at most 45 degrees, and the end point."""
    steps = max(1, int(math.ceil(abs(a1 - a0) / 45.0)))
    da = (a1 - a0) / steps
    pts = []
    for i in range(steps):
        mid = math.radians(a0 + da * (i + 0.5))
        rr = r / math.cos(math.radians(abs(da) / 2))
        end = math.radians(a0 + da * (i + 1))
        pts.append(((cx + rr * math.cos(mid), cy + rr * math.sin(mid)), (cx + r * math.cos(end), cy + r * math.sin(end))))
    return pts


def circle(pen, cx, cy, r, clockwise=True):
    a0, a1 = (90, 90 - 360) if clockwise else (90, 90 + 360)
    pen.moveTo((cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))))
    for off, on in arc_points(cx, cy, r, a0, a1):
        pen.qCurveTo(off, on)
    pen.closePath()


def ring(pen, cx, cy, r, w=STROKE):
    circle(pen, cx, cy, r + w / 2, True)
    circle(pen, cx, cy, r - w / 2, False)


def stroke(pen, p, q, w=STROKE):
    """A straight stroke with round ends, drawn clockwise."""
    (x1, y1), (x2, y2) = p, q
    dx, dy = x2 - x1, y2 - y1
    length = math.hypot(dx, dy) or 1.0
    ux, uy = dx / length, dy / length
    nx, ny = -uy, ux
    h = w / 2
    a = math.degrees(math.atan2(ny, nx))
    pen.moveTo((x1 + nx * h, y1 + ny * h))
    pen.lineTo((x2 + nx * h, y2 + ny * h))
    for off, on in arc_points(x2, y2, h, a, a - 180):
        pen.qCurveTo(off, on)
    pen.lineTo((x1 - nx * h, y1 - ny * h))
    for off, on in arc_points(x1, y1, h, a - 180, a - 360):
        pen.qCurveTo(off, on)
    pen.closePath()


def polyline(pen, points, closed=False, w=STROKE):
    pts = list(points) + ([points[0]] if closed else [])
    for p, q in zip(pts, pts[1:]):
        stroke(pen, p, q, w)


def draw_sun(pen):
    ring(pen, 0, 0, 320)
    circle(pen, 0, 0, 72)


def draw_fortune(pen):
    ring(pen, 0, 0, 320)
    d = 320 * math.cos(math.radians(45))
    stroke(pen, (-d, -d), (d, d))
    stroke(pen, (-d, d), (d, -d))


def draw_antisun(pen):
    ring(pen, 0, 0, 300)
    circle(pen, 0, 0, 66)
    stroke(pen, (-390, -390), (390, 390))


def draw_trine(pen):
    h = 600 * math.sqrt(3) / 2
    polyline(pen, [(-300, -h / 3), (300, -h / 3), (0, 2 * h / 3)], closed=True)


def draw_square(pen):
    polyline(pen, [(-280, -280), (280, -280), (280, 280), (-280, 280)], closed=True)


def draw_semisquare(pen):
    polyline(pen, [(320, 300), (-320, -260), (320, -260)])


def draw_semioctile(pen):
    polyline(pen, [(320, 300), (-320, -260), (320, -260)])
    stroke(pen, (60, 60), (160, -140))


def draw_decile(pen):
    stroke(pen, (0, -260), (0, 320))
    stroke(pen, (-300, -260), (300, -260))


def draw_square_semisquare(pen):
    polyline(pen, [(-560, -250), (-60, -250), (-60, 250), (-560, 250)], closed=True)
    polyline(pen, [(560, 260), (60, -250), (560, -250)])


def draw_quincunx_semisquare(pen):
    stroke(pen, (-560, 280), (-310, -260))
    stroke(pen, (-60, 280), (-310, -260))
    stroke(pen, (-500, 130), (-120, 130))
    polyline(pen, [(560, 260), (60, -250), (560, -250)])


def draw_human(pen):
    ring(pen, 0, 300, 90)
    stroke(pen, (0, 180), (0, -120))
    stroke(pen, (-230, 90), (230, 90))
    stroke(pen, (0, -120), (-170, -420))
    stroke(pen, (0, -120), (170, -420))


def draw_star(pen):
    for k in range(3):
        a = math.radians(90 + 60 * k)
        stroke(pen, (-300 * math.cos(a), -300 * math.sin(a)), (300 * math.cos(a), 300 * math.sin(a)))


DRAWN = {
    "sun": draw_sun,
    "fortune": draw_fortune,
    "antisun": draw_antisun,
    "trine": draw_trine,
    "square": draw_square,
    "semisquare": draw_semisquare,
    "semioctile": draw_semioctile,
    "decile": draw_decile,
    "square+semisquare": draw_square_semisquare,
    "quincunx+semisquare": draw_quincunx_semisquare,
    "human": draw_human,
    "star": draw_star,
}


# ---------------------------------------------------------------------------
# Outlines from the source fonts

class Sources:
    def __init__(self):
        self.fonts = {}

    def outline(self, source, text):
        """A recording of the characters of text side by side (decomposed)."""
        font = self.fonts.get(source)
        if font is None:
            font = TTFont(SOURCES[source])
            self.fonts[source] = font
        cmap = font.getBestCmap()
        glyph_set = font.getGlyphSet()
        hmtx = font["hmtx"]
        rec = RecordingPen()
        x = 0
        for ch in text:
            name = cmap.get(ord(ch))
            if name is None:
                raise SystemExit("%s has no U+%04X" % (SOURCES[source], ord(ch)))
            dec = DecomposingRecordingPen(glyph_set)
            glyph_set[name].draw(dec)
            dec.replay(TransformPen(rec, (1, 0, 0, 1, x, 0)))
            x += hmtx[name][0]
        return rec


def bounds_of(rec):
    bp = BoundsPen(None)
    rec.replay(bp)
    return bp.bounds


def place(rec, size, fixed_scale=None, max_width=None):
    """Scales a recording so that its largest extent is size (or by
    fixed_scale), centres it in the cell, and returns (recording, advance)."""
    b = bounds_of(rec)
    if b is None:
        return RecordingPen(), 300
    x0, y0, x1, y1 = b
    w, h = x1 - x0, y1 - y0
    s = fixed_scale if fixed_scale else size / max(w, h, 1)
    if max_width and w * s > max_width:
        s = max_width / w
    out = RecordingPen()
    tx = SIDE - x0 * s
    ty = CELL_CENTRE - (y0 + y1) / 2 * s
    rec.replay(TransformPen(out, (s, 0, 0, s, tx, ty)))
    return out, int(round(w * s + 2 * SIDE))


def make_glyph(rec):
    pen = TTGlyphPen(None)
    rec.replay(pen)
    return pen.glyph()


def notdef():
    rec = RecordingPen()
    polyline(rec, [(100, -100), (500, -100), (500, 700), (100, 700)], closed=True, w=50)
    return rec, 600


# ---------------------------------------------------------------------------
# The table and the fonts

def read_table(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            font, code, kind, arg, size = line.split("\t")[:5]
            first, _, last = code.partition("-")
            for c in range(int(first, 16), int(last or first, 16) + 1):
                rows.append((font, c, kind, arg, size))
    return rows


def glyph_for(row, sources):
    _, code, kind, arg, size = row
    if kind == "draw":
        rec = RecordingPen()
        DRAWN[arg](rec)
        return place(rec, SIZES[size])
    if kind == "circled":
        # The character inside a ring: the user points' glyphs.
        # The letter keeps its height above the baseline, so that marks that
        # differ only by it ("‚" and "’") stay apart; the middle of the
        # capitals sits at the ring's centre.
        source = sources.outline("sans", cp1252_char(code))
        rec = RecordingPen()
        r = 380
        b = bounds_of(source)
        if b is not None:
            s = min(0.56, 470.0 / max(b[2] - b[0], 1))
            tx = r + SIDE - (b[0] + b[2]) / 2 * s
            source.replay(TransformPen(rec, (s, 0, 0, s, tx, CELL_CENTRE - CAP_MIDDLE * s)))
        ring(rec, r + SIDE, CELL_CENTRE, r - 28, 56)
        return rec, int(2 * r + 2 * SIDE)
    text = "".join(chr(int(u, 16)) for u in arg.split("+"))
    return place(sources.outline(kind, text), SIZES[size])


def build(rows, family, path):
    sources = Sources()
    order = [".notdef", "space"]
    glyphs = {}
    metrics = {}
    cmap = {0x20: "space"}
    rec, adv = notdef()
    glyphs[".notdef"] = make_glyph(rec)
    metrics[".notdef"] = adv
    glyphs["space"] = TTGlyphPen(None).glyph()
    metrics["space"] = 300
    for row in rows:
        code = row[1]
        name = "k%02X" % code
        rec, adv = glyph_for(row, sources)
        glyphs[name] = make_glyph(rec)
        metrics[name] = adv
        order.append(name)
        cmap[ord(cp1252_char(code))] = name

    fb = FontBuilder(UPM, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(glyphs)
    glyf = fb.font["glyf"]
    hmetrics = {}
    for name in order:
        g = glyf[name]
        g.recalcBounds(glyf)
        hmetrics[name] = (metrics[name], getattr(g, "xMin", 0))
    fb.setupHorizontalMetrics(hmetrics)
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT, lineGap=0)
    notice = ("Glyphs drawn for Kestrune; outlines of Noto Sans, Noto Sans Symbols and "
              "Noto Sans Symbols2 (SIL Open Font License 1.1) modified and renamed.")
    fb.setupNameTable({
        "familyName": family,
        "styleName": "Regular",
        "uniqueFontIdentifier": family + "-Regular-9.00",
        "fullName": family,
        "psName": family + "-Regular",
        "version": "Version 9.00",
        "copyright": notice,
        "licenseDescription": "SIL Open Font License 1.1",
        "licenseInfoURL": "https://openfontlicense.org",
    })
    fb.setupOS2(sTypoAscender=ASCENT, sTypoDescender=-DESCENT, sTypoLineGap=0, usWinAscent=ASCENT,
                usWinDescent=DESCENT, sxHeight=500, sCapHeight=700, achVendID="KSTR", fsType=0)
    fb.setupPost()
    fb.setupHead(unitsPerEm=UPM)
    tmp = path + ".tmp"
    fb.save(tmp)
    os.replace(tmp, path)


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    rows = read_table(sys.argv[1])
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)
    build([r for r in rows if r[0] == "KSTRFont"], "KSTRFont", os.path.join(out, "encode.dll"))
    arabic = [r for r in rows if r[0] == "KSTRArabiga"]
    build(arabic, "KSTRArabiga", os.path.join(out, "encode_02.dll"))


if __name__ == "__main__":
    main()
