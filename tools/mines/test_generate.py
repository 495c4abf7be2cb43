#!/usr/bin/env python3
"""The mine generator: changes to mine 1 reach every mine, the field's edges follow its size, and a
table that cannot be built is refused with the mine and the cell named."""

import copy
import json
import pathlib
import sys
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean of __pycache__
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import generate  # noqa: E402
from mines import MINES, Art, Mine  # noqa: E402

MINE1 = json.loads((generate.SCENES / "01_mine1.json").read_text(encoding="utf-8"))


def obj(doc, *path):
    objs = doc["objects"]
    o = None
    for name in path:
        o = next(c for c in objs if c["name"] == name)
        objs = o.get("children", [])
    return o


def comp(o, kind):
    return next(c for c in o["components"] if c["type"] == kind)


class CarriesMineOneOver(unittest.TestCase):
    def test_a_new_hud_object_a_moved_building_and_new_scenery_reach_every_mine(self):
        base = copy.deepcopy(MINE1)
        obj(base, "Canvas")["children"].append({"name": "NewBadge", "components": []})
        obj(base, "Scenery", "Bank")["position"][0] += 1
        obj(base, "Scenery")["children"].append({"name": "Well", "position": [12, 16.5], "components": []})
        comp(obj(base, "GameplayManager"), "AudioSource")["volume"] = 0.5
        bank_y = obj(base, "Scenery", "Bank")["position"][1]
        for mine in MINES:
            with self.subTest(mine=mine.number):
                doc = generate.build(base, mine)
                dh = mine.depth - 16
                self.assertEqual(obj(doc, "Canvas")["children"][-1]["name"], "NewBadge")
                self.assertEqual(obj(doc, "Scenery", "Bank")["position"], [4, bank_y + dh])
                self.assertEqual(obj(doc, "Scenery", "Well")["position"], [12, 16.5 + dh])
                self.assertEqual(comp(obj(doc, "GameplayManager"), "AudioSource")["volume"], 0.5)

    def test_the_field_edges_follow_the_size(self):
        cases = [(m.number, m.width, m.depth) for m in MINES]
        for number, w, h in cases:
            with self.subTest(mine=number):
                doc = generate.build(MINE1, next(m for m in MINES if m.number == number))
                bounds = obj(doc, "GameBounds")
                self.assertEqual(comp(bounds, "BoxCollider2D")["size"], [w, h + 2])
                # cell (0, 0) centred on the origin: the lower-left corner at (-0.5, -0.5)
                self.assertEqual(bounds["position"][0] - w / 2, -0.5)
                self.assertEqual(bounds["position"][1] - (h + 2) / 2, -0.5)
                self.assertEqual(obj(doc, "Borders", "RightBorder")["position"][0], w)
                self.assertEqual(obj(doc, "Borders", "SurfaceGround")["position"][1], h)
                self.assertEqual(obj(doc, "Borders", "SkyBorder")["position"][1], h + 1)
                self.assertEqual(obj(doc, "Miner")["position"][1], h)
                tiles = [c for c in obj(doc, "Scenery")["children"] if c["name"].startswith("Surface")]
                self.assertEqual(sorted(t["position"][0] for t in tiles), list(range(w)))
                hills = [c for c in obj(doc, "Scenery")["children"] if c["name"].startswith("Hills")]
                sr = [comp(c, "SpriteRenderer")["size"][0] for c in hills]
                right = max(c["position"][0] for c in hills) + sr[0] / 2
                self.assertGreaterEqual(right, w + 1.5, "the hills reach past the right edge")
                gm = comp(obj(doc, "GameplayManager"), "GameplayManager")
                self.assertEqual(gm["nrPoziomu"], number)

    def test_the_written_text_is_the_scene_format(self):
        text = generate.render(generate.build(MINE1, MINES[0]))
        self.assertFalse(text.endswith("\n"))
        self.assertEqual(text, json.dumps(json.loads(text), indent=1, ensure_ascii=False))


class RefusesABadTable(unittest.TestCase):
    def test_bad_tables_name_the_mine(self):
        cases = [
            ("a picture past the right edge", Mine(11, "x", 30, 10, MINES[0].look, [Art(29, 0, ["SS"])], time=60),
             "outside the field"),
            ("a picture under the floor", Mine(11, "x", 30, 10, MINES[0].look, [Art(0, 9, ["S", "S"])], time=60),
             "outside the field"),
            ("an unknown cell", Mine(11, "x", 30, 10, MINES[0].look, [Art(0, 0, ["X"])], time=60), "unknown cell"),
            ("no time and no pace", Mine(11, "x", 30, 10, MINES[0].look, []), "neither a time nor a pace"),
        ]
        for what, mine, message in cases:
            with self.subTest(what):
                with self.assertRaises(generate.MineError) as e:
                    generate.build(MINE1, mine)
                self.assertIn("mine 11", str(e.exception))
                self.assertIn(message, str(e.exception))


if __name__ == "__main__":
    unittest.main()
