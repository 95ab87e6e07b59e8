#!/usr/bin/env python3
"""Builds the level scenes from the short level descriptions.

Reads content/levels/level_NN.json (see content/levels/README.md for the format) and writes
content/scenes/level_NN.json and content/scenes.json. The output depends only on the
descriptions and this file: every level draws from its own random.Random(seed), floats are
written with at most three decimals, and dictionaries whose order does not matter are sorted.

    levelgen.py [--content DIR] [--check] [--plan FILE] [--navbake PROGRAM]

--check regenerates in memory and exits 1 listing the files that differ from what is on disk.
--plan writes the resolved layout (places, trash spots, ground, roads) as JSON instead of the
scenes (with --check: besides checking them), for the tests that hold the scenes against what
the descriptions planned.
Each scene's navigation mesh (scenes/level_NN.navmesh) is baked by the native tools/navbake
program (see navbake.py), which is built here unless --navbake names it.
"""

import argparse
import json
import math
import os
import random
import re
import sys

sys.dont_write_bytecode = True  # keep the source folder clean
import chests  # noqa: E402
import clawtruck  # noqa: E402
import effects  # noqa: E402
import kit  # noqa: E402
import looks  # noqa: E402
import navbake  # noqa: E402
import scenery  # noqa: E402
import settings_ui  # noqa: E402
import styles  # noqa: E402
import townsfolk  # noqa: E402
import worldmap  # noqa: E402
import tutorial  # noqa: E402

# Footprints (width x, height, depth z) in metres; the template is a unit box.
HOUSE_SIZES = {
    "small": (6.0, 4.0, 6.0),
    "medium": (8.0, 5.0, 7.0),
    "large": (10.0, 7.0, 8.0),
}
TRASH_KINDS = ("small", "big", "veryBig")
# Half sizes of the ground each game place keeps free of houses, trees and trash.
PLACE_HALF = {
    "truckStart": 3.0,
    "recycler": 5.0,
    "moneySpot": 2.5,
    "upgradeArea": 3.5,
    "zoomOut": 2.5,
    "chest": 1.5,
    "clawPurchase": 3.0,
    "clawSwitch": 3.0,
    "worldMapAccess": worldmap.ACCESS_HALF,
}
SETBACK = 1.5          # house front to block edge: the pavement
# Free ground between neighbouring houses: narrower than the truck, which never squeezes in.
HOUSE_GAP = (1.5, 2.8)
# The navigation mesh keeps everyone this far off every footprint: the truck's half width, so
# that a way the mesh gives has room for the truck's body.
NAV_AGENT_RADIUS = 1.5
# Trash keeps this far from a trunk: the crown (1.3 m across at most) and the mesh's margin.
TREE_CLEARANCE = 2.9
# Park trees stand this far apart (trunk squares' gap): room for the truck between two crowns.
PARK_TREE_SPACING = 5.2
TRASH_SPACING = 1.6
EDGE_CLEARANCE = 1.5   # trash keeps this far from a road's edge, park trash from a cell's edge
FENCE_THICKNESS = 0.4
FENCE_HEIGHT = 1.0
ROAD_TOP = 0.02        # roads and plazas lie this far above the grass
# The fields around the town, so that the camera sees land past the fence, not sky; a little
# below the town's ground, which keeps its own look and its navigation.
OUTSKIRTS_MARGIN = 80.0
OUTSKIRTS_DROP = 0.05
# The follow camera's driving view: high and far enough back that a portrait screen shows the
# road a truck's length past the shovel sideways, looking a little ahead of the truck so that it
# sits in the lower middle of the screen, with more road ahead than behind.
CAMERA_OFFSET = (0.0, 26.0, -19.0)
CAMERA_PITCH = 46.5
# Easing per second: quick enough that at full speed (22 m/s) the camera trails the truck by
# little more than a metre, so the shovel never nears the screen's edge.
CAMERA_EASING = 14
# The follow camera's other views: zoomed out (same pitch), and over the upgrade area (its start
# moves this 2.5 further back and tilts it 5 degrees more), which looks down in front of the
# truck so that the truck shows above the upgrade panel on the lower half of the screen.
ZOOM_VIEW = (0.0, 33.0, -24.0)
UPGRADE_VIEW = (0.0, 15.0, -9.0)
UPGRADE_PITCH = 53.5


class DescriptionError(Exception):
    pass


# ---------------------------------------------------------------------------------------------
# Output formatting

def num(v):
    """A number as written: at most three decimals, integers without a point, no negative zero."""
    r = round(float(v), 3)
    if r == 0:
        return 0
    if r == int(r):
        return int(r)
    return r


def vec(*values):
    return [num(v) for v in values]


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def compact(value):
    return json.dumps(value, separators=(", ", ": "), ensure_ascii=False)


NODE_KEYS = ("name", "template", "tag", "active", "position", "rotation", "scale", "components", "overrides",
             "children")


def canonical(node):
    """Node keys in reading order; field and override tables sorted, since their order means nothing."""
    def sort_deep(v):
        return {k: sort_deep(v[k]) for k in sorted(v)} if isinstance(v, dict) else v
    out = {}
    for key in NODE_KEYS:
        if key not in node:
            continue
        v = node[key]
        if key == "overrides":
            v = sort_deep(v)
        elif key == "components":
            v = [dict(c, fields=sort_deep(c["fields"])) if "fields" in c else c for c in v]
        out[key] = v
    unknown = set(node) - set(NODE_KEYS)
    assert not unknown, unknown
    return out


def dump_node(node, indent):
    """One line per node; a node's children go below it, one level deeper."""
    node = canonical(node)
    pad = " " * indent
    if "children" not in node:
        return pad + compact(node)
    head = {k: v for k, v in node.items() if k != "children"}
    text = compact(head)[:-1] + ', "children": [\n'
    text += ",\n".join(dump_node(c, indent + 2) for c in node["children"])
    return pad + text + "\n" + pad + "]}"


def dump_scene(scene):
    head = {k: v for k, v in scene.items() if k != "nodes"}
    text = compact(head)[:-1] + ', "nodes": [\n'
    text += ",\n".join(dump_node(n, 2) for n in scene["nodes"])
    return text + "\n]}\n"


# ---------------------------------------------------------------------------------------------
# Reading descriptions

