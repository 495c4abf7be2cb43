"""The table of the mines: what makes mines 2 to 10 differ from the hand-made first mine.

Each mine names its field (columns x block rows), its number, its level time (or the pace of gold per
second that sets it), its look (sky, tints, sun or moon, the dressing along the surface) and the blocks
placed beforehand. The generator (generate.py) does the rest: it copies mine 1 and moves everything that
depends on the field's size.

Placed blocks are drawn as small pictures, one string per row, top row first, at (column, depth), depth
0 being the top block row just under the surface:

    D  dirt            1 2 3  gold of that many units     S  stone
    R  country rock: dirt or stone (no gold), varied from cell to cell
    L  an old ladder (template OldLadder: the cell stays open, for the shafts and caves of an
       abandoned working; a Block of no gold on the Ladder layer, which the miner never digs)
    .  left to the generator
"""

from dataclasses import dataclass, field


@dataclass
class Art:
    """A picture of placed cells with its top-left cell at column x, depth d."""

    x: int
    d: int
    rows: list


@dataclass
class Dressing:
    """A prop standing on the surface (its bottom on the ground line) at column x."""

    sprite: str
    x: float
    w: float
    h: float
    color: str = "#ffffff"
    sink: float = 0.0  # how far it stands into the ground strip


@dataclass
class SkyProp:
    """Something hung in the sky (sun, moon, stars), at height dy over the surface row."""

    sprite: str
    x: float
    dy: float
    w: float
    h: float
    order: int = -95
    color: str = "#ffffff"


@dataclass
class Look:
    sky: str = "sky"
    sky_color: str = "#ffffff"
    hills_sprite: str = "hills"  # hills_pale takes a tint's hue whole
    hills: str = "#ffffff"
    clouds: str = "#ffffff"
    town: str = "#ffffff"  # buildings and surface
    background: str = "#3f2718"  # behind dug-out cells
    sky_props: list = field(default_factory=list)
    dressing: list = field(default_factory=list)


@dataclass
class Mine:
    number: int
    name: str
    width: int
    depth: int  # block rows; the grid adds the surface and the sky row
    look: Look
    art: list
    time: int = 0  # level time in seconds; 0: from `pace`
    pace: float = 0.0  # units of the expected ticket to earn per second of level time
    # Depth ranges (first, last) that the generator fills: the gold-bearing seams. Every other cell is
    # country rock (placed dirt and stone, no gold) under the pictures. None: the generator fills all.
    seams: list = None


def stripe(x0, x1, ch="S", gaps=()):
    """One row of `ch` from column x0 to x1 with gaps of dirt, the cheap ways through."""
    return "".join("D" if x in gaps else ch for x in range(x0, x1 + 1))


def column(ch, n):
    return [ch] * n


def cave(w, h, ore="3", wall="S", left_ore=False, right_ore=True, roof=True):
    """An open chamber of w x h old ladders inside a stone shell, ore on its sides."""
    rows = []
    if roof:
        rows.append(wall * (w + 2))
    for _ in range(h):
        left = ore if left_ore else wall
        right = ore if right_ore else wall
        rows.append(left + "L" * w + right)
    rows.append(wall * (w + 2))
    return rows


# Looks --------------------------------------------------------------------------------------------

DAWN = Look(
    sky="sky_dawn", hills="#e6c2c8", clouds="#ffd9df", town="#ffe9e4", background="#3a2419",
    sky_props=[SkyProp("sun", 14.0, 1.6, 2.6, 2.6)],
    dressing=[Dressing("rock", 5.9, 1.0, 0.62), Dressing("cactus", 12.6, 0.7, 1.4),
              Dressing("rock", 14.3, 0.7, 0.45), Dressing("cactus", 20.8, 0.6, 1.2)])

NOON = Look(
    sky="sky_noon", hills="#ffe7c9", clouds="#ffffff", background="#452a18",
    sky_props=[SkyProp("sun", 6.0, 4.6, 2.2, 2.2)],
    dressing=[Dressing("skull", 5.8, 0.9, 0.45), Dressing("cactus", 12.4, 0.8, 1.6),
              Dressing("tumbleweed", 14.2, 0.8, 0.8, sink=0.05), Dressing("cactus", 21.2, 0.7, 1.4),
              Dressing("rock", 22.9, 0.9, 0.55)])

