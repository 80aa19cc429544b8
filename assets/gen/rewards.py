#!/usr/bin/env python3
"""Writes the reward art: the eighteen reward pictures and their gallery
icons, the reward window and the tutorial hint bubble.

The pictures share one set of parts (metals, ribbons, medal discs, plinths,
laurels, lettering), so the whole set keeps one look. Each reward is drawn
once in a 100 x 100 unit box; the window picture and the gallery icon scale
that drawing and differ only in detail (the icon leaves out small lettering
and fine highlights, and its outlines are as strong as at full size).

    python3 assets/gen/rewards.py [--textpath PATH/TO/zelgara-textpath]

The build reads the SVGs this writes into assets/images/; run it again after
changing it and commit both.
"""
import argparse
import math
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.dirname(HERE)
IMAGES = os.path.join(ASSETS, "images")
FONT = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Black.ttf"

# picture sizes (pixels)
PIC = 230          # window picture, square
MINI = 106         # gallery icon: fills the velvet of a hall frame
MINI_ARCH = (190, 262)  # the last reward's icon stands in the hall's arch

METALS = {
    "gold": ("@gold_light", "@gold_mid", "@orange_dark"),
    "silver": ("#ffffff", "#c9d1da", "#7b8797"),
    "bronze": ("#f5c08e", "#c7803f", "#84471b"),
}
RIBBONS = {
    "red": ("@brick_light", "@red_ui", "@brick_dark"),
    "blue": ("#7db9ee", "@blue_ui", "#2a5e9b"),
    "green": ("#8fd46f", "@green_ui", "@green_ui_dark"),
    "purple": ("#b27dd9", "#8447b5", "#56287d"),
    "cream": ("@cream_light", "@cream_mid", "@cream_dark"),
    "wood": ("@wood_light", "@wood_mid", "@wood_dark"),
    "velvet": ("#3a5d8f", "#2f4d78", "#1b2f4f"),
    "crust": ("#f3c777", "#d38c3c", "#8f5322"),
    "ebony": ("#7a5442", "#4f3226", "#2e1a12"),
}
HALL_VELVET = ("#2f4d78", "#1b2f4f")  # the velvet of the hall's frames


def defs():
    out = []
    for name, (a, b, c) in list(METALS.items()) + list(RIBBONS.items()):
        out.append(f'<linearGradient id="{name}" x1="0" y1="0" x2="0" y2="1">'
                   f'<stop offset="0" stop-color="{a}"/><stop offset="0.5" stop-color="{b}"/>'
                   f'<stop offset="1" stop-color="{c}"/></linearGradient>')
        # the sunken face of a medal: darker at the top, lit at the bottom
        out.append(f'<linearGradient id="{name}_face" x1="0" y1="0" x2="0" y2="1">'
                   f'<stop offset="0" stop-color="{b}"/><stop offset="1" stop-color="{a}"/></linearGradient>')
        # round bodies (cups, columns): lit from the left
        out.append(f'<linearGradient id="{name}_h" x1="0" y1="0" x2="1" y2="0">'
                   f'<stop offset="0" stop-color="{b}"/><stop offset="0.3" stop-color="{a}"/>'
                   f'<stop offset="0.75" stop-color="{b}"/><stop offset="1" stop-color="{c}"/></linearGradient>')
    out.append(f'<linearGradient id="hall_velvet" x1="0" y1="0" x2="0" y2="1"><stop offset="0" '
               f'stop-color="{HALL_VELVET[0]}"/><stop offset="1" stop-color="{HALL_VELVET[1]}"/></linearGradient>')
    out.append('<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5">'
               '<stop offset="0" stop-color="#fff1b0" stop-opacity="0.75"/>'
               '<stop offset="0.55" stop-color="#ffd75a" stop-opacity="0.28"/>'
               '<stop offset="1" stop-color="#ffd75a" stop-opacity="0"/></radialGradient>')
    out.append('<radialGradient id="soft" cx="0.5" cy="0.5" r="0.5">'
               '<stop offset="0" stop-color="@shadow" stop-opacity="0.45"/>'
               '<stop offset="0.6" stop-color="@shadow" stop-opacity="0.2"/>'
               '<stop offset="1" stop-color="@shadow" stop-opacity="0"/></radialGradient>')
    out.append('<radialGradient id="spot" cx="0.5" cy="0.25" r="0.75">'
               '<stop offset="0" stop-color="@white" stop-opacity="0.22"/>'
               '<stop offset="0.6" stop-color="@white" stop-opacity="0.06"/>'
               '<stop offset="1" stop-color="@white" stop-opacity="0"/></radialGradient>')
    out.append('<filter id="drop" x="-20%" y="-20%" width="140%" height="140%">'
               '<feGaussianBlur in="SourceAlpha" stdDeviation="2.5"/><feOffset dx="2" dy="3.5"/>'
               '<feComponentTransfer><feFuncA type="linear" slope="0.45"/></feComponentTransfer>'
               '<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>')
    out.append('<filter id="blur3" x="-30%" y="-30%" width="160%" height="160%">'
               '<feGaussianBlur stdDeviation="3"/></filter>')
    return "<defs>" + "".join(out) + "</defs>"


# ---------------------------------------------------------------- lettering
class Lettering:
    def __init__(self, tool):
        self.tool = tool
        self.cache = {}

    def path(self, text, size, spacing=0):
        key = (text, size, spacing)
        if key not in self.cache:
            args = [self.tool, FONT, str(size), text] + ([str(spacing)] if spacing else [])
            out = subprocess.run(args, check=True, capture_output=True, text=True).stdout
            m = re.search(r"bbox x ([-\d.]+)\.\.([-\d.]+) y ([-\d.]+)\.\.([-\d.]+)", out)
            d = re.search(r'd="([^"]*)"', out).group(1)
            self.cache[key] = (d, [float(v) for v in m.groups()])
        return self.cache[key]


LETTERS = None


def text(p, s, cx, cy, size, fill, stroke="@outline", sw=2.0, spacing=0, shadow=True):
    """A line of lettering centred on (cx, cy); sw is the outline in pixels."""
    d, (x0, x1, y0, y1) = LETTERS.path(s, size, spacing)
    tx, ty = cx - (x0 + x1) / 2, cy - (y0 + y1) / 2
    g = f'<g transform="translate({tx:.2f} {ty:.2f})">'
    if shadow:
        g += (f'<path d="{d}" transform="translate({p.w(1):.2f} {p.w(1.5):.2f})" fill="@outline" '
              f'stroke="@outline" stroke-width="{p.w(sw + 0.6):.2f}" stroke-linejoin="round" opacity="0.45"/>')
    g += (f'<path d="{d}" fill="{fill}" stroke="{stroke}" stroke-width="{p.w(sw):.2f}" '
          f'stroke-linejoin="round" paint-order="stroke"/></g>')
    return g


# ---------------------------------------------------------------- the pen
class Pen:
    """Scale of unit space to pixels, and whether this is the small icon."""

    def __init__(self, scale, mini):
        self.s = scale
        self.mini = mini

    def w(self, px):
        return px / self.s

    def ol(self, px=2.2):
        """A dark warm outline of about px pixels on screen."""
        if self.mini:
            px = max(1.5, px * 0.8)
        return f'stroke="@outline" stroke-width="{self.w(px):.3f}" stroke-linejoin="round"'