class Reader:
    """Walks a description with strict keys, so a typo is an error and not a silent default."""

    def __init__(self, label):
        self.label = label

    def fail(self, where, what):
        raise DescriptionError(f"{self.label}: {where}: {what}")

    def obj(self, value, where, required=(), optional=()):
        if not isinstance(value, dict):
            self.fail(where, "expected an object")
        for key in value:
            if key not in required and key not in optional:
                self.fail(f"{where}.{key}", "unknown key")
        for key in required:
            if key not in value:
                self.fail(where, f"missing \"{key}\"")
        return value

    def number(self, value, where, lo=None, hi=None):
        if isinstance(value, bool) or not isinstance(value, (int, float)):
            self.fail(where, "expected a number")
        if (lo is not None and value < lo) or (hi is not None and value > hi):
            self.fail(where, f"expected a number in [{lo}, {hi}], got {value}")
        return float(value)

    def integer(self, value, where, lo=None, hi=None):
        if isinstance(value, bool) or not isinstance(value, int):
            self.fail(where, "expected an integer")
        if (lo is not None and value < lo) or (hi is not None and value > hi):
            self.fail(where, f"expected an integer in [{lo}, {hi}], got {value}")
        return value

    def boolean(self, value, where):
        if not isinstance(value, bool):
            self.fail(where, "expected true or false")
        return value

    def string(self, value, where, choices=None):
        if not isinstance(value, str):
            self.fail(where, "expected a string")
        if choices is not None and value not in choices:
            self.fail(where, f"expected one of {', '.join(choices)}, got '{value}'")
        return value

    def array(self, value, where):
        if not isinstance(value, list):
            self.fail(where, "expected an array")
        return value

    def pair(self, value, where):
        if not isinstance(value, list) or len(value) != 2:
            self.fail(where, "expected [x, z]")
        return [self.number(v, f"{where}[{i}]") for i, v in enumerate(value)]


# ---------------------------------------------------------------------------------------------
# Town geometry: blocks (cells) with roads between them and around them

class Town:
    def __init__(self, blocks, block_size, road_width, border):
        self.bx, self.bz = blocks
        self.bw, self.bd = block_size
        self.road = road_width
        self.border = border
        self.width = self.bx * self.bw + (self.bx + 1) * self.road
        self.depth = self.bz * self.bd + (self.bz + 1) * self.road
        # The ground reaches the inner face of the fence.
        self.ground_w = self.width + 2 * border
        self.ground_d = self.depth + 2 * border

    def road_x(self, i):
        """Centre x of the i-th road running along z (0..bx)."""
        return -self.width / 2 + self.road / 2 + i * (self.bw + self.road)

    def road_z(self, j):
        return -self.depth / 2 + self.road / 2 + j * (self.bd + self.road)

    def cell_centre(self, i, j):
        return (self.road_x(i) + (self.road + self.bw) / 2, self.road_z(j) + (self.road + self.bd) / 2)

    def crossing(self, i, j):
        return (self.road_x(i), self.road_z(j))

    def cell_rect(self, i, j):
        cx, cz = self.cell_centre(i, j)
        return (cx - self.bw / 2, cz - self.bd / 2, cx + self.bw / 2, cz + self.bd / 2)

    def road_segments(self):
        """(axis, x, z, length): the road pieces between crossings, in a fixed order."""
        out = []
        for j in range(self.bz + 1):
            for i in range(self.bx):
                x0, z = self.crossing(i, j)
                out.append(("x", x0 + (self.road + self.bw) / 2, z, self.bw))
        for i in range(self.bx + 1):
            for j in range(self.bz):
                x, z0 = self.crossing(i, j)
                out.append(("z", x, z0 + (self.road + self.bd) / 2, self.bd))
        return out


def rects_overlap(a, b, margin=0.0):
    return a[0] < b[2] + margin and b[0] < a[2] + margin and a[1] < b[3] + margin and b[1] < a[3] + margin


def point_in_rect(x, z, r, margin=0.0):
    return r[0] - margin <= x <= r[2] + margin and r[1] - margin <= z <= r[3] + margin


def square(x, z, half):
    return (x - half, z - half, x + half, z + half)


# ---------------------------------------------------------------------------------------------
# A level: its description read and its layout resolved

