#!/usr/bin/env python3
"""Draws the game's picture sprites into assets/sprites/ as PNG files.

Rank0.png to Rank7.png are the rank insignia: the hero's rank shown at the rank area and in the rank-up
banner, and the badge above each allied soldier, which shows his barracks' rank. Rank 0 is a plain
badge, ranks 1 to 3 add chevrons, 4 to 6 a star over 0 to 2 chevrons, and 7 is a laurel crown.
SpearIcon.png and SwordIcon.png are the pictures on the weapon forges' crates and on the ground of
the spear and sword barracks sites; ChariotIcon.png, ExchangeIcon.png and ForgeIcon.png mark the
chariot barracks, shield exchange and forge sites.
SoundOn.png and SoundOff.png are the HUD's mute button: a speaker with its sound waves, or crossed out.

The shapes are polygons filled with 4 x 4 supersampling, so the script needs nothing beyond Python.
Run it from the repository root after changing a shape; the PNG files are what the game loads.
"""
import math
import os
import struct
import zlib

SIZE = 96
SAMPLES = 4

GOLD = (242, 209, 75, 255)
BRONZE = (200, 150, 62, 255)
DARK_RED = (122, 31, 26, 255)
STEEL = (200, 208, 216, 255)
WOOD = (139, 90, 43, 255)
OUTLINE = (40, 24, 16, 255)
IVORY = (248, 242, 228, 255)
IRON = (58, 58, 64, 255)
STONE = (226, 216, 196, 255)
ENEMY = (45, 42, 50, 255)
OWN_RIM = (179, 38, 30, 255)


def write_png(path, pixels):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def inside(poly, x, y):
    hit = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def disc(cx, cy, r, n=48):
    return [(cx + r * math.cos(2 * math.pi * k / n), cy + r * math.sin(2 * math.pi * k / n)) for k in range(n)]


def chevron(cy, width=0.62, depth=0.16, thickness=0.1):
    """An upward chevron centred at height cy, in unit coordinates (y up, -1 to 1)."""
    w = width / 2
    return [(-w, cy - depth), (0, cy + depth), (w, cy - depth), (w, cy - depth - thickness),
            (0, cy + depth - thickness * 1.3), (-w, cy - depth - thickness)]


def star(cx, cy, r_out, r_in):
    pts = []
    for k in range(10):
        r = r_out if k % 2 == 0 else r_in
        a = math.pi / 2 + k * math.pi / 5
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rotated(poly, degrees, cx=0.0, cy=0.0):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in poly]


def render(layers):
    """layers: (colour, polygon) pairs in unit coordinates, later ones on top."""
    pixels = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = ((px + (sx + 0.5) / SAMPLES) / SIZE) * 2 - 1
                    y = 1 - ((py + (sy + 0.5) / SAMPLES) / SIZE) * 2
                    colour = None
                    for c, poly in layers:
                        if inside(poly, x, y):
                            colour = c
                    if colour:
                        a = colour[3] / 255
                        for k in range(3):
                            acc[k] += colour[k] * a
                        acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            rgb = [int(round(acc[k] / acc[3])) if acc[3] else 0 for k in range(3)]
            row.append((*rgb, int(round(alpha * 255))))
        pixels.append(row)
    return pixels


def badge(rank):
    layers = [(OUTLINE, disc(0, 0, 0.96)), (BRONZE, disc(0, 0, 0.9)), (DARK_RED, disc(0, 0, 0.78))]
    if rank == 7:
        # Laurel crown: two branches of leaves rising round the sides, a star between them.
        for k in range(6):
            a = math.radians(250 - k * 22)
            for side in (-1, 1):
                cx, cy = side * 0.56 * math.cos(a), 0.56 * math.sin(a)
                leaf = rotated([(-0.06, -0.13), (0.06, -0.13), (0.06, 0.13), (-0.06, 0.13)], side * (250 - k * 22 - 180))
                layers.append((GOLD, [(cx + x, cy + y) for x, y in leaf]))
        layers.append((GOLD, star(0, 0.02, 0.36, 0.15)))
        return layers
    stars = 1 if rank >= 4 else 0
    chevrons = rank - 3 if rank >= 4 else rank
    if stars:
        layers.append((GOLD, star(0, 0.3 if chevrons else 0.02, 0.3, 0.12)))
    top = -0.02 if stars else 0.3
    for k in range(chevrons):
        layers.append((GOLD, chevron(top - k * 0.25)))
    return layers


def spear_icon():
    shaft = [(-0.05, -0.85), (0.05, -0.85), (0.05, 0.45), (-0.05, 0.45)]
    tip = [(-0.17, 0.42), (0.17, 0.42), (0, 0.9)]
    butt = [(-0.08, -0.9), (0.08, -0.9), (0.08, -0.78), (-0.08, -0.78)]
    return [(OUTLINE, disc(0, 0, 0.98)), (BRONZE, disc(0, 0, 0.92)),
            (WOOD, rotated(shaft, -40)), (STEEL, rotated(tip, -40)), (STEEL, rotated(butt, -40))]


