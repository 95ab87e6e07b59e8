"""The land around a town, by its style: fields and barns round a suburb, the sea with piers,
boats and a lighthouse off a harbour, a stone wall with towers round an old town, silos,
containers and smoking halls round an industrial one (and wind turbines on a windy ridge).

Everything stands beyond the fence, where nothing of the game goes, and is drawn from the
look's own random stream (looks.dress). Fireflies drift over the parks on a firefly night.
"""

import math

from kit import BOX, CONE, CYLINDER, PLANE, SPHERE, clip, comp, controller, node, rgb, round3, track
from styles import painted

FENCE_GAP = 3.0  # scenery keeps this far off the fence


def edges(level):
    """The fence's half extents."""
    t = level.town
    return t.ground_w / 2 + 0.4, t.ground_d / 2 + 0.4


def ring(level, rng, count, margin, spread):
    """count spots round the town, margin to margin + spread beyond the fence."""
    hx, hz = edges(level)
    spots = []
    for _ in range(count):
        side = rng.randrange(4)
        out = margin + rng.uniform(0, spread)
        if side < 2:
            x = rng.uniform(-hx - margin, hx + margin)
            z = (hz + out) * (1 if side == 0 else -1)
        else:
            z = rng.uniform(-hz - margin, hz + margin)
            x = (hx + out) * (1 if side == 2 else -1)
        spots.append((x, z))
    return spots


def at(name, x, z, children, yaw=0.0):
    return node(name, pos=round3([x, 0, z]), rot=[0, round3(yaw), 0] if yaw else None, children=children)


def barn(name, x, z, yaw, colour):
    return at(name, x, z, [
        painted("Walls", BOX, colour, pos=[0, 2.0, 0], scale=[8, 4, 6]),
        painted("Roof", BOX, rgb(0.32, 0.3, 0.3), pos=[0, 4.0, 0], rot=[45, 0, 0], scale=[8.4, 4.4, 4.4]),
        painted("Door", BOX, rgb(0.96, 0.95, 0.92), pos=[0, 1.4, 3.02], scale=[2.6, 2.8, 0.05]),
        painted("Silo", CYLINDER, rgb(0.78, 0.8, 0.82), pos=[5.6, 3.5, 0], scale=[2.6, 7, 2.6]),
        painted("SiloTop", SPHERE, rgb(0.7, 0.72, 0.75), pos=[5.6, 7.0, 0], scale=[2.6, 1.6, 2.6]),
    ], yaw)


def suburb(level, rng):
    p = level.look.p
    hx, hz = edges(level)
    out = []
    crops = [rgb(0.86, 0.78, 0.36), rgb(0.5, 0.7, 0.28), rgb(0.72, 0.56, 0.34), rgb(0.6, 0.78, 0.36)]
    for k, (x, z) in enumerate(ring(level, rng, 8, FENCE_GAP + 10, 28)):
        out.append(painted(f"Field{k}", PLANE, crops[k % 4], pos=round3([x, -0.03, z]),
                           rot=[0, rng.choice([0, 90]), 0], scale=round3([rng.uniform(14, 22), 1, rng.uniform(10, 16)]),
                           texture="stripes", textureScale=[6, 1]))
    for k, (x, z) in enumerate(ring(level, rng, 10, FENCE_GAP + 2, 6)):
        long_x = abs(z) > hz
        out.append(painted(f"Hedge{k}", BOX, [c * 0.8 for c in p["crowns"][0][:3]] + [1], pos=round3([x, 0.55, z]),
                           scale=round3([rng.uniform(6, 12), 1.1, 1.0] if long_x else [1.0, 1.1, rng.uniform(6, 12)])))
    x, z = ring(level, rng, 1, FENCE_GAP + 14, 10)[0]
    out.append(barn("Barn", x, z, rng.choice([0, 90]), rgb(0.72, 0.2, 0.16)))
    return out, biggest_park(level)