class Level:
    def __init__(self, doc, label, number, materials):
        self.label = label
        self.number = number
        self.materials = materials
        rd = Reader(label)
        self.rd = rd
        rd.obj(doc, "level",
               required=("name", "seed", "night", "town", "places", "trash"),
               optional=("houses", "parks", "bonusMoney", "chests", "clawTruck", "worldMap",
                         "pedestrians", "tutorial", "notes", "look"))
        self.doc = doc
        self.name = rd.string(doc["name"], "name")
        self.seed = rd.integer(doc["seed"], "seed", 0)
        self.night = rd.boolean(doc["night"], "night")
        t = rd.obj(doc["town"], "town", required=("blocks", "blockSize", "roadWidth"), optional=("border",))
        blocks = rd.array(t["blocks"], "town.blocks")
        if len(blocks) != 2:
            rd.fail("town.blocks", "expected [x, z]")
        bx = rd.integer(blocks[0], "town.blocks[0]", 1, 12)
        bz = rd.integer(blocks[1], "town.blocks[1]", 1, 12)
        bw, bd = rd.pair(t["blockSize"], "town.blockSize")
        if bw < 12 or bd < 12:
            rd.fail("town.blockSize", "blocks must be at least 12 x 12")
        road = rd.number(t["roadWidth"], "town.roadWidth", 4, 20)
        border = rd.number(t.get("border", 4), "town.border", 2, 30)
        self.town = Town((bx, bz), (bw, bd), road, border)
        self.rng = random.Random(self.seed)
        self.reserved = []      # (rect, what) kept free of houses, trees and trash
        self.cell_use = {}      # (i, j) -> "park" | "plaza"
        self.places = {}        # name -> (x, z, yaw)
        self.place_lists = {}   # name -> [(x, z, yaw)]
        self.houses = []
        self.trees = []
        self.lamps = []
        self.trash = []
        self.bonus = []
        self.reserved_sections = {}
        self.townsfolk = None
        self.claw_hint = False  # the level carries the claw level's hint
        self.parks_trees = {}   # (i, j) -> trees to plant
        self.layout()
        self.look = looks.read(self, doc)

    # -- places ------------------------------------------------------------------------------

    def cell(self, value, where):
        rd = self.rd
        c = rd.array(value, where)
        if len(c) != 2:
            rd.fail(where, "expected [i, j]")
        i = rd.integer(c[0], f"{where}[0]", 0, self.town.bx - 1)
        j = rd.integer(c[1], f"{where}[1]", 0, self.town.bz - 1)
        return (i, j)

    def place(self, desc, where, opens_block=True):
        """A position: {"cell": [i, j]} | {"crossing": [i, j]} | {"at": [x, z]} | {"near": "place"},
        each with an optional "offset": [dx, dz] and "yaw" (degrees)."""
        rd = self.rd
        rd.obj(desc, where, optional=("cell", "crossing", "at", "near", "offset", "yaw"))
        kinds = [k for k in ("cell", "crossing", "at", "near") if k in desc]
        if len(kinds) != 1:
            rd.fail(where, "give exactly one of cell, crossing, at, near")
        kind = kinds[0]
        t = self.town
        cell = None
        if kind == "cell":
            cell = self.cell(desc["cell"], f"{where}.cell")
            x, z = t.cell_centre(*cell)
        elif kind == "crossing":
            c = rd.array(desc["crossing"], f"{where}.crossing")
            if len(c) != 2:
                rd.fail(f"{where}.crossing", "expected [i, j]")
            x, z = t.crossing(rd.integer(c[0], f"{where}.crossing[0]", 0, t.bx),
                              rd.integer(c[1], f"{where}.crossing[1]", 0, t.bz))
        elif kind == "at":
            x, z = rd.pair(desc["at"], f"{where}.at")
        else:
            other = rd.string(desc["near"], f"{where}.near")
            if other not in self.places:
                rd.fail(f"{where}.near", f"'{other}' is not placed before this")
            x, z = self.places[other][0], self.places[other][1]
        if "offset" in desc:
            dx, dz = rd.pair(desc["offset"], f"{where}.offset")
            x, z = x + dx, z + dz
        yaw = rd.number(desc.get("yaw", 0), f"{where}.yaw", -360, 360)
        limit_x = t.ground_w / 2 - 1.0
        limit_z = t.ground_d / 2 - 1.0
        if abs(x) > limit_x or abs(z) > limit_z:
            rd.fail(where, f"({num(x)}, {num(z)}) lies outside the town")
        # A game place inside a block turns that block into an open plaza, so it stays reachable.
        for i in range(t.bx if opens_block else 0):
            for j in range(t.bz):
                if point_in_rect(x, z, t.cell_rect(i, j)) and self.cell_use.get((i, j)) != "park":
                    self.cell_use[(i, j)] = "plaza"
        return (x, z, yaw)

    def reserve(self, name, pos):
        self.reserved.append((square(pos[0], pos[1], PLACE_HALF[name]), name))

    def map_title(self):
        return self.reserved_sections.get("worldMap", {}).get("title", self.name)

    def map_pin(self):
        """The level's place on the world map: its description's pin, else its square of a
        six-wide path that turns at each row's end."""
        if "worldMap" in self.reserved_sections:
            return self.reserved_sections["worldMap"]["pin"]
        row, col = divmod(self.number - 1, 6)
        col = col if row % 2 == 0 else 5 - col
        return vec(0.1 + 0.16 * col, 0.1 + 0.267 * row)

    def read_places(self):
        rd = self.rd
        p = rd.obj(self.doc["places"], "places",
                   required=("truckStart", "recycler", "moneySpot", "upgradeArea"), optional=("zoomOut",))
        for key in ("truckStart", "recycler", "moneySpot", "upgradeArea"):
            self.places[key] = self.place(p[key], f"places.{key}")
            self.reserve(key, self.places[key])
        zoom = []
        for k, desc in enumerate(rd.array(p.get("zoomOut", []), "places.zoomOut")):
            zoom.append(self.place(desc, f"places.zoomOut[{k}]"))
            self.reserve("zoomOut", zoom[-1])
        self.place_lists["zoomOut"] = zoom

    def read_reserved_sections(self):
        """Sections later work fills in; read strictly now so that their positions are checked."""
        rd = self.rd
        doc = self.doc
        self.place_lists["chests"] = chests.read_places(self)
        if doc.get("clawTruck") is not None:
            c = rd.obj(doc["clawTruck"], "clawTruck", required=("purchaseZone", "switchZones"), optional=("hint",))
            self.claw_hint = rd.boolean(c.get("hint", False), "clawTruck.hint")
            self.places["clawPurchase"] = self.place(c["purchaseZone"], "clawTruck.purchaseZone")
            self.reserve("clawPurchase", self.places["clawPurchase"])
            switch = []
            for k, s in enumerate(rd.array(c["switchZones"], "clawTruck.switchZones")):
                switch.append(self.place(s, f"clawTruck.switchZones[{k}]"))
                self.reserve("clawSwitch", switch[-1])
            if len(switch) != 2:
                rd.fail("clawTruck.switchZones", "one switch zone for each truck: [shovel truck's, claw truck's]")
            self.place_lists["clawSwitch"] = switch
        if "worldMap" in doc:
            w = rd.obj(doc["worldMap"], "worldMap", required=("pin",), optional=("title", "access"))
            pin = rd.pair(w["pin"], "worldMap.pin")
            if not all(0 <= v <= 1 for v in pin):
                rd.fail("worldMap.pin", "map coordinates lie in [0, 1]")
            self.reserved_sections["worldMap"] = {"pin": vec(*pin), "title": rd.string(w.get("title", self.name),
                                                                                      "worldMap.title")}
        access = (doc.get("worldMap") or {}).get("access") or worldmap.default_access(self.town, self.places["truckStart"][:2])
        self.places["worldMapAccess"] = self.place(access, "worldMap.access", opens_block=False)
        self.reserve("worldMapAccess", self.places["worldMapAccess"])
        if "pedestrians" in doc:
            self.townsfolk = townsfolk.read(self, doc["pedestrians"])
            self.reserved_sections["pedestrians"] = townsfolk.plan_view(self.townsfolk)
        if "tutorial" in doc:
            tut = rd.obj(doc["tutorial"], "tutorial", required=("enabled",))
            self.reserved_sections["tutorial"] = {"enabled": rd.boolean(tut["enabled"], "tutorial.enabled")}

    # -- layout ------------------------------------------------------------------------------

    def material(self, name, where):
        if name not in self.materials:
            self.rd.fail(where, f"unknown material '{name}' (not in materials.json)")
        return name

    def night_variant(self, name):
        return name + "Night" if self.night and name + "Night" in self.materials else name

    def free(self, rect, margin=0.0):
        return not any(rects_overlap(rect, r, margin) for r, _ in self.reserved)

    def layout(self):
        rd = self.rd
        doc = self.doc
        t = self.town
        for k, park in enumerate(rd.array(doc.get("parks", []), "parks")):
            rd.obj(park, f"parks[{k}]", required=("cell",), optional=("trees",))
            c = self.cell(park["cell"], f"parks[{k}].cell")
            if c in self.cell_use:
                rd.fail(f"parks[{k}].cell", "this block is already a park")
            self.cell_use[c] = "park"
            self.parks_trees[c] = rd.integer(park.get("trees", 6), f"parks[{k}].trees", 0, 60)
        self.read_places()
        self.read_reserved_sections()
        self.place_explicit_houses()
        self.fill_blocks()
        self.plant_parks()
        if self.night:
            self.place_lamps()
        self.scatter_trash()
        self.scatter_bonus()

    def house_entry(self, x, z, yaw, size, body, roof):
        w, h, d = HOUSE_SIZES[size]
        self.houses.append({"x": x, "z": z, "yaw": yaw, "size": (w, h, d), "body": body, "roof": roof})
        turned = int(round(yaw)) % 180 != 0
        hw, hd = (d / 2, w / 2) if turned else (w / 2, d / 2)
        self.reserved.append(((x - hw, z - hd, x + hw, z + hd), "house"))

    def house_style(self):
        h = self.doc.get("houses", {})
        bodies = h.get("bodies", ["HouseCream", "HouseYellow", "HouseBlue", "HousePink", "HouseMint"])
        roofs = h.get("roofs", ["RoofRed", "RoofBlue"])
        sizes = h.get("sizes", list(HOUSE_SIZES))
        return bodies, roofs, sizes

    def place_explicit_houses(self):
        rd = self.rd
        h = rd.obj(self.doc.get("houses", {}), "houses", optional=("fill", "sizes", "bodies", "roofs", "explicit"))
        self.fill = rd.number(h.get("fill", 0.85), "houses.fill", 0, 1)
        bodies, roofs, sizes = self.house_style()
        for k, s in enumerate(rd.array(sizes, "houses.sizes")):
            rd.string(s, f"houses.sizes[{k}]", list(HOUSE_SIZES))
        for k, m in enumerate(rd.array(bodies, "houses.bodies")):
            self.material(rd.string(m, f"houses.bodies[{k}]"), f"houses.bodies[{k}]")
        for k, m in enumerate(rd.array(roofs, "houses.roofs")):
            self.material(rd.string(m, f"houses.roofs[{k}]"), f"houses.roofs[{k}]")
        if not sizes or not bodies or not roofs:
            rd.fail("houses", "sizes, bodies and roofs must not be empty")
        for k, e in enumerate(rd.array(h.get("explicit", []), "houses.explicit")):
            where = f"houses.explicit[{k}]"
            rd.obj(e, where, required=("at", "size"), optional=("body", "roof"))
            x, z, yaw = self.place(e["at"], f"{where}.at", opens_block=False)
            size = rd.string(e["size"], f"{where}.size", list(HOUSE_SIZES))
            body = self.material(rd.string(e.get("body", bodies[0]), f"{where}.body"), f"{where}.body")
            roof = self.material(rd.string(e.get("roof", roofs[0]), f"{where}.roof"), f"{where}.roof")
            self.house_entry(x, z, yaw, size, body, roof)

    def fill_blocks(self):
        """Two rows of houses per block, fronts to the roads on either side, gaps between them."""
        t = self.town
        bodies, roofs, sizes = self.house_style()
        rng = self.rng
        for j in range(t.bz):
            for i in range(t.bx):
                if (i, j) in self.cell_use:
                    continue
                x0, z0, x1, z1 = t.cell_rect(i, j)
                for front in (-1, 1):  # -1: the row facing the road at lower z
                    x = x0 + SETBACK
                    while True:
                        size = rng.choice(sizes)
                        w, _, d = HOUSE_SIZES[size]
                        if x + w > x1 - SETBACK:
                            break
                        build = rng.random() < self.fill
                        body = rng.choice(bodies)
                        roof = rng.choice(roofs)
                        gap = rng.uniform(*HOUSE_GAP)
                        cx = x + w / 2
                        cz = z0 + SETBACK + d / 2 if front < 0 else z1 - SETBACK - d / 2
                        rect = (x, cz - d / 2, x + w, cz + d / 2)
                        if build and self.free(rect, 1.0):
                            self.house_entry(cx, cz, 180.0 if front < 0 else 0.0, size, body, roof)
                        elif not build and self.free(square(cx, cz, 1.5), 0.5):
                            self.add_tree(cx, cz)
                        x += w + gap

    def add_tree(self, x, z):
        rng = self.rng
        scale = rng.uniform(0.85, 1.3)
        crown = rng.choice(["TreeGreen", "TreeLight"])
        self.trees.append({"x": x, "z": z, "scale": scale, "crown": crown, "yaw": rng.uniform(0, 360)})
        self.reserved.append((square(x, z, 0.5 * scale), "tree"))

    def plant_parks(self):
        t = self.town
        rng = self.rng
        for (i, j), count in sorted(self.parks_trees.items()):
            x0, z0, x1, z1 = t.cell_rect(i, j)
            planted = 0
            for _ in range(count * 30):
                if planted == count:
                    break
                x = rng.uniform(x0 + 1.5, x1 - 1.5)
                z = rng.uniform(z0 + 1.5, z1 - 1.5)
                if self.free(square(x, z, 0.5), PARK_TREE_SPACING):
                    self.add_tree(x, z)
                    planted += 1

    def place_lamps(self):
        t = self.town
        off = t.road / 2 + 0.8
        for j in range(t.bz + 1):
            for i in range(t.bx + 1):
                x, z = t.crossing(i, j)
                # One lamp on the corner towards the town's centre, inside the ground.
                lx = x + (off if i < t.bx else -off)
                lz = z + (off if j < t.bz else -off)
                if self.free(square(lx, lz, 0.3), 0.3):
                    self.lamps.append((lx, lz))
                    self.reserved.append((square(lx, lz, 0.3), "lamp"))

    def areas(self, desc, where):
        """[(weight, sampler)] for an area list; a sampler returns a random (x, z)."""
        rd = self.rd
        t = self.town
        rng = self.rng
        out = []
        for k, a in enumerate(rd.array(desc, where)):
            w = f"{where}[{k}]"
            rd.obj(a, w, required=("in",), optional=("share", "cell"))
            kind = rd.string(a["in"], f"{w}.in", ["roads", "parks", "cell"])
            share = rd.number(a.get("share", 1), f"{w}.share", 0, 1)
            if kind == "roads":
                segments = t.road_segments()
                half = t.road / 2 - EDGE_CLEARANCE

                def road_point(segments=segments, half=half):
                    axis, sx, sz, length = rng.choice(segments)
                    along = rng.uniform(-length / 2 - t.road / 2, length / 2 + t.road / 2)
                    across = rng.uniform(-half, half)
                    return (sx + along, sz + across) if axis == "x" else (sx + across, sz + along)
                out.append((share, road_point))
            else:
                if kind == "parks":
                    cells = sorted(c for c, use in self.cell_use.items() if use == "park")
                    if not cells:
                        rd.fail(f"{w}.in", "the level has no parks")
                else:
                    if "cell" not in a:
                        rd.fail(w, "\"in\": \"cell\" needs \"cell\": [i, j]")
                    cells = [self.cell(a["cell"], f"{w}.cell")]
                    if cells[0] not in self.cell_use:
                        rd.fail(f"{w}.cell", "trash goes into parks and plazas, not between houses")

                def cell_point(cells=cells):
                    x0, z0, x1, z1 = t.cell_rect(*rng.choice(cells))
                    return (rng.uniform(x0 + EDGE_CLEARANCE, x1 - EDGE_CLEARANCE),
                            rng.uniform(z0 + EDGE_CLEARANCE, z1 - EDGE_CLEARANCE))
                out.append((share, cell_point))
        if not out or sum(s for s, _ in out) <= 0:
            rd.fail(where, "needs at least one area with a share above 0")
        return out

    def spot_free(self, x, z, taken):
        for r, what in self.reserved:
            margin = TREE_CLEARANCE if what == "tree" else 1.5
            if point_in_rect(x, z, r, margin):
                return False
        return all((x - a) ** 2 + (z - b) ** 2 >= TRASH_SPACING ** 2 for a, b in taken)

    def draw_spots(self, count, areas, taken, where):
        total = sum(s for s, _ in areas)
        spots = []
        for n in range(count):
            for _ in range(400):
                pick = self.rng.random() * total
                sampler = areas[-1][1]
                for share, s in areas:
                    if pick < share:
                        sampler = s
                        break
                    pick -= share
                x, z = sampler()
                if self.spot_free(x, z, taken):
                    break
            else:
                self.rd.fail(where, f"no free ground left for piece {n + 1} of {count}")
            taken.append((x, z))
            spots.append((x, z))
        return spots

    def scatter_trash(self):
        rd = self.rd
        tr = rd.obj(self.doc["trash"], "trash", required=("count", "mix", "areas"))
        count = rd.integer(tr["count"], "trash.count", 1, 400)
        mix = rd.obj(tr["mix"], "trash.mix", optional=TRASH_KINDS)
        weights = [rd.number(mix.get(k, 0), f"trash.mix.{k}", 0) for k in TRASH_KINDS]
        if sum(weights) <= 0:
            rd.fail("trash.mix", "needs a weight above 0")
        # Largest remainder: the counts add up to exactly `count`.
        exact = [count * w / sum(weights) for w in weights]
        counts = [int(math.floor(e)) for e in exact]
        order = sorted(range(len(exact)), key=lambda k: (-(exact[k] - counts[k]), k))
        for k in order[: count - sum(counts)]:
            counts[k] += 1
        kinds = [kind for kind, c in zip(TRASH_KINDS, counts) for _ in range(c)]
        self.rng.shuffle(kinds)
        self.taken = []
        spots = self.draw_spots(count, self.areas(tr["areas"], "trash.areas"), self.taken, "trash")
        self.trash = [(kind, x, z, self.rng.uniform(0, 360)) for kind, (x, z) in zip(kinds, spots)]
        self.trash_counts = dict(zip(TRASH_KINDS, counts))

    def scatter_bonus(self):
        rd = self.rd
        if "bonusMoney" not in self.doc:
            return
        b = rd.obj(self.doc["bonusMoney"], "bonusMoney", required=("count", "areas"))
        count = rd.integer(b["count"], "bonusMoney.count", 0, 50)
        self.bonus = self.draw_spots(count, self.areas(b["areas"], "bonusMoney.areas"), self.taken, "bonusMoney")

    # -- plan and scene ----------------------------------------------------------------------

    def plan(self, scene_file):
        t = self.town
        return {
            "scene": scene_file,
            "name": self.name,
            "night": self.night,
            "ground": vec(t.ground_w, t.ground_d),
            "town": vec(t.width, t.depth),
            "places": {k: vec(x, 0, z) for k, (x, z, _) in sorted(self.places.items())},
            "placeLists": {k: [vec(x, 0, z) for x, z, _ in v] for k, v in sorted(self.place_lists.items())},
            "trash": [{"kind": k, "position": vec(x, 0, z)} for k, x, z, _ in self.trash],
            "trashCounts": self.trash_counts,
            "bonusMoney": [vec(x, 0, z) for x, z in self.bonus],
            "crossings": [vec(*t.crossing(i, j)) for j in range(t.bz + 1) for i in range(t.bx + 1)],
            "houses": len(self.houses),
            "trees": len(self.trees),
            "reserved": self.reserved_sections,
            "look": {"style": self.look.style, "palette": self.look.name},
        }

    def game_nodes(self):
        """Root nodes of the game objects; they come first, the game controller's node leading,
        so its start sequence runs before the start hooks that read its fields."""
        hud = kit.HUD_PATHS
        money_image = "HUD/" + hud["moneyImage"]
        camera_follow = ref("Main Camera", "CameraFollow")
        controller = {"name": "GameController", "components": [{"type": "GameController", "fields": {
            "_UIController": ref("HUD", "UiController"),
            "garbageParent": ref("Trash"),
            "updSystem": ref("UpdateSystem", "UpdateSystem"),
            "changes": clawtruck.changes() if "clawPurchase" in self.places else [],
            "stars": [ref("HUD/" + p) for p in hud["stars"]],
            "Player": ref("Truck"),
            "Money": {"template": "MoneyNote"},
            "Target": ref(money_image),
            "NextLevelText": ref("HUD/" + hud["nextLevelText"])}}],
            "children": [{"template": "Sounds", "name": "Sounds"}]}

        def parts(kind, key):
            return [{key: [ref("Truck/" + kit.part_path(t, kind, k))
                           for k in range({"Wheels": kit.WHEEL_SETS, "Cabins": kit.CABINS,
                                           "Containers": kit.CONTAINERS}[kind])]} for t in kit.TRUCKS]
        upgrades = {"name": "UpdateSystem", "components": [{"type": "UpdateSystem", "fields": {
            "TruckIdWheels": parts("Wheels", "wheelsArray"),
            "TruckIdCabins": parts("Cabins", "cabinsArray"),
            "TruckIdContainers": parts("Containers", "containersArray")}}]}

        system = ref("UpdateSystem", "UpdateSystem")
        hud_over = {".": {"components": {"Canvas": {"worldCamera": ref("Main Camera", "Camera")}}},
                    hud["nextLevel"]: {"components": {"UiButton": {"onClick": [
                        {"target": ref("GameController", "GameController"), "action": "NextLevel"}]}}}}
        for kind in ("speed", "capacity", "income"):
            row, paid, free = hud["rows"][kind]
            for button, action in (("Buy", paid), ("Free", free)):
                felt = effects.buy_actions(kind) if button == "Buy" else []
                hud_over[f"{hud['upgradePanel']}/{row}/Buttons/{button}"] = {
                    "components": {"UiButton": {"onClick": felt + [{"target": system, "action": action}]}}}
        hud_over.update(chests.hud_overrides())
        hud_over["."]["components"].update(effects.hud_overrides())
        hud_over[effects.START_SCREEN] = effects.start_screen_overrides()
        hud_node = {"template": "HUD", "name": "HUD", "overrides": hud_over}

        def at(name, template, pos, overrides=None):
            x, z, yaw = pos
            n = {"template": template, "name": name, "position": vec(x, 0, z)}
            if yaw:
                n["rotation"] = vec(0, yaw, 0)
            if overrides:
                n["overrides"] = overrides
            return n

        truck = at("Truck", "Truck", self.places["truckStart"], {
            ".": {"components": {"PlayerController": {"_touchPad": ref("HUD/" + hud["dragPad"], "TouchPad")}}}})
        recycler = at("Recycler", "Recycler", self.places["recycler"], {
            kit.RECYCLER_STACK: {"components": {"StackSystem": {"parent": ref("MoneySpot/" + kit.MONEY_STACK)}}},
            **effects.recycler_overrides()})
        money = at("MoneySpot", "MoneySpot", self.places["moneySpot"], {
            kit.MONEY_STACK: {"components": {"MoneySpotController": {"MoneyIcon": ref(money_image)}}}})
        upgrade = at("UpgradeArea", "UpgradeArea", self.places["upgradeArea"], {
            ".": {"components": {"UpdateSpotContainer": {"updatePanel": ref("HUD/" + hud["upgradePanel"]),
                                                         "camera": camera_follow},
                                 "BaseZoomOut": {"_cf": camera_follow}}}})
        # The level opens on the wide view: the truck starts inside a zoom-out area.
        zoom_spots = [("ZoomOutStart", self.places["truckStart"])]
        zoom_spots += [(f"ZoomOut{k + 1}", p) for k, p in enumerate(self.place_lists["zoomOut"])]
        zoom = {"name": "ZoomOut", "children": [
            at(name, "ZoomOutArea", (x, z, 0), {".": {"components": {"BaseZoomOut": {"_cf": camera_follow}}}})
            for name, (x, z, _) in zoom_spots]}
        # With the HUD's full sign, the tutorial's arrow at the truck points the way to the recycler.
        pointer = tutorial.arrow("Recycler")
        pointer["active"] = False
        recycler_arrow = {"name": "RecyclerArrow", "components": [
            {"type": "ShowWhile", "fields": {"source": ref("HUD/FullIndicator/Label"), "target": ref("RecyclerArrow/Arrow")}}],
            "children": [pointer]}
        nodes = [controller, upgrades, hud_node, truck, recycler, money, upgrade, zoom, recycler_arrow,
                 chests.group(self, self.place_lists["chests"])]
        nodes += worldmap.scene_nodes(self, vec)
        if self.bonus:
            nodes.append({"name": "Bonus", "children": [
                {"template": "BonusMoney", "name": f"BonusMoney{k + 1:02d}", "position": vec(x, 0, z)}
                for k, (x, z) in enumerate(self.bonus)]})
        return nodes

    def trash_nodes(self):
        """The pieces under the trash parent, each kind taking its variants in turn."""
        out = []
        turn = {k: 0 for k in kit.TRASH_VARIANTS}
        for n, (kind, x, z, yaw) in enumerate(self.trash):
            variants = kit.TRASH_VARIANTS[kind]
            template = variants[turn[kind] % len(variants)]
            turn[kind] += 1
            out.append({"template": template, "name": f"Trash{n + 1:03d}", "position": vec(x, 0, z),
                        "rotation": vec(0, yaw, 0)})
        return out

    def camera(self):
        x, z, _ = self.places["truckStart"]
        ox, oy, oz = CAMERA_OFFSET
        background = [0.08, 0.1, 0.22, 1] if self.night else [0.55, 0.78, 0.95, 1]
        follow = {"_target": ref("Truck"), "moveSmoothnes": CAMERA_EASING, "rotationSmoothness": 40,
                  "startPosition": vec(*CAMERA_OFFSET), "startRotation": CAMERA_PITCH,
                  "movePosition": vec(*UPGRADE_VIEW), "moveRotation": UPGRADE_PITCH,
                  "zoomePosition": vec(*ZOOM_VIEW)}
        return {"name": "Main Camera", "tag": "MainCamera", "position": vec(x + ox, oy, z + oz),
                "rotation": vec(CAMERA_PITCH, 0, 0),
                "components": [{"type": "Camera", "fields": {"backgroundColor": background, "farClip": 400,
                                                              "fieldOfView": 55}},
                               {"type": "CameraFollow", "fields": follow}] +
                [c for c in [clawtruck.hint_camera(self, vec)] if c],
                "children": [townsfolk.camera_helper(), townsfolk.camera_helper_near()]}

    def world(self):
        t = self.town
        ground = {"name": "Ground", "scale": vec(t.ground_w, 1, t.ground_d),
                  "components": [
                      {"type": "MeshRenderer", "fields": {"material": self.night_variant("Grass"), "mesh": 4}},
                      {"type": "NavGround", "fields": {"agentRadius": NAV_AGENT_RADIUS, "size": [1, 1]}}]}
        road_mat = self.night_variant("Road")
        crossing_mat = self.night_variant("RoadCrossing")
        roads = []
        for n, (axis, x, z, length) in enumerate(t.road_segments()):
            node = {"template": "RoadPiece", "name": f"Road{n + 1:02d}", "position": vec(x, ROAD_TOP / 2, z),
                    "scale": vec(length, ROAD_TOP, t.road)}
            if axis == "z":
                node["rotation"] = vec(0, 90, 0)
            if road_mat != "Road":
                node["overrides"] = {".": {"components": {"MeshRenderer": {"material": road_mat}}}}
            roads.append(node)
        for j in range(t.bz + 1):
            for i in range(t.bx + 1):
                x, z = t.crossing(i, j)
                roads.append({"template": "RoadPiece", "name": f"Crossing{i}_{j}", "position": vec(x, ROAD_TOP / 2, z),
                              "scale": vec(t.road, ROAD_TOP, t.road),
                              "overrides": {".": {"components": {"MeshRenderer": {"material": crossing_mat}}}}})
        blocks = []
        for (i, j), use in sorted(self.cell_use.items()):
            cx, cz = t.cell_centre(i, j)
            mat = self.night_variant("ParkGrass" if use == "park" else "Plaza")
            name = ("Park" if use == "park" else "Plaza") + f"{i}_{j}"
            blocks.append({"name": name, "position": vec(cx, ROAD_TOP / 2, cz),
                           "scale": vec(t.bw, ROAD_TOP, t.bd),
                           "components": [{"type": "MeshRenderer", "fields": {"material": mat, "mesh": 0}}]})
        houses = []
        window = "WindowLit" if self.night else "Window"
        for n, h in enumerate(self.houses):
            w, ht, d = h["size"]
            over = {".": {"scale": vec(w, ht, d)},
                    "Body": {"components": {"MeshRenderer": {"material": h["body"]}}},
                    "Roof": {"components": {"MeshRenderer": {"material": h["roof"]}}},
                    "RoofTop": {"components": {"MeshRenderer": {"material": h["roof"]}}}}
            if self.night:
                over["WindowL"] = {"components": {"MeshRenderer": {"material": window}}}
                over["WindowR"] = {"components": {"MeshRenderer": {"material": window}}}
            node = {"template": townsfolk.house_template(h["size"]), "name": f"House{n + 1:03d}",
                    "position": vec(h["x"], 0, h["z"])}
            if h["yaw"]:
                node["rotation"] = vec(0, h["yaw"], 0)
            node["overrides"] = over
            houses.append(node)
        trees = []
        for n, tr in enumerate(self.trees):
            s = tr["scale"]
            trees.append({"template": "Tree", "name": f"Tree{n + 1:03d}", "position": vec(tr["x"], 0, tr["z"]),
                          "rotation": vec(0, tr["yaw"], 0), "scale": vec(s, s, s),
                          "overrides": {"Crown": {"components": {"MeshRenderer": {"material": tr["crown"]}}}}})
        lamps = [{"template": "StreetLamp", "name": f"Lamp{n + 1:02d}", "position": vec(x, 0, z)}
                 for n, (x, z) in enumerate(self.lamps)]
        # The fence stands on the ground's edge, its inner face flush with it.
        hw = t.ground_w / 2 + FENCE_THICKNESS / 2
        hd = t.ground_d / 2 + FENCE_THICKNESS / 2
        span_x = t.ground_w + 2 * FENCE_THICKNESS
        fence = [
            {"template": "Fence", "name": "FenceSouth", "position": vec(0, 0, -hd), "scale": vec(span_x, 1, 1)},
            {"template": "Fence", "name": "FenceNorth", "position": vec(0, 0, hd), "scale": vec(span_x, 1, 1)},
            {"template": "Fence", "name": "FenceWest", "position": vec(-hw, 0, 0), "rotation": vec(0, 90, 0),
             "scale": vec(t.ground_d, 1, 1)},
            {"template": "Fence", "name": "FenceEast", "position": vec(hw, 0, 0), "rotation": vec(0, 90, 0),
             "scale": vec(t.ground_d, 1, 1)},
        ]
        outskirts = {"name": "Outskirts", "position": vec(0, -OUTSKIRTS_DROP, 0),
                     "scale": vec(t.ground_w + 2 * OUTSKIRTS_MARGIN, 1, t.ground_d + 2 * OUTSKIRTS_MARGIN),
                     "components": [{"type": "MeshRenderer",
                                     "fields": {"material": self.night_variant("Meadow"), "mesh": 4}}]}
        children = [ground, outskirts,
                    {"name": "Roads", "children": roads}]
        if blocks:
            children.append({"name": "Blocks", "children": blocks})
        children.append({"name": "Houses", "children": houses})
        if trees:
            children.append({"name": "Trees", "children": trees})
        if lamps:
            children.append({"name": "Lamps", "children": lamps})
        children.append({"name": "Fence", "children": fence})
        return {"name": "World", "components": [{"type": "SceneControl", "fields": {"Daytime": not self.night}}],
                "children": children}

    def scene(self):
        nodes = self.game_nodes() + clawtruck.scene_nodes(self, vec)
        camera = self.camera()
        camera["children"] = camera.get("children", []) + [chests.confetti()]
        nodes.append(camera)
        nodes.append(self.world())
        # The trash parent: its children are the pieces still lying in the level.
        nodes.append({"name": "Trash", "children": self.trash_nodes()})
        people = townsfolk.nodes(self, self.townsfolk)
        if people:
            nodes.append(people)
        tutorial.apply(self, nodes)
        looks.dress(self, nodes)
        return {"name": f"Level {self.number:02d} {self.name}", "nodes": nodes}