def f(v):
    return f"{v:.2f}"


def circle(cx, cy, r, fill, extra=""):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{fill}" {extra}/>'


def poly(points, fill, extra=""):
    pts = " ".join(f"{f(x)},{f(y)}" for x, y in points)
    return f'<polygon points="{pts}" fill="{fill}" {extra}/>'


def shine(p, cx, cy, r, a0=200, a1=250, opacity=0.75):
    """A highlight arc on the upper left of a round shape."""
    if p.mini and r < 10:
        return ""
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    return (f'<path d="M{f(x0)},{f(y0)} A{f(r)},{f(r)} 0 0 1 {f(x1)},{f(y1)}" fill="none" '
            f'stroke="@white" stroke-width="{f(p.w(3 if not p.mini else 2))}" stroke-linecap="round" opacity="{opacity}"/>')


# ---------------------------------------------------------------- parts
def ribbon_v(p, colour, cx=50, top=2, bottom=40, half=17, width=14):
    """Two straps crossing into a V, the way a medal hangs."""
    out = []
    for side in (-1, 1):
        x_top = cx + side * half
        pts = [(x_top - width / 2, top), (x_top + width / 2, top),
               (cx - side * 2 + width / 2, bottom), (cx - side * 2 - width / 2, bottom)]
        out.append(poly(pts, f"url(#{colour})", p.ol()))
        # a stripe down the middle of the strap
        sx0, sx1 = x_top, cx - side * 2
        out.append(f'<path d="M{f(sx0)},{f(top + 1)} L{f(sx1)},{f(bottom)}" stroke="@white" '
                   f'stroke-width="{f(width * 0.22)}" opacity="0.55"/>')
    # the right strap lies over the left one
    return out[0] + out[1] + out[2] + out[3]


def ribbon_tails(p, colour, cx, y, spread=14, length=30, width=12):
    """Two notched tails hanging below a rosette or a medal."""
    out = []
    for side in (-1, 1):
        x = cx + side * spread * 0.35
        bx = cx + side * spread
        by = y + length
        ang = math.atan2(by - y, bx - x)
        nx, ny = -math.sin(ang) * width / 2, math.cos(ang) * width / 2
        pts = [(x + nx, y + ny), (x - nx, y - ny), (bx - nx, by - ny),
               ((bx + bx) / 2 - side * 2, by - width * 0.45), (bx + nx, by + ny)]
        out.append(poly(pts, f"url(#{colour})", p.ol()))
    return "".join(out)


def disc(p, metal, cx, cy, r, face=0.78, milled=False):
    """A medal disc: rim, sunken face, highlight."""
    out = [circle(cx, cy, r, f"url(#{metal})", p.ol(2.4))]
    if milled and not p.mini:
        n = 40
        for i in range(n):
            a = 2 * math.pi * i / n
            x0, y0 = cx + (r - p.w(1.5)) * math.cos(a), cy + (r - p.w(1.5)) * math.sin(a)
            x1, y1 = cx + r * face * 1.06 * math.cos(a), cy + r * face * 1.06 * math.sin(a)
            out.append(f'<path d="M{f(x0)},{f(y0)} L{f(x1)},{f(y1)}" stroke="@outline" '
                       f'stroke-width="{f(p.w(1))}" opacity="0.25"/>')
    out.append(circle(cx, cy, r * face, f"url(#{metal}_face)",
                      f'stroke="@outline_soft" stroke-width="{f(p.w(1.4))}" opacity="1"'))
    out.append(shine(p, cx, cy, r - p.w(3.5)))
    return "".join(out)


def laurel(p, cx, cy, r, a_from=100, a_to=235, metal="gold", leaves=7, size=1.0):
    """A laurel branch along a circle, from angle a_from to a_to (degrees)."""
    n = leaves if not p.mini else max(4, leaves - 2)
    out = [f'<path d="M{f(cx + r * math.cos(math.radians(a_from)))},{f(cy + r * math.sin(math.radians(a_from)))} '
           f'A{f(r)},{f(r)} 0 {int(abs(a_to - a_from) > 180)} {int(a_to > a_from)} '
           f'{f(cx + r * math.cos(math.radians(a_to)))},'
           f'{f(cy + r * math.sin(math.radians(a_to)))}" fill="none" stroke="@outline" '
           f'stroke-width="{f(p.w(2.5))}" stroke-linecap="round"/>']
    for i in range(n):
        t = (i + 0.5) / n
        a = math.radians(a_from + (a_to - a_from) * t)
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        tangent = math.degrees(a) + (90 if a_to > a_from else -90)
        for side in (-1, 1):
            rot = tangent + side * 35
            out.append(f'<ellipse cx="0" cy="-5" rx="{f(2.6 * size)}" ry="{f(6 * size)}" '
                       f'transform="translate({f(x)} {f(y)}) rotate({f(rot + 90)}) translate(0 {f(-1 * size)})" '
                       f'fill="url(#{metal})" {p.ol(1.4)}/>')
    return "".join(out)


def plinth(p, cx, y, w, h, metal="gold", plaque=None, body="wood"):
    """A stepped stand with a metal plaque; y is its top edge."""
    out = [f'<ellipse cx="{f(cx)}" cy="{f(y + h + 1)}" rx="{f(w * 0.62)}" ry="{f(4)}" fill="url(#soft)"/>']
    out.append(f'<rect x="{f(cx - w / 2)}" y="{f(y + h * 0.72)}" width="{f(w)}" height="{f(h * 0.28)}" '
               f'rx="{f(2)}" fill="url(#{body})" {p.ol()}/>')
    out.append(f'<rect x="{f(cx - w * 0.42)}" y="{f(y)}" width="{f(w * 0.84)}" height="{f(h * 0.74)}" '
               f'rx="{f(2.5)}" fill="url(#{body})" {p.ol()}/>')
    if not p.mini:
        out.append(f'<path d="M{f(cx - w * 0.42 + 2)},{f(y + 1.6)} H{f(cx + w * 0.42 - 2)}" stroke="@white" '
                   f'stroke-width="{f(p.w(1.6))}" opacity="0.45"/>')
    pw, ph = w * 0.56, h * 0.42
    out.append(f'<rect x="{f(cx - pw / 2)}" y="{f(y + h * 0.16)}" width="{f(pw)}" height="{f(ph)}" '
               f'rx="{f(1.5)}" fill="url(#{metal})" {p.ol(1.4)}/>')
    if plaque and not p.mini:
        out.append(text(p, plaque, cx, y + h * 0.16 + ph / 2, ph * 0.78, "@outline",
                        stroke="@outline", sw=0.01, shadow=False))
    return "".join(out)


