#!/usr/bin/env python3
"""Writes content/scenes/01_mine2.json ... 01_mine10.json from the hand-made first mine.

Every mine is a copy of 01_mine1.json (its town, HUD, windows and settings) with what the table in
mines.py gives it: the field's size, the mine number and level time, the blocks placed beforehand, and
its look. Whatever depends on the field's size is moved from mine 1's own values: the bounds, borders,
surface ground, the camera's bounds, the playground, the surface tiles, the sky, hills and clouds, the
buildings and the miner on the surface row. Run it again after changing mine 1 and every mine follows.

    tools/mines/generate.py            writes the scenes
    tools/mines/generate.py --check    exits with 1 (naming the files) when a scene is out of date
    tools/mines/generate.py --scaled W D OUT
                                       writes the last mine grown to W columns and D block rows to OUT
                                       (the large fields the benchmarks measure)
"""

import argparse
import copy
import dataclasses
import json
import math
import pathlib
import sys

sys.dont_write_bytecode = True  # keep the source tree clean of __pycache__
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from mines import MINES  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCENES = ROOT / "content" / "scenes"

# The generator's shares: 16 % of the generated cells are gold of 1, 2 or 3 units alike.
GOLD_SHARE = 0.16
MEAN_GOLD_UNITS = 2.0

PREFABS = {"D": "Dirt", "S": "Stone", "R": "Rock", "1": "Gold1", "2": "Gold2", "3": "Gold3", "L": "OldLadder"}


class MineError(Exception):
    pass