STORM = Look(
    sky="sky_storm", hills_sprite="hills_pale", hills="#9a9ca8", clouds="#8d8a92", town="#d7d2d0", background="#342219",
    dressing=[Dressing("dead_tree", 6.0, 1.5, 2.0), Dressing("fence", 12.9, 2.0, 1.0),
              Dressing("tumbleweed", 14.6, 0.7, 0.7, sink=0.05), Dressing("dead_tree", 22.2, 1.35, 1.8),
              Dressing("rock", 24.3, 1.0, 0.62, "#c8c4c4")])

DUSK = Look(
    sky="sky_dusk", hills="#b07a8c", clouds="#f0a59a", town="#f4cfc0", background="#321d16",
    sky_props=[SkyProp("sun", 12.8, 0.9, 3.0, 3.0)],
    dressing=[Dressing("cactus", 5.6, 0.7, 1.4, "#7c5a6a"), Dressing("cactus", 12.5, 0.9, 1.8, "#7c5a6a"),
              Dressing("rock", 14.2, 1.0, 0.62, "#b88a90"), Dressing("cactus", 21.0, 0.6, 1.2, "#7c5a6a"),
              Dressing("skull", 25.0, 0.9, 0.45, "#e0b8b0")])

NIGHT = Look(
    sky="sky_night", hills_sprite="hills_pale", hills="#46527a", clouds="#59627f", town="#8e9cc8", background="#1f1712",
    sky_props=[SkyProp("stars", 0.0, 3.4, 8.0, 4.0, order=-99), SkyProp("moon", 13.6, 3.8, 1.6, 1.6)],
    dressing=[Dressing("lantern", 5.8, 0.5, 1.25), Dressing("cactus", 12.6, 0.8, 1.6, "#5d6d8e"),
              Dressing("rock", 14.4, 0.9, 0.55, "#7d88a8"), Dressing("cactus", 21.4, 0.6, 1.2, "#5d6d8e"),
              Dressing("fence", 24.0, 2.0, 1.0, "#8a94b8")])

RED_CANYON = Look(
    sky="sky_noon", sky_color="#ffd8c0", hills="#c8482c", clouds="#fff2e8", town="#fff0e0",
    background="#4a2414",
    sky_props=[SkyProp("sun", 20.0, 4.4, 2.0, 2.0)],
    dressing=[Dressing("rock", 5.8, 1.1, 0.7, "#e39a78"), Dressing("skull", 12.2, 0.9, 0.45),
              Dressing("cactus", 13.9, 0.9, 1.8), Dressing("rock", 20.6, 0.8, 0.5, "#e39a78"),
              Dressing("cactus", 23.4, 0.6, 1.2), Dressing("dead_tree", 28.0, 1.4, 1.9)])

SANDSTORM = Look(
    sky="sky_storm", sky_color="#f0cf96", hills="#c99a64", clouds="#e8c690", town="#f2dcb8",
    background="#3d2616",
    sky_props=[SkyProp("sun", 12.0, 3.6, 1.8, 1.8, color="#fff0c8")],
    dressing=[Dressing("tumbleweed", 5.7, 0.8, 0.8, sink=0.05), Dressing("dead_tree", 12.8, 1.5, 2.0, "#e0c8a0"),
              Dressing("fence", 14.0, 2.0, 1.0, "#e8d0a8"), Dressing("tumbleweed", 21.5, 0.6, 0.6, sink=0.05),
              Dressing("skull", 24.2, 0.9, 0.45), Dressing("rock", 30.5, 1.0, 0.62, "#d8b080")])