def star_points(cx, cy, r_out, r_in, n, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def wheat_ear(p, x, y, length, angle, metal, grains=5, grain=1.0, awns=True):
    """An ear of wheat standing at (x, y), leaning by angle degrees."""
    g = [f'<g transform="translate({f(x)} {f(y)}) rotate({f(angle)})">']
    g.append(f'<path d="M0,0 Q{f(length * 0.04)},{f(-length * 0.3)} 0,{f(-length * 0.5)}" fill="none" '
             f'stroke="@outline" stroke-width="{f(p.w(2.2) + 1.6 * grain)}" stroke-linecap="round"/>')
    g.append(f'<path d="M0,0 Q{f(length * 0.04)},{f(-length * 0.3)} 0,{f(-length * 0.5)}" fill="none" '
             f'stroke="url(#{metal})" stroke-width="{f(1.6 * grain)}" stroke-linecap="round"/>')
    top = -length * 0.45
    step = length * 0.5 / (grains + 0.5)
    for i in range(grains):
        gy = top - i * step
        for side in (-1, 1):
            g.append(f'<ellipse cx="{f(side * 2.3 * grain)}" cy="{f(gy)}" rx="{f(2.6 * grain)}" ry="{f(4.4 * grain)}" '
                     f'transform="rotate({side * 24} {f(side * 2.3 * grain)} {f(gy)})" fill="url(#{metal})" {p.ol(1.3)}/>')
    tip = top - grains * step
    g.append(f'<ellipse cx="0" cy="{f(tip)}" rx="{f(2.4 * grain)}" ry="{f(4.2 * grain)}" fill="url(#{metal})" {p.ol(1.3)}/>')
    if awns:
        awn = {"gold": "@gold_dark", "silver": "#6d7886", "bronze": "#7a4219"}.get(metal, "@outline_soft")
        for i in range(grains):
            gy = top - i * step - 3 * grain
            for side in (-1, 1):
                g.append(f'<path d="M{f(side * 3.5 * grain)},{f(gy)} l{f(side * 4 * grain)},{f(-7 * grain)}" '
                         f'stroke="{awn}" stroke-width="{f(p.w(1.2))}" stroke-linecap="round"/>')
        g.append(f'<path d="M0,{f(tip - 4 * grain)} l0,{f(-6 * grain)}" stroke="{awn}" '
                 f'stroke-width="{f(p.w(1.2))}" stroke-linecap="round"/>')
    g.append("</g>")
    return "".join(g)


def coin(p, cx, cy, rx, ry, thick):
    """A gold coin seen from the three-quarter view."""
    return (f'<path d="M{f(cx - rx)},{f(cy)} v{f(thick)} a{f(rx)},{f(ry)} 0 0 0 {f(2 * rx)},0 v{f(-thick)} Z" '
            f'fill="@orange_dark" {p.ol(1.4)}/>'
            f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="url(#gold)" {p.ol(1.4)}/>'
            f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx * 0.68)}" ry="{f(ry * 0.62)}" fill="none" '
            f'stroke="@gold_dark" stroke-width="{f(p.w(1.1))}"/>')


def cup_shape(cx, top, w, depth):
    """The bowl of a trophy cup as a path (opening at top)."""
    return (f"M{f(cx - w / 2)},{f(top)} H{f(cx + w / 2)} "
            f"C{f(cx + w / 2)},{f(top + depth * 0.75)} {f(cx + w * 0.2)},{f(top + depth)} {f(cx)},{f(top + depth)} "
            f"C{f(cx - w * 0.2)},{f(top + depth)} {f(cx - w / 2)},{f(top + depth * 0.75)} {f(cx - w / 2)},{f(top)} Z")


def trophy_cup(p, metal, cx, top, w, depth, stem, base_w):
    """Handles, bowl, stem and foot of a cup; returns (svg, bottom y)."""
    out = []
    # handles
    for side in (-1, 1):
        x0 = cx + side * w * 0.47
        out.append(f'<path d="M{f(x0)},{f(top + depth * 0.12)} C{f(x0 + side * w * 0.42)},{f(top + depth * 0.05)} '
                   f'{f(x0 + side * w * 0.38)},{f(top + depth * 0.7)} {f(cx + side * w * 0.18)},{f(top + depth * 0.82)}" '
                   f'fill="none" stroke="@outline" stroke-width="{f(p.w(2.4) + 5)}" stroke-linecap="round"/>')
        out.append(f'<path d="M{f(x0)},{f(top + depth * 0.12)} C{f(x0 + side * w * 0.42)},{f(top + depth * 0.05)} '
                   f'{f(x0 + side * w * 0.38)},{f(top + depth * 0.7)} {f(cx + side * w * 0.18)},{f(top + depth * 0.82)}" '
                   f'fill="none" stroke="url(#{metal})" stroke-width="5" stroke-linecap="round"/>')
    # stem and foot
    sy = top + depth - 2
    out.append(f'<path d="M{f(cx - 3.5)},{f(sy)} H{f(cx + 3.5)} L{f(cx + 5)},{f(sy + stem)} H{f(cx - 5)} Z" '
               f'fill="url(#{metal}_h)" {p.ol()}/>')
    out.append(f'<ellipse cx="{f(cx)}" cy="{f(sy + stem * 0.45)}" rx="6.5" ry="2.6" fill="url(#{metal})" {p.ol(1.6)}/>')
    fy = sy + stem
    out.append(f'<path d="M{f(cx - base_w * 0.32)},{f(fy)} H{f(cx + base_w * 0.32)} L{f(cx + base_w / 2)},{f(fy + 7)} '
               f'H{f(cx - base_w / 2)} Z" fill="url(#{metal})" {p.ol()}/>')
    # the bowl over the handles' roots
    out.append(f'<path d="{cup_shape(cx, top, w, depth)}" fill="url(#{metal}_h)" {p.ol(2.4)}/>')
    out.append(f'<ellipse cx="{f(cx)}" cy="{f(top)}" rx="{f(w / 2)}" ry="{f(w * 0.1)}" fill="url(#{metal}_face)" {p.ol(1.8)}/>')
    if not p.mini:
        out.append(f'<path d="M{f(cx - w * 0.33)},{f(top + depth * 0.18)} Q{f(cx - w * 0.3)},{f(top + depth * 0.6)} '
                   f'{f(cx - w * 0.1)},{f(top + depth * 0.85)}" fill="none" stroke="@white" stroke-width="{f(p.w(3))}" '
                   f'stroke-linecap="round" opacity="0.6"/>')
    return "".join(out), fy + 7