def find(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
    raise MineError(f"01_mine1.json has no object '{name}'")


def child(parent, name):
    return find(parent.get("children", []), name)


def component(obj, kind):
    for c in obj.get("components", []):
        if c.get("type") == kind:
            return c
    raise MineError(f"object '{obj.get('name')}' has no {kind}")


def num(v):
    """A coordinate as the scene files write it: whole numbers without a decimal part."""
    v = round(v, 4)
    return int(v) if float(v).is_integer() else v


def shift(obj, dx=0.0, dy=0.0):
    p = obj["position"]
    p[0] = num(p[0] + dx)
    p[1] = num(p[1] + dy)


def grow(obj, kind, dw=0.0, dh=0.0):
    size = component(obj, kind)["size"]
    size[0] = num(size[0] + dw)
    size[1] = num(size[1] + dh)


def field_of(mine1):
    """Columns and block rows of mine 1, read from its bounds (the grid adds a surface and a sky row)."""
    size = component(find(mine1["objects"], "GameBounds"), "BoxCollider2D")["size"]
    return int(size[0]), int(size[1]) - 2


def placed_cells(mine):
    """Cell (x, y) -> template letter, later pictures over earlier ones."""
    cells = {}
    top = mine.depth - 1
    if mine.seams is not None:
        for x in range(mine.width):
            for d in range(mine.depth):
                if not any(a <= d <= b for a, b in mine.seams):
                    cells[(x, top - d)] = "R"
    for art in mine.art:
        for r, row in enumerate(art.rows):
            for c, ch in enumerate(row):
                if ch == ".":
                    continue
                if ch not in PREFABS:
                    raise MineError(f"mine {mine.number}: unknown cell '{ch}' in a picture at {art.x},{art.d}")
                x, d = art.x + c, art.d + r
                if not (0 <= x < mine.width and 0 <= d < mine.depth):
                    raise MineError(f"mine {mine.number}: cell {x},{d} of a picture lies outside the field")
                cells[(x, top - d)] = ch
    return cells


def variant(ch, x, y):
    """The template of a placed cell: gold by its units, dirt and stone in a variant that changes from
    cell to cell so that walls do not look stamped."""
    if ch == "R":
        # two cells in five of the country rock are stone
        ch = "S" if (x * 13 + y * 7 + (x * y) % 5) % 5 < 2 else "D"
    base = PREFABS[ch]
    if ch in "DS":
        return f"{base}{1 + (x * 7 + y * 3) % 3}"
    return base


def expected_ticket_units(mine, cells):
    generated = mine.width * mine.depth - len(cells)
    placed = sum(int(ch) for ch in cells.values() if ch.isdigit())
    return (placed + generated * GOLD_SHARE * MEAN_GOLD_UNITS) / 3.0


def level_time(mine, cells):
    if mine.time:
        return mine.time
    if mine.pace <= 0:
        raise MineError(f"mine {mine.number}: neither a time nor a pace")
    return int(10 * math.ceil(expected_ticket_units(mine, cells) / mine.pace / 10))


def tint(renderer, color):
    if color.lower() != "#ffffff":
        renderer["color"] = color


def build(mine1, mine):
    doc = copy.deepcopy(mine1)
    objs = doc["objects"]
    w1, h1 = field_of(mine1)
    dw, dh = mine.width - w1, mine.depth - h1
    surface = mine.depth  # the surface row
    look = mine.look

    # The field and its edges.
    bounds = find(objs, "GameBounds")
    shift(bounds, dw / 2, dh / 2)
    grow(bounds, "BoxCollider2D", dw, dh)
    borders = find(objs, "Borders")
    for side, dx in (("LeftBorder", 0), ("RightBorder", dw)):
        b = child(borders, side)
        shift(b, dx, dh / 2)
        grow(b, "BoxCollider2D", 0, dh)
    for top in ("SkyBorder", "SurfaceGround"):
        b = child(borders, top)
        shift(b, dw / 2, dh)
        grow(b, "BoxCollider2D", dw, 0)

    # The bedrock drawn over the floor row, one tile per column.
    bedrock = find(objs, "Bedrock")
    model = bedrock["children"][0]
    bedrock["children"] = []
    for x in range(mine.width):
        t = copy.deepcopy(model)
        t["name"] = f"Bedrock{x}"
        t["position"][0] = x
        bedrock["children"].append(t)

    # Blocks and old ladders placed beforehand.
    cells = placed_cells(mine)
    blocks, ladders = [], []
    for (x, y), ch in sorted(cells.items(), key=lambda kv: (kv[0][0], -kv[0][1])):
        name = variant(ch, x, y)
        entry = {"prefab": f"Prefabs/{name}", "name": f"Placed{name}_{x}_{y}", "position": [x, y, 0]}
        (ladders if ch == "L" else blocks).append(entry)
    find(objs, "Diggable")["children"] = blocks
    if ladders:
        find(objs, "Ladder")["children"] = ladders

    # Camera, its bounds and the playground.
    camera = find(objs, "Main Camera")
    shift(camera, 0, dh)
    component(camera, "Camera")["backgroundColor"] = look.background
    for name in ("CameraBounds", "Playground"):
        o = find(objs, name)
        shift(o, dw / 2, dh / 2)
        grow(o, "BoxCollider2D", dw, dh)
    shift(find(objs, "Miner"), 0, dh)

    # The town and the sky: everything under "Scenery" stands on or over the surface row.
    scenery = find(objs, "Scenery")
    kids = scenery["children"]
    surface_tile = next(c for c in kids if c["name"] == "Surface0")
    hills = next(c for c in kids if c["name"] == "Hills")
    dressing1 = [c for c in kids if c["name"].startswith("Cactus")]
    if not dressing1:
        raise MineError("01_mine1.json has no cactus under 'Scenery' to model the dressing on")
    out = []
    for c in kids:
        name = c["name"]
        if name.startswith("Surface") and name[7:].isdigit() or c in dressing1 or name == "Hills":
            continue
        c = copy.deepcopy(c)
        if "position" in c:
            shift(c, 0, dh)
        if name == "Sky":
            shift(c, dw / 2, 0)
            sr = component(c, "SpriteRenderer")
            sr["size"][0] = num(sr["size"][0] + dw)
            sr["sprite"] = look.sky
            tint(sr, look.sky_color)
        elif name == "CloudSpawner":
            shift(c, dw, 0)
        elif c.get("tag") == "Cloud":
            tint(component(c, "SpriteRenderer"), look.clouds)
        elif name in ("Bank", "Shop", "Carriage"):
            tint(component(c, "SpriteRenderer"), look.town)
        out.append(c)
        if name == "Sky":
            out.extend(sky_props(c, mine, surface))
            out.extend(hill_tiles(hills, mine, dh))
    # The surface row, one tile per column.
    tiles = []
    for x in range(mine.width):
        t = copy.deepcopy(surface_tile)
        t["name"] = f"Surface{x}"
        t["position"][0] = x
        t["position"][1] = num(surface_tile["position"][1] + dh)
        tint(component(t, "SpriteRenderer"), look.town)
        tiles.append(t)
    first_building = next(i for i, c in enumerate(out) if c["name"] in ("Bank", "Shop", "Carriage"))
    out[first_building:first_building] = tiles
    # The dressing, modelled on mine 1's cactus: on the ground line, behind the buildings.
    model = dressing1[0]
    model_sr = component(model, "SpriteRenderer")
    ground = model["position"][1] - model_sr["size"][1] / 2 + dh
    props = []
    for i, d in enumerate(look.dressing):
        if d.x + d.w / 2 > mine.width + 1.5:
            raise MineError(f"mine {mine.number}: the {d.sprite} at {d.x} stands beyond the field")
        p = copy.deepcopy(model)
        p["name"] = f"Dressing{i + 1}_{d.sprite}"
        p["position"] = [num(d.x), num(ground - d.sink + d.h / 2)]
        sr = component(p, "SpriteRenderer")
        sr["sprite"] = d.sprite
        sr["size"] = [num(d.w), num(d.h)]
        tint(sr, d.color)
        props.append(p)
    last_building = max(i for i, c in enumerate(out) if c["name"] in ("Bank", "Shop", "Carriage"))
    out[last_building + 1:last_building + 1] = props
    scenery["children"] = out

    # The level: its number and time.
    gm = component(find(objs, "GameplayManager"), "GameplayManager")
    gm["nrPoziomu"] = mine.number
    gm["czasPlanszaSek"] = level_time(mine, cells)
    # The card the mine opens with names it.
    component(child(find(objs, "Canvas"), "MineCard"), "MineCard")["mineName"] = mine.name
    return doc


def hill_tiles(hills, mine, dh):
    """The backdrop mesas repeated sideways over the whole width (their edges match)."""
    sr = component(hills, "SpriteRenderer")
    tile_w = sr["size"][0]
    left = hills["position"][0] - tile_w / 2
    need = mine.width + 4  # the camera's bounds reach two cells past each side
    out = []
    for i in range(max(1, math.ceil(need / tile_w))):
        t = copy.deepcopy(hills)
        t["name"] = "Hills" if i == 0 else f"Hills{i + 1}"
        t["position"] = [num(left + tile_w * i + tile_w / 2), num(hills["position"][1] + dh)]
        t_sr = component(t, "SpriteRenderer")
        t_sr["sprite"] = mine.look.hills_sprite
        tint(t_sr, mine.look.hills)
        out.append(t)
    return out


def sky_props(sky, mine, surface):
    """Sun, moon and stars between the sky and the hills. Stars tile the width of the sky."""
    sky_sr = component(sky, "SpriteRenderer")
    sky_left = sky["position"][0] - sky_sr["size"][0] / 2
    out = []
    for p in mine.look.sky_props:
        xs = [p.x]
        if p.sprite == "stars":
            xs = [sky_left + p.w * (i + 0.5) for i in range(math.ceil(sky_sr["size"][0] / p.w))]
        for i, x in enumerate(xs):
            o = {"name": f"{p.sprite.capitalize()}{i + 1 if len(xs) > 1 else ''}", "layer": "Default",
                 "position": [num(x), num(surface + p.dy)],
                 "components": [{"type": "SpriteRenderer", "sprite": p.sprite, "size": [num(p.w), num(p.h)],
                                 "sortingOrder": p.order}]}
            tint(o["components"][0], p.color)
            out.append(o)
    return out


def render(doc):
    return json.dumps(doc, indent=1, ensure_ascii=False)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="only compare with the scenes on disk")
    ap.add_argument("--summary", action="store_true", help="print each mine's size, time and expected ticket")
    ap.add_argument("--scaled", nargs=3, metavar=("WIDTH", "DEPTH", "OUT"),
                    help="write the last mine grown to WIDTH x DEPTH block cells to OUT")
    args = ap.parse_args()
    try:
        mine1 = json.loads((SCENES / "01_mine1.json").read_text(encoding="utf-8"))
        if args.scaled:
            width, depth = int(args.scaled[0]), int(args.scaled[1])
            big = dataclasses.replace(MINES[-1], width=width, depth=depth)
            pathlib.Path(args.scaled[2]).write_text(render(build(mine1, big)), encoding="utf-8")
            return 0
        stale = []
        for mine in MINES:
            text = render(build(mine1, mine))
            path = SCENES / f"01_mine{mine.number}.json"
            if args.summary:
                cells = placed_cells(mine)
                print(f"mine {mine.number:2d} {mine.name:18s} {mine.width}x{mine.depth} "
                      f"time {level_time(mine, cells)} s, expected ticket {expected_ticket_units(mine, cells):.0f} "
                      f"units, placed {len(cells)} cells")
            if args.check:
                if not path.exists() or path.read_text(encoding="utf-8") != text:
                    stale.append(path.relative_to(ROOT))
            else:
                path.write_text(text, encoding="utf-8")
    except (MineError, OSError, ValueError) as e:
        print(f"generate.py: {e}", file=sys.stderr)
        return 2
    if stale:
        for p in stale:
            print(f"generate.py: {p} is out of date; run tools/mines/generate.py", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