def harbour(level, rng):
    """The sea off the town's south side, with a beach, piers, boats and a lighthouse."""
    p = level.look.p
    hx, hz = edges(level)
    shore = -hz - 4.0
    width = 2 * hx + 200
    out = [painted("Beach", PLANE, rgb(0.93, 0.86, 0.66), pos=round3([0, -0.04, shore + 1.0]),
                   scale=round3([width, 1, 8.0])),
           painted("Sea", PLANE, p["water"], pos=round3([0, -0.02, shore - 42.0]), scale=round3([width, 1, 80.0])),
           painted("Foam", PLANE, rgb(0.9, 0.95, 0.98), pos=round3([0, -0.015, shore - 2.4]),
                   scale=round3([width, 1, 0.6]))]
    for k in range(3):
        x = round3(-hx + (k + 0.5) * 2 * hx / 3 + rng.uniform(-6, 6))
        length = rng.uniform(12, 20)
        out.append(at(f"Pier{k}", x, shore - 2.0, [
            painted("Deck", BOX, rgb(0.6, 0.44, 0.28), pos=round3([0, 0.35, -length / 2]), scale=round3([3, 0.3, length]),
                    texture="stripes", textureScale=[1, 12]),
            *[painted(f"Post{j}", CYLINDER, rgb(0.4, 0.3, 0.2), pos=round3([side * 1.5, 0.2, -length * (j + 1) / 4]),
                      scale=[0.35, 1.0, 0.35]) for j in range(3) for side in (-1, 1)],
        ]))
    for k in range(6):
        x, z = rng.uniform(-hx, hx), shore - rng.uniform(10, 45)
        hull = rng.choice([rgb(0.9, 0.25, 0.2), rgb(0.96, 0.96, 0.94), rgb(0.2, 0.4, 0.7), rgb(1.0, 0.8, 0.2)])
        out.append(at(f"Boat{k}", x, z, [
            painted("Hull", BOX, hull, pos=[0, 0.3, 0], scale=[2.2, 0.8, 5.5]),
            painted("Bow", BOX, hull, pos=[0, 0.3, 2.9], rot=[0, 45, 0], scale=[1.55, 0.8, 1.55]),
            painted("Deck", BOX, rgb(0.7, 0.55, 0.38), pos=[0, 0.72, 0], scale=[2.0, 0.06, 5.2]),
            painted("Cabin", BOX, rgb(0.96, 0.96, 0.94), pos=[0, 1.3, -0.8], scale=[1.6, 1.1, 1.8]),
            painted("Mast", CYLINDER, rgb(0.85, 0.85, 0.85), pos=[0, 3.0, 0.8], scale=[0.12, 4.6, 0.12]),
        ], rng.uniform(-30, 30)))
    lx = hx + 10 if rng.random() < 0.5 else -hx - 10
    out.append(at("Lighthouse", lx, shore - 6, [
        painted("Rock", SPHERE, rgb(0.5, 0.5, 0.52), pos=[0, 0, 0], scale=[7, 2.4, 7]),
        painted("Tower", CYLINDER, rgb(0.96, 0.96, 0.94), pos=[0, 6, 0], scale=[2.4, 11, 2.4],
                texture="stripes", textureScale=[1, 1], rot=[0, 0, 0]),
        painted("Lamp", CYLINDER, rgb(1.0, 0.92, 0.6), pos=[0, 12, 0], scale=[1.6, 1.4, 1.6], emission=[1.0, 0.85, 0.4]),
        painted("Cap", CONE, rgb(0.82, 0.2, 0.18), pos=[0, 13.4, 0], scale=[2.4, 1.6, 2.4]),
    ]))
    return out, (level.places["truckStart"][0], -hz - 2.0)