# ---------------------------------------------------------------- rewards
def r_chest(p):
    """1: a treasure chest brimming with gold: the farm tycoon."""
    o = [f'<ellipse cx="50" cy="93" rx="42" ry="5" fill="url(#soft)"/>']
    # lid, opened backwards
    o.append(f'<path d="M16,44 L20,16 Q50,6 80,16 L84,44 Z" fill="url(#wood)" {p.ol()}/>')
    o.append(f'<path d="M20.5,42 L23.5,20 Q50,12 76.5,20 L79.5,42 Z" fill="url(#ebony)" {p.ol(1.4)}/>')
    o.append(f'<path d="M26,41 L30,23 M74,41 L70,23" stroke="url(#gold)" stroke-width="5"/>')
    o.append(f'<path d="M26,41 L30,23 M74,41 L70,23" stroke="@outline" stroke-width="{f(p.w(1.2))}" fill="none"/>')
    # heap of coins
    o.append(f'<path d="M14,50 Q20,30 36,32 Q50,22 64,32 Q80,30 86,50 Z" fill="url(#gold)" {p.ol()}/>')
    for (x, y, rx) in ([(30, 38, 7), (50, 31, 7.5), (68, 37, 7), (40, 44, 6), (60, 45, 6)] if not p.mini
                       else [(32, 38, 8), (52, 31, 8.5), (69, 38, 8)]):
        o.append(coin(p, x, y, rx, rx * 0.45, 2))
    # chest body
    o.append(f'<rect x="14" y="48" width="72" height="42" rx="4" fill="url(#wood)" {p.ol(2.4)}/>')
    if not p.mini:
        for y in (60, 72):
            o.append(f'<path d="M17,{y} H83" stroke="@wood_dark" stroke-width="{f(p.w(1.4))}" opacity="0.7"/>')
    for x in (22, 78):
        o.append(f'<rect x="{x - 4}" y="48" width="8" height="42" fill="url(#gold)" {p.ol(1.6)}/>')
    o.append(f'<rect x="14" y="48" width="72" height="7" rx="2" fill="url(#gold)" {p.ol(1.6)}/>')
    # lock
    o.append(f'<path d="M43,56 H57 V68 Q50,75 43,68 Z" fill="url(#gold)" {p.ol(1.8)}/>')
    o.append(circle(50, 62, 2.2, "@outline"))
    o.append(f'<path d="M50,62 v5" stroke="@outline" stroke-width="2" stroke-linecap="round"/>')
    # sparkles
    if not p.mini:
        for (x, y, r) in ((86, 22, 5), (12, 30, 4), (60, 10, 3.5)):
            o.append(poly(star_points(x, y, r, r * 0.3, 4), "@white", 'opacity="0.9"'))
    return "".join(o)


def r_star_order(p):
    """2: a silver star order with a money bag: farmer of the year."""
    o = [ribbon_v(p, "blue", top=0, bottom=36, half=17, width=15)]
    o.append(poly(star_points(50, 62, 37, 26, 12, rot=-90), "url(#silver)", p.ol(2.2)))
    o.append(poly(star_points(50, 62, 31, 23, 12, rot=-75), "url(#gold)", p.ol(1.4)))
    o.append(circle(50, 62, 21, "url(#blue_face)", p.ol(1.8)))
    # money bag
    o.append(f'<path d="M41,54 Q37,50 43,47 L57,47 Q63,50 59,54 Q71,62 68,72 Q66,79 50,79 Q34,79 32,72 Q29,62 41,54 Z" '
             f'fill="url(#cream)" {p.ol(1.8)}/>')
    o.append(f'<path d="M41,54 H59" stroke="@wood_dark" stroke-width="{f(max(2.2, p.w(2.2)))}" stroke-linecap="round"/>')
    o.append(circle(50, 67, 6.5, "url(#gold)", p.ol(1.4)))
    if not p.mini:
        o.append(circle(50, 67, 4, "none", 'stroke="@gold_dark" stroke-width="1.2"'))
    return "".join(o)


def r_coin_medal(p):
    """3: a bronze medal struck like a coin: the first 1000 gold."""
    o = [ribbon_v(p, "green", top=0, bottom=36, half=16, width=14)]
    o.append(disc(p, "bronze", 50, 63, 33, milled=True))
    o.append(text(p, "1000", 50, 63, 17 if not p.mini else 19, "url(#gold)", sw=2.2))
    if not p.mini:
        for x in (36, 64):
            o.append(poly(star_points(x, 80, 3.2, 1.3, 5), "@gold_light", p.ol(1)))
        o.append(poly(star_points(50, 46, 3.6, 1.5, 5), "@gold_light", p.ol(1)))
    return "".join(o)


def r_clover(p):
    """4: a four-leaf clover badge: first luck, the first contract."""
    o = [ribbon_v(p, "red", top=0, bottom=34, half=16, width=14)]
    cx, cy = 50, 63
    for a in (45, 135, 225, 315):
        x = cx + 15 * math.cos(math.radians(a))
        y = cy + 15 * math.sin(math.radians(a))
        o.append(circle(x, y, 15.5, "url(#bronze)", p.ol(2.2)))
    for a in (45, 135, 225, 315):
        x = cx + 15 * math.cos(math.radians(a))
        y = cy + 15 * math.sin(math.radians(a))
        o.append(circle(x, y, 11.5, "url(#green_face)", f'stroke="@leaf_dark" stroke-width="{f(p.w(1.2))}"'))
        if not p.mini:
            o.append(f'<path d="M{f(cx + 4 * math.cos(math.radians(a)))},{f(cy + 4 * math.sin(math.radians(a)))} '
                     f'L{f(x + 6 * math.cos(math.radians(a)))},{f(y + 6 * math.sin(math.radians(a)))}" '
                     f'stroke="@leaf_dark" stroke-width="1.3" opacity="0.6"/>')
            o.append(shine(p, x, y, 9, 200, 250, 0.6))
    o.append(circle(cx, cy, 7, "url(#bronze)", p.ol(1.6)))
    o.append(text(p, "1", cx, cy + 0.3, 9, "@cream_light", sw=1.6, shadow=False) if not p.mini else "")
    return "".join(o)


def r_ten(p):
    """5: a silver medal in a laurel with a big 10: best ten."""
    o = [ribbon_v(p, "blue", top=0, bottom=36, half=16, width=14)]
    o.append(laurel(p, 50, 63, 37, 95, 205, "green", leaves=6, size=1.1))
    o.append(laurel(p, 50, 63, 37, 85, -25, "green", leaves=6, size=1.1))
    o.append(disc(p, "silver", 50, 63, 31))
    o.append(text(p, "10", 50, 64, 26 if not p.mini else 28, "url(#blue)", sw=2.4))
    return "".join(o)


def r_rosette(p):
    """6: a pleated green rosette with a gold 50: a successful start."""
    o = [ribbon_tails(p, "green", 50, 58, spread=20, length=38, width=15)]
    o.append(poly(star_points(50, 45, 41, 35, 24), "url(#green)", p.ol(2.2)))
    o.append(poly(star_points(50, 45, 34, 29, 24, rot=-82), "url(#cream)", p.ol(1.4)))
    o.append(disc(p, "gold", 50, 45, 25, face=0.8))
    o.append(text(p, "50", 50, 46, 22 if not p.mini else 24, "url(#green)", sw=2.2))
    return "".join(o)


def r_star_hundred(p):
    """7: a gold five-point star with 100: to the best supplier."""
    o = [ribbon_v(p, "red", top=0, bottom=30, half=15, width=13)]
    # rays behind the star
    o.append(poly(star_points(50, 60, 40, 22, 5, rot=-54), "url(#silver)", p.ol(1.6)))
    o.append(poly(star_points(50, 60, 38, 17, 5), "url(#gold)", p.ol(2.4)))
    if not p.mini:
        # facets
        for i in range(5):
            a = math.radians(-90 + 72 * i)
            o.append(f'<path d="M50,60 L{f(50 + 37 * math.cos(a))},{f(60 + 37 * math.sin(a))}" stroke="@orange_dark" '
                     f'stroke-width="1.2" opacity="0.55"/>')
    o.append(circle(50, 62, 15, "url(#red_face)", p.ol(1.8)))
    o.append(text(p, "100", 50, 62.5, 12 if not p.mini else 13, "@gold_light", sw=1.8, spacing=0))
    return "".join(o)