VIOLET_DUSK = Look(
    sky="sky_dusk", sky_color="#d8c0e8", hills_sprite="hills_pale", hills="#7a5488", clouds="#c88aa8", town="#d8b8d0",
    background="#2a1814",
    sky_props=[SkyProp("moon", 20.5, 4.2, 1.2, 1.2, color="#ffe8d8")],
    dressing=[Dressing("cactus", 5.8, 0.7, 1.5, "#5a3a5e"), Dressing("lantern", 7.05, 0.46, 1.15),
              Dressing("dead_tree", 13.2, 1.5, 2.0, "#4a3050"), Dressing("cactus", 21.2, 0.6, 1.3, "#5a3a5e"),
              Dressing("rock", 26.0, 1.0, 0.62, "#8a6a90"), Dressing("cactus", 33.0, 0.9, 1.8, "#5a3a5e")])

MIDNIGHT = Look(
    sky="sky_night", sky_color="#9aa6d0", hills_sprite="hills_pale", hills="#2a3456", clouds="#3a4260", town="#6a78a8",
    background="#171110",
    sky_props=[SkyProp("stars", 0.0, 3.4, 8.0, 4.0, order=-99), SkyProp("moon", 7.0, 4.4, 2.2, 2.2)],
    dressing=[Dressing("lantern", 5.8, 0.5, 1.25), Dressing("lantern", 11.3, 0.5, 1.25),
              Dressing("dead_tree", 13.3, 1.6, 2.1, "#3c4668"), Dressing("skull", 14.8, 0.9, 0.45, "#9aa6c8"),
              Dressing("lantern", 20.8, 0.5, 1.25), Dressing("cactus", 24.0, 0.8, 1.6, "#3c4c70"),
              Dressing("fence", 30.0, 2.0, 1.0, "#6a76a0"), Dressing("rock", 37.0, 1.0, 0.62, "#6a76a0")])


# The mines ----------------------------------------------------------------------------------------
# Columns 0..2 under the bank stay friendly: dirt at (2, 0) for the first dig, beside and below the
# miner's start. Veins of 3-unit gold grow deeper and richer; stone bands and walls force routes
# through their gaps; old workings (ladders) are the caves and the fast ways down.