def sword_icon():
    blade = [(-0.08, -0.25), (0.08, -0.25), (0.08, 0.7), (0, 0.85), (-0.08, 0.7)]
    guard = [(-0.3, -0.33), (0.3, -0.33), (0.3, -0.23), (-0.3, -0.23)]
    grip = [(-0.05, -0.7), (0.05, -0.7), (0.05, -0.33), (-0.05, -0.33)]
    pommel = disc(0, -0.74, 0.09, 16)
    return [(OUTLINE, disc(0, 0, 0.98)), (BRONZE, disc(0, 0, 0.92)),
            (STEEL, rotated(blade, -40)), (GOLD, rotated(guard, -40)), (WOOD, rotated(grip, -40)), (GOLD, rotated(pommel, -40))]


def arc(cx, cy, r_in, r_out, half_angle, n=24):
    """A band of a ring round (cx, cy), opening to the right, from -half_angle to +half_angle degrees."""
    a = math.radians(half_angle)
    angles = [-a + 2 * a * k / n for k in range(n + 1)]
    return [(cx + r_out * math.cos(t), cy + r_out * math.sin(t)) for t in angles] + \
           [(cx + r_in * math.cos(t), cy + r_in * math.sin(t)) for t in reversed(angles)]


def speaker():
    return [(IVORY, [(-0.62, -0.2), (-0.36, -0.2), (-0.36, 0.2), (-0.62, 0.2)]),
            (IVORY, [(-0.4, -0.2), (0.0, -0.55), (0.0, 0.55), (-0.4, 0.2)])]


def sound_on():
    return speaker() + [(IVORY, arc(0.02, 0, 0.22, 0.33, 45)), (IVORY, arc(0.02, 0, 0.46, 0.57, 50))]


def sound_off():
    bar = [(-0.32, -0.055), (0.32, -0.055), (0.32, 0.055), (-0.32, 0.055)]
    return speaker() + [(IVORY, [(x + 0.42, y) for x, y in rotated(bar, 45)]),
                        (IVORY, [(x + 0.42, y) for x, y in rotated(bar, -45)])]
def chariot_icon():
    """A chariot wheel: rim, six spokes and the hub."""
    layers = [(OUTLINE, disc(0, 0, 0.98)), (BRONZE, disc(0, 0, 0.92)), (OUTLINE, disc(0, 0, 0.8)), (WOOD, disc(0, 0, 0.75)),
              (BRONZE, disc(0, 0, 0.6))]
    spoke = [(-0.06, -0.62), (0.06, -0.62), (0.06, 0.62), (-0.06, 0.62)]
    for k in range(3):
        layers.append((WOOD, rotated(spoke, k * 60)))
    layers += [(OUTLINE, disc(0, 0, 0.2, 24)), (WOOD, disc(0, 0, 0.15, 24))]
    return layers


def exchange_icon():
    """An own shield, an arrow, and the enemy shield it becomes."""
    arrow = [(-0.4, -0.5), (0.2, -0.5), (0.2, -0.62), (0.45, -0.42), (0.2, -0.22), (0.2, -0.34), (-0.4, -0.34)]
    return [(OUTLINE, disc(0, 0, 0.98)), (STONE, disc(0, 0, 0.92)),
            (OWN_RIM, disc(-0.38, 0.18, 0.34)), (BRONZE, disc(-0.38, 0.18, 0.27)), (OWN_RIM, disc(-0.38, 0.18, 0.08, 16)),
            (STEEL, disc(0.38, 0.18, 0.34)), (ENEMY, disc(0.38, 0.18, 0.27)), (STEEL, disc(0.38, 0.18, 0.08, 16)),
            (OUTLINE, arrow)]


def forge_icon():
    """An anvil with a spark over it."""
    anvil = [(-0.78, 0.22), (-0.4, 0.32), (0.52, 0.32), (0.52, 0.1), (0.16, 0.04), (0.16, -0.22), (0.42, -0.48), (-0.42, -0.48),
             (-0.16, -0.22), (-0.16, 0.04), (-0.44, 0.1)]
    return [(OUTLINE, disc(0, 0, 0.98)), (BRONZE, disc(0, 0, 0.92)), (IRON, anvil), (GOLD, star(0.18, 0.6, 0.2, 0.08))]


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites")
    os.makedirs(root, exist_ok=True)
    sprites = {f"Rank{r}": badge(r) for r in range(8)}
    sprites["SpearIcon"] = spear_icon()
    sprites["SwordIcon"] = sword_icon()
    sprites["SoundOn"] = sound_on()
    sprites["SoundOff"] = sound_off()
    sprites["ChariotIcon"] = chariot_icon()
    sprites["ExchangeIcon"] = exchange_icon()
    sprites["ForgeIcon"] = forge_icon()
    for name, layers in sprites.items():
        write_png(os.path.join(root, name + ".png"), render(layers))


if __name__ == "__main__":
    main()