def r_crown(p):
    """8: a crown on a cushion: king of supplies."""
    o = [f'<ellipse cx="50" cy="92" rx="42" ry="5" fill="url(#soft)"/>']
    # cushion
    o.append(f'<path d="M8,76 Q10,64 24,63 H76 Q90,64 92,76 Q90,89 76,90 H24 Q10,89 8,76 Z" fill="url(#purple)" {p.ol(2.2)}/>')
    if not p.mini:
        o.append(f'<path d="M22,67 H78" stroke="#c99ae6" stroke-width="2" stroke-linecap="round" opacity="0.8"/>')
    for x in (9, 91):
        o.append(circle(x, 78, 4, "url(#gold)", p.ol(1.4)))
        o.append(f'<path d="M{x},82 l{-2 if x < 50 else 2},8" stroke="url(#gold)" stroke-width="3.5" stroke-linecap="round"/>')
    # crown
    pts = [(22, 68), (18, 30), (34, 46), (50, 22), (66, 46), (82, 30), (78, 68)]
    o.append(poly(pts, "url(#gold)", p.ol(2.4)))
    o.append(f'<rect x="21" y="58" width="58" height="12" rx="3" fill="url(#gold)" {p.ol(2)}/>')
    for (x, y, r) in ((18, 28, 4), (50, 20, 4.5), (82, 28, 4)):
        o.append(circle(x, y, r, "url(#gold)", p.ol(1.6)))
    o.append(circle(50, 49, 5, "url(#red)", p.ol(1.4)))
    for x, c in ((32, "blue"), (68, "blue"), (50, "green")):
        o.append(f'<ellipse cx="{x}" cy="64" rx="{4 if x != 50 else 4.5}" ry="3.2" fill="url(#{c})" {p.ol(1.2)}/>')
    if not p.mini:
        o.append(f'<path d="M24,61 L21,34" stroke="@white" stroke-width="1.6" opacity="0.6" stroke-linecap="round"/>')
        o.append(text(p, "300", 50, 81, 11, "@gold_light", sw=1.6))
    return "".join(o)


def r_agronomist(p):
    """9: a gold medal with sun over a green field, in laurels: best agronomist."""
    o = [ribbon_v(p, "green", top=0, bottom=36, half=16, width=14)]
    o.append(laurel(p, 50, 63, 37, 95, 205, "gold", leaves=6))
    o.append(laurel(p, 50, 63, 37, 85, -25, "gold", leaves=6))
    o.append(disc(p, "gold", 50, 63, 31))
    # the scene on the face, clipped to it
    o.append('<clipPath id="face9"><circle cx="50" cy="63" r="23.6"/></clipPath>')
    o.append('<g clip-path="url(#face9)">')
    o.append('<rect x="20" y="36" width="60" height="60" fill="url(#blue_face)"/>')
    o.append(circle(50, 64, 10, "@gold_light", f'stroke="@orange_mid" stroke-width="{f(p.w(1.5))}"'))
    if not p.mini:
        for i in range(7):
            a = math.radians(-180 + 30 * i)
            o.append(f'<path d="M{f(50 + 12.5 * math.cos(a))},{f(64 + 12.5 * math.sin(a))} '
                     f'L{f(50 + 17 * math.cos(a))},{f(64 + 17 * math.sin(a))}" stroke="@gold_light" '
                     f'stroke-width="2" stroke-linecap="round"/>')
    o.append(f'<path d="M20,68 Q50,60 80,68 V96 H20 Z" fill="url(#green)" {p.ol(1.4)}/>')
    for dx in (-14, -5, 5, 14):
        o.append(f'<path d="M{50 + dx * 0.5},{f(67)} L{50 + dx * 2.1},{90}" stroke="@green_ui_dark" '
                 f'stroke-width="{f(max(1.3, p.w(1.3)))}"/>')
    o.append('</g>')
    o.append(circle(50, 63, 23.6, "none", f'stroke="@outline_soft" stroke-width="{f(p.w(1.4))}"'))
    # a sprout in front
    o.append(f'<path d="M50,80 V72" stroke="@leaf_dark" stroke-width="2.2" stroke-linecap="round"/>')
    o.append(f'<path d="M50,74 Q43,73 42,67 Q49,67 50,74 Z M50,73 Q57,71 59,65 Q51,65 50,73 Z" fill="@grass_light" '
             f'{p.ol(1.2)}/>')
    return "".join(o)


def r_grain_shield(p):
    """10: a shield of grain with a banner: 1000 grain made."""
    o = [f'<path d="M18,14 H82 V50 Q82,78 50,92 Q18,78 18,50 Z" fill="url(#gold)" {p.ol(2.4)}/>']
    o.append(f'<path d="M24,20 H76 V50 Q76,73 50,85 Q24,73 24,50 Z" fill="url(#wood_face)" {p.ol(1.4)}/>')
    # three big kernels in a fan, and a few small ones
    for (x, y, rot, s) in ((38, 50, -30, 1.0), (62, 50, 30, 1.0), (50, 44, 0, 1.1), (40, 66, -10, 0.7),
                           (60, 66, 10, 0.7), (50, 70, 0, 0.7)):
        if p.mini and s < 0.8:
            continue
        o.append(f'<g transform="translate({x} {y}) rotate({rot}) scale({s})">'
                 f'<ellipse cx="0" cy="0" rx="8" ry="12" fill="url(#gold)" {p.ol(1.6)}/>'
                 f'<path d="M0,-9 Q2,0 0,9" fill="none" stroke="@orange_dark" stroke-width="1.6"/>'
                 f'{"" if p.mini else shine(p, 0, 0, 5.5, 200, 250, 0.7)}</g>')
    # banner
    o.append(f'<path d="M6,16 H94 L88,24 L94,32 H6 L12,24 Z" fill="url(#red)" {p.ol(2)}/>')
    if not p.mini:
        o.append(text(p, "ЗЕРНО", 50, 24.5, 10, "@cream_light", sw=1.6, spacing=0.6))
    return "".join(o)


def r_windmill(p):
    """11: a windmill statuette: 1000 flour made."""
    o = [plinth(p, 50, 78, 60, 16, "gold", "1000" if not p.mini else None)]
    # tower
    o.append(f'<path d="M38,79 L42,40 H58 L62,79 Z" fill="url(#cream_h)" {p.ol(2.2)}/>')
    o.append(f'<path d="M38,40 L50,26 L62,40 Z" fill="url(#red)" {p.ol(2.2)}/>')
    o.append(f'<path d="M46,79 V68 Q50,63 54,68 V79 Z" fill="url(#wood)" {p.ol(1.4)}/>')
    if not p.mini:
        o.append(f'<rect x="47.5" y="50" width="5" height="7" rx="1" fill="@blue_ui" {p.ol(1.2)}/>')
    # sails
    o.append('<g transform="translate(50 41) rotate(20)">')
    for a in (0, 90, 180, 270):
        o.append(f'<g transform="rotate({a})"><rect x="-1.6" y="-34" width="3.2" height="33" fill="url(#wood)" {p.ol(1.4)}/>'
                 f'<rect x="1.6" y="-33" width="9" height="24" rx="1" fill="url(#cream)" {p.ol(1.6)}/>'
                 + ("" if p.mini else
                    '<path d="M1.6,-27 h9 M1.6,-21 h9 M1.6,-15 h9 M6,-33 v24" stroke="@wood_mid" stroke-width="0.9"/>')
                 + '</g>')
    o.append(circle(0, 0, 4, "url(#gold)", p.ol(1.6)))
    o.append('</g>')
    return "".join(o)