MINES = [
    # Mine 2: the first mine's size and town at dawn, tighter in time and short: one shallow seam over
    # country rock; gold in sight, a stone where mine 1 gives gold.
    Mine(2, "Dawn Creek", 22, 16, DAWN, time=240, seams=[(0, 2)], art=[
        Art(2, 0, ["D"]),
        Art(5, 0, ["S"]),
        Art(8, 2, ["1"]),
        Art(20, 1, ["2"]),
    ]),
    # Mine 3: a little wider and deeper at noon; a shallow seam, and an old shaft by the shop down to a
    # small cave with gold on both sides: the first taste of the old workings.
    Mine(3, "High Noon Gulch", 24, 18, NOON, time=370, seams=[(0, 2)], art=[
        Art(2, 0, ["D"]),
        Art(4, 0, ["3"]),
        Art(6, 0, column("L", 5)),
        Art(5, 5, cave(4, 2, ore="2", left_ore=True, roof=False)),
    ]),
    # Mine 4: under a grey sky a stone band at depth 4 lets the miner through three gaps only; a seam
    # and a vein below it.
    Mine(4, "Ashen Flats", 26, 20, STORM, time=240, seams=[(0, 2)], art=[
        Art(2, 0, ["D"]),
        Art(0, 4, [stripe(0, 25, gaps=(4, 13, 22))]),
        Art(8, 6, ["333"]),
    ]),
    # Mine 5: dusk; a stone wall splits the field down its middle, two bands cross it, an old shaft
    # on the far side reaches a cave at depth 10.
    Mine(5, "Rosewater Ridge", 28, 22, DUSK, time=340, seams=[(0, 2)], art=[
        Art(2, 0, ["D"]),
        Art(14, 0, column("S", 12)),
        Art(0, 5, [stripe(0, 27, gaps=(3, 10, 20))]),
        Art(0, 12, [stripe(0, 27, gaps=(7, 18, 25))]),
        Art(24, 0, column("L", 10)),
        Art(19, 10, cave(5, 2, left_ore=True)),
        Art(5, 8, ["3333", "SSSS"]),
    ]),
    # Mine 6: night, the lamp's mine: deep veins in stone pockets spread wide under the fog.
    Mine(6, "Lantern Hollow", 30, 24, NIGHT, time=410, seams=[(0, 3)], art=[
        Art(2, 0, ["D"]),
        Art(0, 6, [stripe(0, 29, gaps=(2, 15, 27))]),
        Art(0, 14, [stripe(0, 29, gaps=(9, 22))]),
        Art(21, 0, column("L", 6)),
        Art(4, 9, ["SSSSS", "S333S", "SSSSS"]),
        Art(18, 8, cave(6, 2)),
    ]),
    # Mine 7: a red canyon at noon; walls and bands make a maze of stone, the shaft stops short of
    # the richest cave.
    Mine(7, "Red Mesa", 32, 26, RED_CANYON, time=510, seams=[(0, 3)], art=[
        Art(2, 0, ["D"]),
        Art(10, 0, column("S", 14)),
        Art(22, 4, column("S", 18)),
        Art(0, 6, [stripe(0, 31, gaps=(4, 16, 28))]),
        Art(0, 13, [stripe(0, 31, gaps=(6, 19, 26))]),
        Art(0, 20, [stripe(0, 31, gaps=(2, 14, 30))]),
        Art(27, 0, column("L", 7)),
        Art(12, 8, ["SSSSSS", "S3333S", "SSSSSS"]),
        Art(23, 15, cave(6, 2)),
        Art(3, 22, ["S333S", "SSSSS"]),
    ]),
    # Mine 8: a sandstorm; wide stone floors with few gaps, rich pockets sealed in stone.
    Mine(8, "Dust Devil Draw", 34, 28, SANDSTORM, time=540, seams=[(0, 3)], art=[
        Art(2, 0, ["D"]),
        Art(0, 6, [stripe(0, 33, gaps=(11, 30))]),
        Art(0, 13, [stripe(0, 33, gaps=(3, 24))]),
        Art(0, 20, [stripe(0, 33, gaps=(16,))]),
        Art(17, 0, column("S", 6)),
        Art(30, 0, column("L", 6)),
        Art(4, 8, ["SSSSSSS", "S33333S", "SSSSSSS"]),
        Art(24, 14, cave(7, 2)),
        Art(6, 22, ["SSSSSSSS", "S333333S", "SSSSSSSS"]),
    ]),
    # Mine 9: violet dusk; two walls and three bands, two caves, and a long way down.
    Mine(9, "Widow's Reach", 36, 32, VIOLET_DUSK, time=600, seams=[(0, 3)], art=[
        Art(2, 0, ["D"]),
        Art(12, 3, column("S", 18)),
        Art(24, 0, column("S", 16)),
        Art(0, 7, [stripe(0, 35, gaps=(5, 20, 31))]),
        Art(0, 15, [stripe(0, 35, gaps=(8, 28))]),
        Art(0, 23, [stripe(0, 35, gaps=(2, 18, 33))]),
        Art(32, 0, column("L", 7)),
        Art(14, 10, ["SSSSSSS", "S33333S", "SSSSSSS"]),
        Art(25, 17, cave(7, 2)),
        Art(4, 25, cave(6, 2)),
        Art(20, 28, ["S333333S", "SSSSSSSS"]),
    ]),
    # Mine 10: midnight, the deepest field (40 x 40): stone floors every eight rows, walls between
    # them, two caves and the richest veins at the bottom.
    Mine(10, "Devil's Deep", 40, 40, MIDNIGHT, time=660, seams=[(0, 3), (12, 12)], art=[
        Art(2, 0, ["D"]),
        Art(14, 0, column("S", 23)),
        Art(29, 8, column("S", 28)),
        Art(0, 7, [stripe(0, 39, gaps=(6, 22, 38))]),
        Art(0, 15, [stripe(0, 39, gaps=(3, 26))]),
        Art(0, 23, [stripe(0, 39, gaps=(10, 33))]),
        Art(0, 31, [stripe(0, 39, gaps=(18, 38))]),
        Art(37, 0, column("L", 7)),
        Art(17, 10, ["SSSSSSS", "S33333S", "SSSSSSS"]),
        Art(31, 17, cave(7, 2)),
        Art(3, 26, cave(7, 2)),
        Art(16, 34, ["S33333S", "SSSSSSS"]),
    ]),
]
