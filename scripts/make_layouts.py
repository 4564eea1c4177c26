#!/usr/bin/env python3
"""Writes the game's balance: the twenty enemy layouts, assets/Levels/EnemyLevel1.json to
EnemyLevel20.json, and the prices of the build sites in the level scene, assets/scenes/level.json.

Each layout is one object whose children are enemy soldiers (templates/EnemySoldier), placed in rows in
the local space of the level's enemy post: row 0 faces the player, later rows stand behind it. The
number of soldiers, their helmet grades, their speed and their attack period grow with the level;
sword soldiers hold the front, spear throwers the back rows. Each soldier's SpartanEnemyHandler gets
its kind (SpartanType: 0 sword, 1 spear), helmet grade, speed and attack period; the helmet grade also
colours the helmet and the crest.

The soldiers are direct children of the layout, so the layout's origin, the middle of the front row,
is the point the catapult and the rain of arrows aim at (they aim at a soldier's parent).

The prices: a level's pile holds ten own shields, and the soldiers who fall in its battle leave theirs.
Built sites are gone at the level's end, so the pile has to pay for what a level builds before its
battle: the first barracks (six), the spear forge it opens from level 8 (two) and the shield exchange
it opens from level 5 (two) together take the pile's ten. On the first levels the four left over go
into the barracks' upgrade pad, which keeps them. Each barracks a later level opens costs more, for
the fallen's shields and a player who saves.

Run it after changing a table; the JSON files are what the game loads.
"""
import json
import math
import os

LEVELS = 20
# Helmet grades 0 to 7 show in the helmet's and the crest's colours.
HELMET = ["#7a5230", "#c8963e", "#8f969c", "#c9d1d8", "#5b7fa8", "#2b2b2b", "#e3b83b", "#c0392b"]
CREST = ["#5a3a20", "#7a1f1a", "#4a4f55", "#2f6fb0", "#1f3a5a", "#7a1f7a", "#f2f2f2", "#f2d14b"]
SWORD, SPEAR = 0, 1
X_SPACING, Z_SPACING = 2.8, 2.2
# Own shields each build site asks, by the site's object name in the level scene.
SITE_PRICES = {
    "SpearBarracksSite1": 6,
    "SwordBarracksSite1": 12,
    "SpearBarracksSite2": 14,
    "SwordBarracksSite2": 16,
    "ChariotBarracksSite1": 20,
    "ChariotBarracksSite2": 24,
    "ShieldExchangeSite": 2,
    "SpearWeaponSite": 2,
    "SwordWeaponSite": 2,
}
SITE_KINDS = ("StructureHandler", "ShieldExchangeHandler", "WeaponGeneratorHandler")


def soldiers(level):
    """(kind, helmet grade, speed, attack period, x, z) for every soldier of a level, front row first."""
    # The first levels teach the game with a handful of soldiers; from there the post grows by about
    # four soldiers every three levels, a little less towards the end, where every soldier wears the
    # best helmets.
    count = round(3 + 1.4 * level - 0.012 * level * level)
    columns = min(8, 4 + level // 2)
    rows = math.ceil(count / columns)
    spear_rows = max(1, round(rows * min(0.5, 0.15 + level * 0.02))) if level > 1 else 0
    base_grade = round((level - 1) * 7 / (LEVELS - 1))
    speed = round(1.0 + 0.02 * (level - 1), 2)
    period = round(2.0 - 0.03 * (level - 1), 2)
    out = []
    for i in range(count):
        row, col = divmod(i, columns)
        in_row = min(columns, count - row * columns)
        # Spread wide enough that the catapult's blast (5 units round the front row's middle) takes a
        # part of the post, not the whole of it, and the army still has a fight.
        x = (col - (in_row - 1) / 2) * X_SPACING
        z = row * Z_SPACING
        kind = SPEAR if row >= rows - spear_rows else SWORD
        grade = min(7, base_grade + (1 if row == rows - 1 and rows > 1 else 0))
        out.append((kind, grade, speed, period, round(x, 2), z))
    return out


def soldier(index, kind, grade, speed, period, x, z):
    name = ("Spearman" if kind == SPEAR else "Swordsman") + str(index)
    return {
        "template": "templates/EnemySoldier",
        "name": name,
        "position": [x, 0, z],
        "components": {"SpartanEnemyHandler": {"spartanType": kind, "helmetIndex": grade, "moveSpeed": speed,
                                               "throwTime": period}},
        "overrides": {
            "Model/Helmet": {"components": {"MeshRenderer": {"materials": [HELMET[grade]]}}},
            "Model/Crest": {"components": {"MeshRenderer": {"materials": [CREST[grade]]}}},
            "Spear": {"active": kind == SPEAR},
            "Sword": {"active": kind == SWORD},
        },
    }


def set_prices(scene_file):
    with open(scene_file) as f:
        scene = json.load(f)
    priced = set()
    for obj in scene["objects"]:
        for kind in SITE_KINDS:
            handler = obj.get("components", {}).get(kind)
            if handler is not None and obj["name"] in SITE_PRICES:
                handler["cost"] = SITE_PRICES[obj["name"]]
                # The label shows the price from the first frame, before the site's start-up writes it.
                label = obj.setdefault("overrides", {}).setdefault("PriceLabel/Price", {}).setdefault("components", {})
                label.setdefault("Text", {})["text"] = str(SITE_PRICES[obj["name"]])
                priced.add(obj["name"])
    missing = set(SITE_PRICES) - priced
    if missing:
        raise SystemExit(f"{scene_file}: no build site named {', '.join(sorted(missing))}")
    with open(scene_file, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


def main():
    assets = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    set_prices(os.path.join(assets, "scenes", "level.json"))
    root = os.path.join(assets, "Levels")
    os.makedirs(root, exist_ok=True)
    for level in range(1, LEVELS + 1):
        layout = {"name": f"EnemyLevel{level}",
                  "children": [soldier(i + 1, *s) for i, s in enumerate(soldiers(level))]}
        with open(os.path.join(root, f"EnemyLevel{level}.json"), "w") as f:
            json.dump(layout, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