def r_bread_wreath(p):
    """12: a loaf in a golden wreath tied with a red bow: 800 baked goods."""
    o = [laurel(p, 50, 50, 38, 100, 250, "gold", leaves=8, size=1.15)]
    o.append(laurel(p, 50, 50, 38, 80, -70, "gold", leaves=8, size=1.15))
    # loaf
    o.append(f'<path d="M20,62 Q18,34 50,30 Q82,34 80,62 Q80,70 70,70 H30 Q20,70 20,62 Z" fill="url(#crust)" {p.ol(2.4)}/>')
    o.append(f'<path d="M24,58 Q24,38 50,35 Q76,38 76,58" fill="none" stroke="@white" stroke-width="{f(p.w(2.5))}" '
             f'opacity="0.45"/>')
    for x in (36, 50, 64):
        o.append(f'<path d="M{x - 4},{f(42 if x == 50 else 45)} Q{x + 2},{f(50)} {x + 3},{f(58)}" fill="none" '
                 f'stroke="@soil_dark" stroke-width="{f(max(3.4, p.w(3.4)))}" stroke-linecap="round"/>'
                 f'<path d="M{x - 4},{f(42 if x == 50 else 45)} Q{x + 2},{f(50)} {x + 3},{f(58)}" fill="none" '
                 f'stroke="@cream_mid" stroke-width="{f(max(1.6, p.w(1.6)))}" stroke-linecap="round"/>')
    # bow
    o.append(f'<path d="M50,84 L36,96 L33,88 Z M50,84 L64,96 L67,88 Z" fill="url(#red)" {p.ol(1.6)}/>')
    o.append(f'<path d="M50,84 Q38,72 34,80 Q32,88 50,84 Z M50,84 Q62,72 66,80 Q68,88 50,84 Z" fill="url(#red)" '
             f'{p.ol(1.6)}/>')
    o.append(circle(50, 84, 3.6, "url(#red)", p.ol(1.4)))
    return "".join(o)


def r_pasta_bowl(p):
    """13: a golden bowl of spaghetti with a fork: 800 pasta made."""
    o = [f'<ellipse cx="50" cy="93" rx="30" ry="4.5" fill="url(#soft)"/>']
    # fork behind
    o.append(f'<g transform="translate(0 8) rotate(24 62 40)"><rect x="59.5" y="6" width="5" height="40" rx="2" fill="url(#silver_h)" {p.ol(1.6)}/>'
             f'<path d="M55,8 V-6 M59.7,8 V-8 M64.3,8 V-8 M69,8 V-6" stroke="@outline" stroke-width="{f(p.w(2) + 2.4)}" '
             f'stroke-linecap="round"/>'
             f'<path d="M55,8 V-6 M59.7,8 V-8 M64.3,8 V-8 M69,8 V-6" stroke="#dfe5ec" stroke-width="2.4" stroke-linecap="round"/>'
             f'<path d="M55,10 Q62,14 69,10 V6 H55 Z" fill="url(#silver)" {p.ol(1.4)}/></g>')
    # spaghetti heap
    o.append(f'<path d="M16,52 Q18,30 38,30 Q50,22 62,30 Q82,30 84,52 Z" fill="@wheat_light" {p.ol(2)}/>')
    curls = ([(30, 42, 8), (46, 36, 8), (62, 40, 9), (40, 47, 6), (72, 48, 5)] if not p.mini
             else [(33, 43, 8), (52, 38, 9), (68, 45, 7)])
    for (x, y, r) in curls:
        o.append(f'<path d="M{x - r},{y} a{r},{r * 0.7} 0 1 1 {r * 1.6},{r * 0.2}" fill="none" stroke="@wheat_dark" '
                 f'stroke-width="{f(max(1.6, p.w(1.6)))}" stroke-linecap="round"/>')
    # tomato sauce and basil
    o.append(f'<path d="M38,33 Q50,24 62,33 Q58,40 50,38 Q42,40 38,33 Z" fill="url(#red)" {p.ol(1.4)}/>')
    o.append(f'<path d="M50,30 Q56,24 60,28 Q56,33 50,30 Z" fill="@grass_mid" {p.ol(1.1)}/>')
    # bowl
    o.append(f'<path d="M10,50 H90 Q88,76 64,80 H36 Q12,76 10,50 Z" fill="url(#gold_h)" {p.ol(2.4)}/>')
    o.append(f'<path d="M10,50 H90" stroke="@gold_light" stroke-width="4" stroke-linecap="round"/>')
    o.append(f'<path d="M10,50 H90" stroke="@outline" stroke-width="{f(p.w(2.2))}" fill="none"/>')
    o.append(f'<path d="M38,80 H62 L66,88 H34 Z" fill="url(#gold)" {p.ol(2)}/>')
    if not p.mini:
        o.append(f'<path d="M22,58 Q26,70 38,74" fill="none" stroke="@white" stroke-width="2.4" stroke-linecap="round" '
                 f'opacity="0.6"/>')
        o.append(text(p, "800", 50, 64, 12, "@red_ui", sw=1.6))
    return "".join(o)


def gear_path(cx, cy, r_out, r_in, teeth):
    pts = []
    for i in range(teeth):
        a0 = 2 * math.pi * i / teeth
        w = math.pi / teeth
        for (a, r) in ((a0 - w * 0.55, r_in), (a0 - w * 0.35, r_out), (a0 + w * 0.35, r_out), (a0 + w * 0.55, r_in)):
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def r_gear(p):
    """14: a gear medal with an up arrow: innovator of the age."""
    o = [ribbon_v(p, "purple", top=0, bottom=34, half=16, width=14)]
    o.append(poly(gear_path(50, 62, 37, 30, 12), "url(#silver)", p.ol(2.4)))
    o.append(circle(50, 62, 26, "url(#gold)", p.ol(1.8)))
    o.append(circle(50, 62, 20, "url(#purple_face)", p.ol(1.4)))
    o.append(poly([(50, 46), (62, 59), (55, 59), (55, 76), (45, 76), (45, 59), (38, 59)], "url(#gold)", p.ol(1.8)))
    if not p.mini:
        o.append(shine(p, 50, 62, 23, 200, 245, 0.7))
        for x, y in ((35, 52), (66, 70)):
            o.append(poly(star_points(x, y, 4, 1.4, 4), "@white", 'opacity="0.9"'))
    return "".join(o)