# ---------------------------------------------------------------------------------------------

LEVEL_FILE = re.compile(r"^level_(\d\d)\.json$")


def read_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        raise DescriptionError(f"{path}: {e}")


def dump_template(root):
    return dump_node(root, 0) + "\n"


def dump_asset(doc):
    return json.dumps(doc, indent=1, ensure_ascii=False) + "\n"


def kit_files(materials, levels):
    """The game's templates, animator controllers and clips (see kit.py, worldmap.py)."""
    out = {}
    templates = {**kit.templates(), **chests.templates(), **clawtruck.templates(), **townsfolk.templates(),
                 "HUD": kit.hud(top_bar=settings_ui.top_bar_controls(),
                                panels=[chests.reward_panel(), *settings_ui.hud_children()])}
    controllers = {**clawtruck.animators(), **kit.animators(), **chests.animators(), **settings_ui.animators(),
                   **townsfolk.animators()}
    if len(levels) != worldmap.ENTRIES:
        raise DescriptionError(f"levels: the world map has {worldmap.ENTRIES} entries, the descriptions give {len(levels)}")
    worldmap.extend(templates, controllers, [(lv.map_title(), lv.map_pin()) for lv in levels])
    effects.extend(templates, controllers)
    templates.update(styles.templates())
    controllers.update(scenery.animators())
    looks.tint_map(templates["HUD"], [lv.look for lv in levels])
    for name, root in sorted(templates.items()):
        out[f"templates/{name}.json"] = dump_template(root)
    for name, doc in sorted(controllers.items()):
        out[f"animators/{name}.json"] = dump_asset(doc)
    for name, doc in sorted(kit.animation_clips().items()):
        out[f"animations/{name}.json"] = dump_asset(doc)
    missing = sorted(m for m in kit.MATERIALS if m not in materials)
    if missing:
        raise DescriptionError(f"kit.py: materials missing from materials.json: {', '.join(missing)}")
    return out