def oldtown(level, rng):
    """A crenellated stone wall round the town a little beyond the fence, with towers at its
    corners and half way along, and a gate in front of the truck's start."""
    hx, hz = edges(level)
    stone = rgb(0.74, 0.7, 0.62)
    dark = rgb(0.55, 0.5, 0.44)
    wx, wz = hx + FENCE_GAP + 5, hz + FENCE_GAP + 5
    out = []
    for name, x, z, sx, sz in (("WallN", 0, wz, 2 * wx, 1.6), ("WallS", 0, -wz, 2 * wx, 1.6),
                               ("WallE", wx, 0, 1.6, 2 * wz), ("WallW", -wx, 0, 1.6, 2 * wz)):
        along_x = sx > sz
        length = sx if along_x else sz
        merlons = [painted(f"Merlon{k}", BOX, dark,
                           pos=round3([-length / 2 + 1.5 + 3 * k, 5.4, 0] if along_x else [0, 5.4, -length / 2 + 1.5 + 3 * k]),
                           scale=[1.4, 0.8, 1.7] if along_x else [1.7, 0.8, 1.4])
                   for k in range(int(length // 3))]
        out.append(at(name, x, z, [painted("Stone", BOX, stone, pos=[0, 2.5, 0], scale=round3([sx, 5.0, sz])),
                                   *merlons]))
    towers = [(sx * wx, sz * wz) for sx in (-1, 1) for sz in (-1, 1)] + [(0, wz), (0, -wz), (wx, 0), (-wx, 0)]
    for k, (x, z) in enumerate(towers):
        out.append(at(f"Tower{k}", x, z, [
            painted("Keep", CYLINDER, stone, pos=[0, 4.5, 0], scale=[5, 9, 5]),
            painted("Ring", CYLINDER, dark, pos=[0, 9.1, 0], scale=[5.6, 0.4, 5.6]),
            painted("Roof", CONE, rgb(0.62, 0.26, 0.2), pos=[0, 11.0, 0], scale=[5.8, 3.6, 5.8]),
            painted("Flag", BOX, rgb(0.95, 0.8, 0.2), pos=[0.5, 13.6, 0], scale=[1.0, 0.6, 0.05]),
        ]))
    for k, (x, z) in enumerate(ring(level, rng, 12, FENCE_GAP + 14, 30)):
        out.append(painted(f"Cypress{k}", CONE, rgb(0.2, 0.42, 0.26), pos=round3([x, 3, z]), scale=[1.6, 6, 1.6]))
    # Half way from the truck's start to the wall's nearest corner: the gables and the wall.
    sx, sz = level.places["truckStart"][:2]
    corner = (wx * (1 if sx >= 0 else -1), wz * (1 if sz >= 0 else -1))
    return out, ((sx + corner[0]) / 2, (sz + corner[1]) / 2)


def industrial(level, rng):
    """Silos, stacks of containers and a smoking hall round the town; turbines on a windy ridge."""
    out = []
    boxes = [rgb(0.82, 0.3, 0.2), rgb(0.2, 0.45, 0.7), rgb(0.95, 0.7, 0.2), rgb(0.3, 0.6, 0.4), rgb(0.6, 0.6, 0.62)]
    for k, (x, z) in enumerate(ring(level, rng, 10, FENCE_GAP + 3, 18)):
        stack = [painted(f"Box{j}", BOX, rng.choice(boxes), pos=round3([0, 1.3 + 2.6 * j, 0]), scale=[2.5, 2.6, 6.0],
                         texture="stripes", textureScale=[1, 8]) for j in range(rng.randint(1, 3))]
        out.append(at(f"Containers{k}", x, z, stack, rng.choice([0, 90])))
    for k, (x, z) in enumerate(ring(level, rng, 4, FENCE_GAP + 18, 16)):
        out.append(at(f"Silos{k}", x, z, [
            *[painted(f"Silo{j}", CYLINDER, rgb(0.78, 0.79, 0.8), pos=[j * 4.2, 5, 0], scale=[3.8, 10, 3.8]) for j in range(3)],
            *[painted(f"Top{j}", CONE, rgb(0.62, 0.64, 0.66), pos=[j * 4.2, 10.8, 0], scale=[3.8, 1.6, 3.8]) for j in range(3)],
        ], rng.choice([0, 90])))
    x, z = ring(level, rng, 1, FENCE_GAP + 20, 6)[0]
    hall = (x, z)
    out.append(at("Hall", x, z, [
        painted("Walls", BOX, rgb(0.62, 0.48, 0.4), pos=[0, 4, 0], scale=[24, 8, 14]),
        painted("Roof", BOX, rgb(0.45, 0.47, 0.5), pos=[0, 8.2, 0], scale=[24.6, 0.4, 14.6]),
        *[painted(f"Stack{j}", CYLINDER, rgb(0.56, 0.3, 0.24), pos=[-6 + 6 * j, 12, -3], scale=[1.6, 8, 1.6]) for j in range(3)],
        *[node(f"Smoke{j}", pos=[-6 + 6 * j, 16.2, -3], components=[
            comp("ParticleEmitter", emitting=True, rate=5.0, lifetime=4.0, size=2.4, speed=2.0, gravity=-0.4,
                 color=[0.8, 0.8, 0.82, 0.5])]) for j in range(3)],
    ], rng.choice([0, 90])))
    if level.look.name == "windy":
        for k, (x, z) in enumerate(ring(level, rng, 7, FENCE_GAP + 14, 30)):
            out.append(at(f"Turbine{k}", x, z, [
                painted("Mast", CYLINDER, rgb(0.95, 0.95, 0.96), pos=[0, 9, 0], scale=[0.8, 18, 0.8]),
                node("Rotor", pos=[0, 18, 0.6], components=[comp("Animator", controller="TurbineSpin")], children=[
                    painted("Hub", SPHERE, rgb(0.9, 0.9, 0.92), scale=[1.2, 1.2, 1.2]),
                    *[node(f"Blade{j}", rot=[0, 0, 120 * j], children=[
                        painted("Blade", BOX, rgb(0.96, 0.96, 0.97), pos=[0, 3.8, 0], scale=[0.5, 7.6, 0.12])])
                      for j in range(3)],
                ]),
            ], rng.choice([0, 180])))
    # Half way from the hall to the town's middle: the hall and the sheds both in view.
    return out, (hall[0] * 0.6, hall[1] * 0.6)


def fireflies(level):
    """Firefly Fields: lights drifting low over every park."""
    t = level.town
    out = []
    for (i, j), use in sorted(level.cell_use.items()):
        if use != "park":
            continue
        cx, cz = t.cell_centre(i, j)
        for k, (dx, dz) in enumerate(((-0.25, -0.25), (0.25, 0.2), (0.0, 0.0))):
            out.append(node(f"Fireflies{i}_{j}_{k}", pos=round3([cx + dx * t.bw, 0.8, cz + dz * t.bd]), components=[
                comp("ParticleEmitter", emitting=True, rate=3.0, lifetime=2.6, size=0.22, speed=0.7, gravity=-0.1,
                     color=[0.85, 1.0, 0.35, 0.95])]))
    return out


def biggest_park(level):
    """The park nearest the truck's start, or the start itself in a town without parks."""
    sx, sz = level.places["truckStart"][:2]
    parks = [level.town.cell_centre(*c) for c, use in sorted(level.cell_use.items()) if use == "park"]
    if not parks:
        return sx, sz
    return min(parks, key=lambda p: (p[0] - sx) ** 2 + (p[1] - sz) ** 2)


def glow(name, pos, size, colour):
    """A soft disc of light lying on the ground (or facing up): no shape, only light."""
    return painted(name, PLANE, colour, pos=round3(pos), scale=round3([size, 1, size]), texture="glow", transparent=True)


def lit(colour):
    return {"emission": [round3(c * 0.9) for c in colour[:3]]}


def lantern_strings(level, rng):
    """Lantern Row: strings of paper lanterns across every road, between the kerbs."""
    t = level.town
    colours = [rgb(1.0, 0.35, 0.2), rgb(1.0, 0.7, 0.2), rgb(1.0, 0.9, 0.45), rgb(0.95, 0.45, 0.6)]
    out = []
    for n, (axis, x, z, length) in enumerate(t.road_segments()):
        across = [0, 0, 1] if axis == "x" else [1, 0, 0]
        half = t.road / 2 + 0.6
        parts = [painted("Cable", BOX, rgb(0.15, 0.15, 0.15), pos=[0, 5.6, 0],
                         scale=[0.04, 0.04, 2 * half] if axis == "x" else [2 * half, 0.04, 0.04])]
        for k in range(5):
            d = -half + (k + 0.5) * 2 * half / 5
            c = colours[(n + k) % 4]
            parts.append(painted(f"Lantern{k}", SPHERE, c, pos=round3([across[0] * d, 5.3, across[2] * d]),
                                 scale=[0.55, 0.7, 0.55], **lit(c)))
        out.append(at(f"Lanterns{n + 1:02d}", x, z, parts))
    return out


def park_spots(level, rng, per_park):
    t = level.town
    for (i, j), use in sorted(level.cell_use.items()):
        if use != "park":
            continue
        x0, z0, x1, z1 = t.cell_rect(i, j)
        for _ in range(per_park):
            yield rng.uniform(x0 + 2, x1 - 2), rng.uniform(z0 + 2, z1 - 2)


def moon_ponds(level, rng):
    """Moonlit Mews: a pond in each park with the moon's light on it."""
    out = []
    for k, (x, z) in enumerate(park_spots(level, rng, 1)):
        out.append(at(f"Pond{k}", x, z, [
            painted("Water", CYLINDER, rgb(0.16, 0.28, 0.46), pos=[0, 0.03, 0], scale=[7, 0.02, 5]),
            glow("Moonlight", [0.8, 0.05, 0.4], 4.5, rgb(0.85, 0.92, 1.0, 0.8)),
        ]))
    return out


def night_flowers(level, rng):
    """Starry Gardens: flower beds that glow in every park."""
    colours = [rgb(1.0, 0.55, 0.85, 0.9), rgb(0.6, 0.8, 1.0, 0.9), rgb(1.0, 0.95, 0.5, 0.9), rgb(0.75, 0.6, 1.0, 0.9)]
    return [glow(f"Flowers{k}", [x, 0.05, z], rng.uniform(1.2, 2.2), colours[k % 4])
            for k, (x, z) in enumerate(park_spots(level, rng, 9))]


def owl_wood(level, rng):
    """Owl Hollow: a dark wood round the town, owls' eyes shining in it."""
    out = []
    for k, (x, z) in enumerate(ring(level, rng, 40, FENCE_GAP + 3, 24)):
        h = rng.uniform(5, 9)
        out.append(painted(f"Pine{k}", CONE, rgb(0.05, 0.13, 0.08), pos=round3([x, h / 2, z]), scale=round3([h * 0.45, h, h * 0.45])))
    eyes = rgb(1.0, 0.85, 0.25)
    for k, (x, z) in enumerate(ring(level, rng, 10, FENCE_GAP + 2, 10)):
        out.append(at(f"Owl{k}", x, z, [
            painted("EyeL", SPHERE, eyes, pos=[-0.22, 3.2, 0], scale=[0.22, 0.22, 0.22], **lit(eyes)),
            painted("EyeR", SPHERE, eyes, pos=[0.22, 3.2, 0], scale=[0.22, 0.22, 0.22], **lit(eyes))]))
    return out


def neon_signs(level, rng):
    """Midnight City: neon signs over the doors of a third of the houses."""
    colours = [rgb(1.0, 0.25, 0.6), rgb(0.2, 0.9, 1.0), rgb(0.7, 0.3, 1.0), rgb(1.0, 0.8, 0.2)]
    out = []
    for n, h in enumerate(level.houses):
        if n % 3:
            continue
        w, ht, d = h["size"]
        yaw = math.radians(h["yaw"])
        fx, fz = math.sin(yaw), math.cos(yaw)
        c = colours[(n // 3) % 4]
        x, z = h["x"] + fx * (d / 2 + 0.08), h["z"] + fz * (d / 2 + 0.08)
        out.append(painted(f"Neon{n + 1:03d}", BOX, c, pos=round3([x, ht * 0.82, z]), rot=[0, round3(h["yaw"]), 0],
                           scale=round3([w * 0.5, 0.45, 0.08]), **lit(c)))
    return out


NIGHT = {"lantern": lantern_strings, "moonlit": moon_ponds, "starry": night_flowers, "owl": owl_wood,
         "firefly": lambda level, rng: fireflies(level), "midnight": neon_signs}


BUILD = {"suburb": suburb, "harbour": harbour, "oldtown": oldtown, "industrial": industrial}


def dim(n, factor):
    """Night: the scenery in the dark, all but what glows."""
    for c in n.get("components", []):
        m = c.get("fields", {}).get("material")
        if isinstance(m, dict) and "emission" not in m:
            m["color"] = [round3(v * factor) for v in m["color"][:3]] + m["color"][3:]
    for child in n.get("children", []):
        dim(child, factor)


def around(level, rng):
    """The scenery's root and the point the level's opening view looks at."""
    children, feature = BUILD[level.look.style](level, rng)
    scenery = node("Scenery", children=children)
    if level.night:
        dim(scenery, 0.42)
        scenery["children"] += NIGHT[level.look.name](level, rng)
    return scenery, feature


def animators():
    return {"TurbineSpin": controller([{"name": "Spin", "clip": "TurbineSpin", "loop": True}], [
        clip("TurbineSpin", 4.0, [track("", "rotation", [[0, [0, 0, 0]], [4.0, [0, 0, 360]]])], loop=True)])}