def r_ear(metal, hours):
    def draw(p):
        """15-17: an ear of wheat on a stand: hours played."""
        o = [plinth(p, 50, 76, 56, 18, metal, hours if not p.mini else None,
                    body="ebony" if metal != "bronze" else "wood")]
        o.append(f'<path d="M50,78 V70" stroke="@outline" stroke-width="6" stroke-linecap="round"/>')
        o.append(f'<path d="M50,78 V70" stroke="url(#{metal}_h)" stroke-width="3.4" stroke-linecap="round"/>')
        # a plump ear; the icon leaves out the awns
        o.append(wheat_ear(p, 50, 74, 64 if p.mini else 60, 0, metal, grains=5,
                           grain=1.85 if p.mini else 1.75, awns=not p.mini))
        # two leaves
        o.append(f'<path d="M50,66 Q36,60 30,46 Q44,50 50,62 Z" fill="url(#{metal})" {p.ol(1.6)}/>')
        o.append(f'<path d="M50,70 Q64,66 72,54 Q58,56 50,66 Z" fill="url(#{metal})" {p.ol(1.6)}/>')
        # ribbon bow at the stem
        o.append(f'<path d="M50,70 Q42,62 38,68 Q37,74 50,70 Z M50,70 Q58,62 62,68 Q63,74 50,70 Z" fill="url(#red)" '
                 f'{p.ol(1.4)}/>')
        o.append(circle(50, 70, 2.6, "url(#red)", p.ol(1.2)))
        return "".join(o)
    return draw


def r_grand(p):
    """18: the grand golden cup with wheat and a star: all rewards."""
    o = []
    # wheat behind the cup
    for (x, a) in ((38, -30), (62, 30), (45, -12), (55, 12)):
        o.append(wheat_ear(p, x, 52, 46, a, "gold", grains=4, grain=1.05, awns=not p.mini))
    cup, bottom = trophy_cup(p, "gold", 50, 30, 50, 34, 12, 40)
    o.append(cup)
    # a ruby star on the bowl, gems along its band
    o.append(f'<path d="M26.5,36 Q50,41 73.5,36" fill="none" stroke="@gold_dark" stroke-width="{f(p.w(1.4))}"/>')
    o.append(poly(star_points(50, 47, 9.5, 4.2, 5), "url(#red)", p.ol(1.6)))
    for (x, c) in ((33, "blue"), (67, "blue"), (41, "green"), (59, "green")):
        o.append(circle(x, 38.6 + (0.6 if x in (41, 59) else 0), 2.1, f"url(#{c})", p.ol(1.1)))
    # a red bow tied round the stem, its tails over the foot
    o.append(f'<path d="M50,67 L41,80 L45,81 L43,84 Z M50,67 L59,80 L55,81 L57,84 Z" fill="url(#red)" {p.ol(1.3)}/>')
    o.append(f'<path d="M50,67 Q40,59 37,64 Q36,70 50,67 Z M50,67 Q60,59 63,64 Q64,70 50,67 Z" fill="url(#red)" '
             f'{p.ol(1.3)}/>')
    o.append(circle(50, 67, 2.4, "url(#red)", p.ol(1.1)))
    # plinth with plaque
    o.append(plinth(p, 50, bottom - 1, 54, 16, "gold", None, body="ebony"))
    if not p.mini:
        for (x, y, r) in ((82, 24, 5), (17, 36, 4), (70, 8, 3.5)):
            o.append(poly(star_points(x, y, r, r * 0.3, 4), "@white", 'opacity="0.95"'))
    return "".join(o)


REWARDS = {
    1: r_chest, 2: r_star_order, 3: r_coin_medal, 4: r_clover, 5: r_ten, 6: r_rosette,
    7: r_star_hundred, 8: r_crown, 9: r_agronomist, 10: r_grain_shield, 11: r_windmill,
    12: r_bread_wreath, 13: r_pasta_bowl, 14: r_gear,
    15: r_ear("bronze", "1 ч"), 16: r_ear("silver", "4 ч"), 17: r_ear("gold", "8 ч"),
    18: r_grand,
}


def svg(w, h, body, comment):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'  <!-- {comment} (written by assets/gen/rewards.py) -->\n{defs()}\n{body}\n</svg>\n')


def picture(n):
    """The window picture: the reward on a soft golden glow."""
    s = (PIC - 12) / 100
    p = Pen(s, mini=False)
    body = (f'<ellipse cx="{PIC / 2}" cy="{PIC / 2}" rx="{PIC * 0.48}" ry="{PIC * 0.48}" fill="url(#glow)"/>'
            f'<g filter="url(#drop)"><g transform="translate(5 4) scale({s:.4f})">{REWARDS[n](p)}</g></g>')
    return svg(PIC, PIC, body, f"reward {n}: the picture of its window")


def mini(n):
    """The gallery icon: a lit velvet frame filling with the reward."""
    if n == 18:
        # the cup stands on a column, as the centrepiece of the hall
        w, h = MINI_ARCH
        s = 1.8
        p = Pen(s, mini=True)
        cx = w / 2
        column = (f'<ellipse cx="{cx}" cy="{h - 5}" rx="54" ry="5" fill="url(#soft)"/>'
                  f'<rect x="{cx - 37}" y="202" width="74" height="44" fill="url(#ebony_h)" stroke="@outline" '
                  f'stroke-width="2"/>'
                  f'<path d="M{cx - 22},208 V240 M{cx},208 V240 M{cx + 22},208 V240" stroke="#2e1a12" '
                  f'stroke-width="2" opacity="0.5"/>'
                  f'<rect x="{cx - 46}" y="194" width="92" height="10" rx="3" fill="url(#gold)" stroke="@outline" stroke-width="2"/>'
                  f'<rect x="{cx - 48}" y="244" width="96" height="12" rx="3" fill="url(#gold)" stroke="@outline" stroke-width="2"/>')
        body = (f'<ellipse cx="{cx}" cy="{h * 0.42}" rx="{w * 0.5}" ry="{h * 0.4}" fill="url(#glow)"/>'
                f'<g filter="url(#drop)">{column}<g transform="translate({cx - 50 * s:.2f} {196 - 97 * s:.2f}) '
                f'scale({s})">{REWARDS[n](p)}</g></g>')
        return svg(w, h, body, "reward 18: its icon in the rewards hall's arch")
    s = (MINI - 10) / 100
    p = Pen(s, mini=True)
    body = (f'<rect x="0.5" y="0.5" width="{MINI - 1}" height="{MINI - 1}" rx="9" fill="url(#hall_velvet)"/>'
            f'<rect x="0.5" y="0.5" width="{MINI - 1}" height="{MINI - 1}" rx="9" fill="url(#spot)"/>'
            f'<circle cx="{MINI / 2}" cy="{MINI / 2}" r="{MINI * 0.48}" fill="url(#glow)"/>'
            f'<g filter="url(#drop)"><g transform="translate(4 4) scale({s:.4f})">{REWARDS[n](p)}</g></g>')
    return svg(MINI, MINI, body, f"reward {n}: its icon in the rewards hall")