def generate(content):
    """{relative path: text} for every file the generator owns, and the plan."""
    materials = read_json(os.path.join(content, "materials.json"))
    levels_dir = os.path.join(content, "levels")
    names = sorted(n for n in os.listdir(levels_dir) if LEVEL_FILE.match(n))
    if not names:
        raise DescriptionError(f"{levels_dir}: no level_NN.json descriptions")
    for k, n in enumerate(names):
        if int(LEVEL_FILE.match(n).group(1)) != k + 1:
            raise DescriptionError(f"{levels_dir}: level files must be numbered 01, 02, ... without gaps ({n})")
    out = {}
    plan = []
    levels = []
    for k, n in enumerate(names):
        path = os.path.join(levels_dir, n)
        level = Level(read_json(path), os.path.join("levels", n), k + 1, materials)
        rel = f"scenes/{n}"
        out[rel] = dump_scene(level.scene())
        plan.append(level.plan(rel))
        levels.append(level)
    out.update(kit_files(materials, levels))
    out["scenes.json"] = '{"scenes": [\n' + ",\n".join(f'  "scenes/{n}"' for n in names) + "\n]}\n"
    return out, plan


def as_bytes(content):
    """A generated file's bytes: text is UTF-8, baked meshes are bytes already."""
    return content if isinstance(content, bytes) else content.encode("utf-8")


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Generate the level scenes from content/levels/.")
    parser.add_argument("--content", default=os.path.normpath(os.path.join(here, "..", "..", "content")),
                        help="the content folder (default: the repository's)")
    parser.add_argument("--check", action="store_true", help="compare with the files on disk; exit 1 on a difference")
    parser.add_argument("--plan", metavar="FILE", help="write the resolved layout of every level as JSON (and no scenes)")
    parser.add_argument("--navbake", metavar="PROGRAM", help="the navigation mesh baker (default: build it)")
    args = parser.parse_args(argv)
    try:
        files, plan = generate(args.content)
    except DescriptionError as e:
        print(f"levelgen: {e}", file=sys.stderr)
        return 2
    # Generated level scenes that no description produces any more are stale.
    scenes_dir = os.path.join(args.content, "scenes")
    if args.plan:
        with open(args.plan, "w", encoding="utf-8") as f:
            json.dump({"levels": plan}, f, indent=1, sort_keys=True)
            f.write("\n")
        if not args.check:
            return 0
    try:
        scenes = sorted(rel for rel in files if LEVEL_FILE.match(os.path.basename(rel)))
        files.update(navbake.bake(files, args.content, scenes, navbake.find_program(args.navbake)))
    except navbake.BakeError as e:
        print(f"levelgen: {e}", file=sys.stderr)
        return 2
    stale = [f"scenes/{n}" for n in sorted(os.listdir(scenes_dir)) if LEVEL_FILE.match(n.replace(".navmesh", ".json"))
             and f"scenes/{n}" not in files] if os.path.isdir(scenes_dir) else []
    if args.check:
        differ = []
        for rel, text in sorted(files.items()):
            path = os.path.join(args.content, rel)
            try:
                with open(path, "rb") as f:
                    same = f.read() == as_bytes(text)
            except OSError:
                same = False
            if not same:
                differ.append(rel)
        differ += stale
        for rel in differ:
            print(f"levelgen: {rel} differs from what the descriptions generate", file=sys.stderr)
        if differ:
            print("levelgen: run tools/levelgen/levelgen.py to regenerate", file=sys.stderr)
            return 1
        return 0
    os.makedirs(scenes_dir, exist_ok=True)
    for rel in stale:
        os.remove(os.path.join(args.content, rel))
    for rel, text in sorted(files.items()):
        path = os.path.join(args.content, rel)
        try:
            with open(path, "rb") as f:
                if f.read() == as_bytes(text):
                    continue
        except OSError:
            pass
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(as_bytes(text))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