# ---------------------------------------------------------------- window
def reward_window():
    W, H = 464, 555
    p = Pen(1.0, mini=False)
    o = []
    # panel: a gold frame round a deep blue velvet, as the hall's frames
    o.append(f'<rect x="10" y="40" width="444" height="490" rx="26" fill="@shadow" opacity="0.35" '
             f'filter="url(#blur3)" transform="translate(3 6)"/>')
    o.append(f'<rect x="8" y="38" width="448" height="492" rx="26" fill="url(#gold)" {p.ol(2.4)}/>')
    o.append(f'<rect x="9.5" y="39.5" width="445" height="489" rx="25" fill="none" stroke="@gold_light" '
             f'stroke-width="1.6" opacity="0.9"/>')
    o.append(f'<rect x="20" y="50" width="424" height="468" rx="18" fill="url(#velvet)" {p.ol(2)}/>')
    o.append(f'<rect x="20" y="50" width="424" height="468" rx="18" fill="url(#spot)"/>')
    # rays of light behind the picture (centre of the picture: 232, 285)
    rays = []
    for i in range(16):
        a0 = math.radians(i * 22.5 - 4)
        a1 = math.radians(i * 22.5 + 4)
        r = 190
        rays.append(f"M232,285 L{f(232 + r * math.cos(a0))},{f(285 + r * math.sin(a0))} "
                    f"L{f(232 + r * math.cos(a1))},{f(285 + r * math.sin(a1))} Z")
    o.append('<clipPath id="inner"><rect x="21" y="51" width="422" height="466" rx="17"/></clipPath>')
    o.append(f'<g clip-path="url(#inner)"><path d="{" ".join(rays)}" fill="@gold_light" opacity="0.10"/>'
             f'<circle cx="232" cy="285" r="140" fill="url(#glow)" opacity="0.8"/></g>')
    # stars in the corners of the velvet
    for (x, y, r) in ((50, 96, 7), (414, 96, 7)):
        o.append(poly(star_points(x, y, r, r * 0.42, 5), "url(#gold)", p.ol(1.2)))
    # a band behind the title and description (title top at 403, description 433..450)
    o.append(f'<rect x="34" y="396" width="396" height="64" rx="12" fill="#101c31" opacity="0.55"/>')
    o.append(f'<path d="M60,396 H404 M60,460 H404" stroke="@gold_mid" stroke-width="1.6" opacity="0.7"/>')
    # laurel garlands rising from the OK button along the bottom
    o.append(laurel(p, 233.5, 392, 128, 102, 142, "gold", leaves=5, size=1.5))
    o.append(laurel(p, 233.5, 392, 128, 78, 38, "gold", leaves=5, size=1.5))
    # banner at the top
    o.append(f'<path d="M26,22 H68 V70 H26 L40,46 Z" fill="url(#red)" {p.ol(2)} transform="translate(0 8)"/>')
    o.append(f'<path d="M438,22 H396 V70 H438 L424,46 Z" fill="url(#red)" {p.ol(2)} transform="translate(0 8)"/>')
    o.append(f'<path d="M60,78 L68,70 V78 Z M404,78 L396,70 V78 Z" fill="@brick_dark" {p.ol(1.6)}/>')
    o.append(f'<path d="M60,10 H404 V70 H60 Z" fill="url(#red)" {p.ol(2.2)}/>')
    o.append(f'<path d="M64,15 H400" stroke="#f08a74" stroke-width="1.8" opacity="0.8"/>')
    o.append(f'<path d="M64,64 H400" stroke="@brick_dark" stroke-width="1.6" opacity="0.8"/>')
    o.append(text(p, "НАГРАДА!", 232, 41, 34, "url(#cream)", sw=3.2, spacing=1.5))
    for side in (-1, 1):
        o.append(wheat_ear(p, 232 + side * 118, 60, 46, side * 18, "gold", grains=4, grain=1.0))
    # the OK button at the bottom edge (click area 212..255 x 511..555)
    o.append(circle(233.5, 532, 21.5, "@shadow", 'opacity="0.35" filter="url(#blur3)" transform="translate(1 2)"'))
    o.append(circle(233.5, 532, 21, "url(#gold)", p.ol(2.2)))
    o.append(circle(233.5, 532, 16.5, "url(#green)", p.ol(1.4)))
    o.append(shine(p, 233.5, 532, 13.5, 200, 250, 0.7))
    o.append(text(p, "OK", 233.5, 533, 14, "@white", sw=2.2, spacing=0.5))
    return svg(W, H, "".join(o), "the reward window: banner, lit velvet for the picture, the title band and the OK button")


# ---------------------------------------------------------------- tutorial bubble
def tutorial():
    W, H = 329, 253
    p = Pen(1.0, mini=False)
    # the body holds the hint text (box 290 x 195 at 22, 5); the pointer leaves
    # it at the lower right and ends at (312, 251); the game mirrors and flips
    # the whole picture to aim the pointer
    body = ("M24,2 H305 Q325,2 325,22 V190 Q325,210 305,210 H300 "
            "L314,250 L262,210 H24 Q4,210 4,190 V22 Q4,2 24,2 Z")
    o = [f'<path d="{body}" fill="@shadow" opacity="0.28" filter="url(#blur3)" transform="translate(1.5 2)"/>']
    o.append('<linearGradient id="paper" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fffdf5"/>'
             '<stop offset="0.5" stop-color="@cream_light"/><stop offset="1" stop-color="#fff1cf"/></linearGradient>')
    o.append(f'<path d="{body}" fill="url(#paper)" stroke="@outline" stroke-width="2.2" stroke-linejoin="round"/>')
    inner = ("M24.5,4.6 H304.5 Q322.4,4.6 322.4,22.5 V189.5 Q322.4,207.4 304.5,207.4 H296.6 "
             "L309.2,243 L263,207.4 H24.5 Q6.6,207.4 6.6,189.5 V22.5 Q6.6,4.6 24.5,4.6 Z")
    o.append(f'<path d="{inner}" fill="none" stroke="@orange_mid" stroke-width="2.6" stroke-linejoin="round" opacity="0.85"/>')
    return svg(W, H, "".join(o), "the tutorial hint bubble: text on light paper, the pointer at the lower right")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--textpath", help="the zelgara-textpath tool")
    args = ap.parse_args()
    tool = args.textpath or shutil.which("zelgara-textpath")
    if not tool:
        for cand in ("build/release/zelgara-textpath", "build/debug/zelgara-textpath"):
            c = os.path.join(os.path.dirname(ASSETS), cand)
            if os.path.exists(c):
                tool = c
                break
    if not tool:
        sys.exit("zelgara-textpath not found: build it or pass --textpath")
    global LETTERS
    LETTERS = Lettering(tool)
    files = {}
    for n in REWARDS:
        files[f"reward{n}.svg"] = picture(n)
        files[f"reward{n}mini.svg"] = mini(n)
    files["rewards_window.svg"] = reward_window()
    files["tutorial.svg"] = tutorial()
    for name, data in files.items():
        with open(os.path.join(IMAGES, name), "w", encoding="utf-8") as fh:
            fh.write(data)
    print(f"wrote {len(files)} files to {IMAGES}")


if __name__ == "__main__":
    main()
