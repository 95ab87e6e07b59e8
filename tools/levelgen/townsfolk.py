"""The townsfolk of a level: walkers going round the blocks, residents at their doorsteps, a
cheering crowd at the money spot, and the big houses that turn see-through in front of the truck.

kit.py takes the templates, animator controllers and materials from here; levelgen.py reads a
level's "pedestrians" section through read() and adds the "Townsfolk" root from nodes().

People are built from the kit's unit primitives: legs and arms hang from pivots at the hips and
shoulders, so the clips only turn those pivots and bob the body.
"""

import math
import random

import kit
from kit import BOX, CYLINDER, SPHERE, comp, mat, node, ref, shape, template_ref

# Tuning of the people, set in the templates (the components leave them to the scene).
WALKER = {"SafetyDistance": 8.0, "runSpeed": 5.5, "walkSpeed": 1.6}
RESIDENT = {"SafetyDistance": 7.0, "runSpeed": 5.0, "walkSpeed": 1.8}
PERSON_SCALE = 1.4
AGENT = {"radius": 0.35, "height": 1.9, "acceleration": 10.0, "angularSpeed": 540.0}

# Walk loops run along the road's edge a step outside a block, clear of the houses' fronts, the
# park trees and the corner lamps.
KERB_OUT = 1.0
DOORSTEP = 1.7          # in front of a house's door, just past the navigation mesh's margin
# Distances of the spectators from the money spot: past the truck's reach while it collects
# (its centre within 2.5 of the spot and 4.3 from its centre to its shovel's teeth).
CROWD_RING = (7.5, 12.5)
CROWD_GAP = 1.3         # between two spectators
CHEER_ZONE = [8.0, 3.0, 7.0]

# (shirt, trousers, skin, hair or hat); every person takes the next look in turn.
LOOKS = [
    ("ShirtRed", "TrousersBlue", "SkinLight", "HairBrown"),
    ("ShirtYellow", "TrousersGrey", "SkinTan", "CapBlue"),
    ("ShirtGreen", "TrousersBrown", "SkinDark", "HairBlack"),
    ("ShirtPurple", "TrousersBlue", "SkinLight", "HairBlonde"),
    ("ShirtWhite", "TrousersGrey", "SkinTan", "CapRed"),
    ("ShirtOrange", "TrousersBrown", "SkinLight", "HairGrey"),
]
SEE_THROUGH = "SeeThrough"
BIG_HOUSE_HEIGHT = 7.0
# The parts of a big house that turn see-through; each has its own trigger volume, a little
# smaller than its box so the parts do not touch one another.
BIG_HOUSE_PARTS = ("Body", "Roof", "RoofTop")


class PedestrianError(Exception):
    pass


# ---------------------------------------------------------------------------------------------
# People

def person_model(look):
    shirt, trousers, skin, top = look
    cap = top.startswith("Cap")

    def limb(name, pos, length, width, material):
        return node(name, pos=pos, children=[
            shape("Limb", BOX, material, pos=[0, -length / 2, 0], scale=[width, length, width])])

    # Both the hair and a cap are in the model; a look shows one of them.
    hair = [dict(shape("Hair", SPHERE, "HairBrown" if cap else top, pos=[0, 1.84, -0.03], scale=[0.42, 0.3, 0.42]),
                 active=not cap),
            dict(shape("CapCrown", CYLINDER, top if cap else "CapBlue", pos=[0, 1.93, 0], scale=[0.42, 0.12, 0.42]),
                 active=cap),
            dict(shape("CapPeak", BOX, top if cap else "CapBlue", pos=[0, 1.89, 0.24], scale=[0.34, 0.05, 0.2]),
                 active=cap)]
    # Larger than life, like the rest of the toy town, so that people read from the camera's height.
    return node("Body", scale=[PERSON_SCALE] * 3, children=[
        limb("LegL", [-0.13, 0.86, 0], 0.86, 0.21, trousers),
        limb("LegR", [0.13, 0.86, 0], 0.86, 0.21, trousers),
        shape("Torso", BOX, shirt, pos=[0, 1.17, 0], scale=[0.52, 0.64, 0.32], shadow=True),
        limb("ArmL", [-0.34, 1.44, 0], 0.62, 0.16, shirt),
        limb("ArmR", [0.34, 1.44, 0], 0.62, 0.16, shirt),
        shape("Head", SPHERE, skin, pos=[0, 1.72, 0], scale=[0.38, 0.4, 0.38]),
    ] + hair)


def look_overrides(look):
    """Overrides that give a template's person another look."""
    shirt, trousers, skin, top = look
    over = {}
    for path, material in (("Body/LegL/Limb", trousers), ("Body/LegR/Limb", trousers), ("Body/Torso", shirt),
                           ("Body/ArmL/Limb", shirt), ("Body/ArmR/Limb", shirt), ("Body/Head", skin)):
        over[path] = {"components": {"MeshRenderer": {"material": material}}}
    # A cap and hair are different nodes: the template's hair is swapped for the look's own.
    if top.startswith("Cap"):
        over["Body/Hair"] = {"active": False}
        over["Body/CapCrown"] = {"active": True, "components": {"MeshRenderer": {"material": top}}}
        over["Body/CapPeak"] = {"active": True, "components": {"MeshRenderer": {"material": top}}}
    else:
        over["Body/Hair"] = {"components": {"MeshRenderer": {"material": top}}}
    return over


def dust():
    return node("Dust", active=False, pos=[0, 0.15, -0.2], components=[
        comp("ParticleEmitter", emitting=True, rate=18.0, lifetime=0.5, size=0.25, speed=1.0,
             color=[0.85, 0.8, 0.7, 0.7])])


def agent():
    return comp("NavAgent", speed=WALKER["walkSpeed"], **AGENT)


def walker_template():
    return node("Walker", components=[
        agent(),
        comp("Animator", controller="Walker"),
        comp("WalkingPersonController", walkPoints=[], navMeshAgent=ref(".", "NavAgent"), Player=None,
             RunParticle=ref("Dust"), _animator=ref(".", "Animator"), **WALKER),
    ], children=[person_model(LOOKS[0]), dust()])


def resident_template():
    return node("Resident", components=[
        agent(),
        comp("Animator", controller="Resident"),
        comp("RunHumanController", Player=None, _nawMesh=ref(".", "NavAgent"), RunParticle=ref("Dust"),
             cheerParticle=template_ref("CheerEffect"), **RESIDENT),
    ], children=[person_model(LOOKS[0]), dust()])


def spectator_template():
    # A standing spectator has an agent that never walks: the truck's body moves it aside.
    return node("Spectator", components=[
        comp("NavAgent", speed=0.0, **AGENT),
        comp("Animator", controller="Spectator"),
        comp("StaticHumanController", cheerParticle=template_ref("CheerEffect"), startCheering=False),
    ], children=[person_model(LOOKS[0])])


def cheer_effect():
    # Confetti over the head; the clip switches it off when the burst is over.
    return node("CheerEffect", pos=[0, 3.0, 0], components=[
        comp("ParticleEmitter", emitting=True, rate=40.0, lifetime=0.7, size=0.18, speed=3.0,
             color=[1.0, 0.55, 0.75, 1.0]),
        comp("Animator", controller="CheerEffect"),
    ])


def big_house():
    """The house of the hand-written House template, its body and roofs see-through capable."""
    def part(name, pos, scale, material, shadow=False):
        fields = {"mesh": BOX, "material": mat(material)}
        if shadow:
            fields["castShadow"] = True
        return node(name, pos=pos, scale=scale, components=[
            comp("MeshRenderer", **fields),
            comp("BoxCollider", isTrigger=True, size=[0.98, 0.9, 0.98]),
            comp("BigHouseController", TransparentMat=mat(SEE_THROUGH)),
        ])
    return node("BigHouse", components=[comp("NavObstacleBox", center=[0, 0.5, 0], size=[1, 1, 1])], children=[
        part("Body", [0, 0.5, 0], None, "HouseCream", shadow=True),
        part("Roof", [0, 1.06, 0], [1.16, 0.12, 1.16], "RoofRed"),
        part("RoofTop", [0, 1.17, 0], [0.8, 0.12, 0.8], "RoofRed"),
        shape("Door", BOX, "Door", pos=[0, 0.2, 0.505], scale=[0.16, 0.4, 0.02]),
        shape("WindowL", BOX, "Window", pos=[-0.3, 0.6, 0.505], scale=[0.2, 0.22, 0.02]),
        shape("WindowR", BOX, "Window", pos=[0.3, 0.6, 0.505], scale=[0.2, 0.22, 0.02]),
    ])


def templates():
    for look in LOOKS:
        for m in look:
            mat(m)
    return {"Walker": walker_template(), "Resident": resident_template(), "Spectator": spectator_template(),
            "CheerEffect": cheer_effect(), "BigHouse": big_house()}


# ---------------------------------------------------------------------------------------------
# Animators

def rot(path, keys):
    return kit.track(path, "rotation", [[t, [x, 0, 0]] for t, x in keys])


def swing(length, leg, arm):
    """A stride: legs and arms swing in opposition, the body bobs twice."""
    h, q = length / 2, length / 4
    return [rot("Body/LegL", [(0, leg), (h, -leg), (length, leg)]),
            rot("Body/LegR", [(0, -leg), (h, leg), (length, -leg)]),
            rot("Body/ArmL", [(0, -arm), (h, arm), (length, -arm)]),
            rot("Body/ArmR", [(0, arm), (h, -arm), (length, arm)]),
            kit.track("Body", "position", [[0, [0, 0, 0]], [q, [0, 0.06, 0]], [h, [0, 0, 0]],
                                           [h + q, [0, 0.06, 0]], [length, [0, 0, 0]]])]


def look_around(length):
    return [kit.track("Body", "rotation", [[0, [0, 0, 0]], [length * 0.25, [0, 50, 0]], [length * 0.6, [0, -50, 0]],
                                           [length, [0, 0, 0]]]),
            rot("Body/ArmL", [(0, 0), (length, 0)]), rot("Body/ArmR", [(0, 0), (length, 0)]),
            rot("Body/LegL", [(0, 0), (length, 0)]), rot("Body/LegR", [(0, 0), (length, 0)])]


def cheer(length):
    """Arms up, a hop, arms down; the effect at the top of the hop, the cheer over at the end."""
    arms = [(0, 0), (0.2, -160), (length - 0.2, -160), (length, 0)]
    tracks = [kit.track("Body/ArmL", "rotation", [[t, [x, 0, -15 if x else 0]] for t, x in arms]),
              kit.track("Body/ArmR", "rotation", [[t, [x, 0, 15 if x else 0]] for t, x in arms]),
              kit.track("Body", "position", [[0, [0, 0, 0]], [0.25, [0, 0, 0]], [0.45, [0, 0.35, 0]],
                                             [0.65, [0, 0, 0]], [0.85, [0, 0.35, 0]], [1.05, [0, 0, 0]],
                                             [length, [0, 0, 0]]]),
              rot("Body/LegL", [(0, 0), (length, 0)]), rot("Body/LegR", [(0, 0), (length, 0)]),
              kit.track("Body", "rotation", [[0, [0, 0, 0]], [length, [0, 0, 0]]])]
    # The reset comes a moment before the end: the transition out at exit time 1 may be taken in
    # the step that reaches the end, before an event at the very end fires.
    events = [{"time": 0.45, "action": "CheerParticlePlay"}, {"time": round(length - 0.05, 3), "action": "ResetCheer"}]
    return tracks, events


def idle(length):
    return [kit.track("Body", "rotation", [[0, [0, 0, 0]], [length, [0, 0, 0]]]),
            kit.track("Body", "position", [[0, [0, 0, 0]], [length / 2, [0, 0.03, 0]], [length, [0, 0, 0]]]),
            rot("Body/ArmL", [(0, 0), (length / 2, -8), (length, 0)]),
            rot("Body/ArmR", [(0, 0), (length / 2, -8), (length, 0)]),
            rot("Body/LegL", [(0, 0), (length, 0)]), rot("Body/LegR", [(0, 0), (length, 0)])]


def bool_param(name, default=False):
    return {"name": name, "type": "bool", "default": default}


def when(param, value):
    return {"param": param, "equals": value}


CHEER_LENGTH = 1.5


def animators():
    clip = kit.clip
    walk = clip("PersonWalk", 0.8, swing(0.8, 28, 24), loop=True)
    run = clip("PersonRun", 0.45, swing(0.45, 50, 55), loop=True)
    cheer_tracks, cheer_events = cheer(CHEER_LENGTH)
    return {
        # Walking round the loop, now and then a stop to look around; running while in danger.
        "Walker": kit.controller(
            [{"name": "Walk", "clip": "PersonWalk", "loop": True},
             {"name": "LookArround", "clip": "PersonLookAround", "loop": False},
             {"name": "Run", "clip": "PersonRun", "loop": True}],
            [walk, clip("PersonLookAround", 2.4, look_around(2.4)), run],
            parameters=[bool_param("Danger")],
            transitions=[
                {"from": "Walk", "to": "LookArround", "exitTime": 9.0, "conditions": [when("Danger", False)]},
                {"from": "LookArround", "to": "Walk", "exitTime": 1.0},
                {"from": "Walk", "to": "Run", "conditions": [when("Danger", True)]},
                # Half a stride at least, so a start that has not picked up speed yet keeps running.
                {"from": "Run", "to": "Walk", "exitTime": 0.5, "conditions": [when("Danger", False)]},
            ]),
        # At home looking around; running away, walking back, home again; cheering.
        "Resident": kit.controller(
            [{"name": "LookAround", "clip": "PersonLookAround", "loop": True},
             {"name": "Run", "clip": "PersonRun", "loop": True},
             {"name": "Walk", "clip": "PersonWalk", "loop": True},
             {"name": "Cheer", "clip": "PersonCheer", "loop": False}],
            [clip("PersonLookAround", 2.4, look_around(2.4)), run, walk,
             clip("PersonCheer", CHEER_LENGTH, cheer_tracks, cheer_events)],
            parameters=[bool_param("Danger"), bool_param("ImHome", True)],
            transitions=[
                {"from": "LookAround", "to": "Run", "conditions": [when("Danger", True)]},
                {"from": "Run", "to": "Walk", "exitTime": 0.5, "conditions": [when("Danger", False)]},
                {"from": "Walk", "to": "LookAround", "conditions": [when("ImHome", True)]},
                {"from": "Cheer", "to": "LookAround", "exitTime": 1.0, "conditions": [when("ImHome", True)]},
                {"from": "Cheer", "to": "Walk", "exitTime": 1.0, "conditions": [when("ImHome", False)]},
            ]),
        "Spectator": kit.controller(
            [{"name": "Idle", "clip": "PersonIdle", "loop": True},
             {"name": "Cheer", "clip": "PersonCheer", "loop": False}],
            [clip("PersonIdle", 1.6, idle(1.6), loop=True), clip("PersonCheer", CHEER_LENGTH, cheer_tracks, cheer_events)],
            transitions=[{"from": "Cheer", "to": "Idle", "exitTime": 1.0}]),
        "CheerEffect": kit.controller([{"name": "Burst", "clip": "CheerBurst"}], [
            clip("CheerBurst", 0.9, [kit.track("", "active", [[0, True], [0.9, False]])])]),
    }


# ---------------------------------------------------------------------------------------------
# A level's townsfolk

def read(level, desc):
    """Reads the "pedestrians" section strictly; returns what nodes() needs and the plan's view."""
    rd = level.rd
    rd.obj(desc, "pedestrians", optional=("walkers", "residents", "crowd"))
    loops = []  # (points, walkers on it)
    for k, w in enumerate(rd.array(desc.get("walkers", []), "pedestrians.walkers")):
        where = f"pedestrians.walkers[{k}]"
        rd.obj(w, where, optional=("loop", "block", "count"))
        if ("loop" in w) == ("block" in w):
            rd.fail(where, "give exactly one of loop, block")
        count = rd.integer(w.get("count", 1), f"{where}.count", 1, 12)
        if "loop" in w:
            points = [level.place(s, f"{where}.loop[{n}]", opens_block=False)[:2]
                      for n, s in enumerate(rd.array(w["loop"], f"{where}.loop"))]
            if len(points) < 2:
                rd.fail(f"{where}.loop", "a loop needs at least two points")
        else:
            points = kerb_loop(level.town, level.cell(w["block"], f"{where}.block"))
        loops.append((points, count))
    homes = []
    for k, r in enumerate(rd.array(desc.get("residents", []), "pedestrians.residents")):
        where = f"pedestrians.residents[{k}]"
        rd.obj(r, where, required=("home",), optional=("count",))
        homes.append((level.cell(r["home"], f"{where}.home"), rd.integer(r.get("count", 1), f"{where}.count", 1, 12),
                      where))
    crowd = {"spectators": 0, "residents": 0}
    if "crowd" in desc:
        c = rd.obj(desc["crowd"], "pedestrians.crowd", optional=("spectators", "residents"))
        crowd = {key: rd.integer(c.get(key, 0), f"pedestrians.crowd.{key}", 0, 30) for key in crowd}
    return {"loops": loops, "homes": homes, "crowd": crowd}


def kerb_loop(town, cell):
    """The four corners round a block, anticlockwise from its south-west corner."""
    x0, z0, x1, z1 = town.cell_rect(*cell)
    o = KERB_OUT
    return [(x0 - o, z0 - o), (x1 + o, z0 - o), (x1 + o, z1 + o), (x0 - o, z1 + o)]


def plan_view(section):
    """The walk loops in the plan: every point must be reachable from the truck's start."""
    return {"walkers": [[kit.round3([x, z]) for x, z in pts] for pts, _ in section["loops"]],
            "residents": [list(cell) for cell, _, _ in section["homes"]]}


def along(points, t):
    """The point a share t (0..1) of the way round the closed loop, and the index of the next corner."""
    lengths = [math.dist(points[k], points[(k + 1) % len(points)]) for k in range(len(points))]
    d = t * sum(lengths)
    for k, seg in enumerate(lengths):
        if d <= seg or k == len(points) - 1:
            a, b = points[k], points[(k + 1) % len(points)]
            f = d / seg if seg > 0 else 0
            return (a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f), (k + 1) % len(points)
        d -= seg


def doorsteps(level, cell):
    """Doorsteps of the houses in a block, west to east; (x, z, yaw facing out of the door)."""
    x0, z0, x1, z1 = level.town.cell_rect(*cell)
    out = []
    for h in level.houses:
        if not (x0 <= h["x"] <= x1 and z0 <= h["z"] <= z1):
            continue
        d = h["size"][2]
        yaw = h["yaw"]
        # The door is on the house's local +z face.
        fx, fz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
        r = d / 2 + DOORSTEP
        out.append((h["x"] + fx * r, h["z"] + fz * r, yaw))
    return sorted(out)


def crowd_spots(level, wanted):
    """Free spots round the money spot on its own block, nearest first, apart from each other."""
    mx, mz, _ = level.places["moneySpot"]
    cell = None
    for i in range(level.town.bx):
        for j in range(level.town.bz):
            x0, z0, x1, z1 = level.town.cell_rect(i, j)
            if x0 <= mx <= x1 and z0 <= mz <= z1:
                cell = (x0, z0, x1, z1)
    spots = []
    if cell is None or wanted == 0:
        return spots
    rings = [CROWD_RING[0] + 1.25 * k for k in range(int((CROWD_RING[1] - CROWD_RING[0]) / 1.25) + 1)]
    for ring in rings:
        n = int(2 * math.pi * ring / CROWD_GAP)
        for k in range(n):
            a = 2 * math.pi * k / n
            x, z = mx + ring * math.cos(a), mz + ring * math.sin(a)
            if not (cell[0] + 1.0 <= x <= cell[2] - 1.0 and cell[1] + 1.0 <= z <= cell[3] - 1.0):
                continue
            # Clear of every game place but the money spot itself, and of the others in the crowd.
            if any(what != "moneySpot" and point_near_rect(x, z, r, 0.8) for r, what in level.reserved):
                continue
            if any(math.dist((x, z), s[:2]) < CROWD_GAP for s in spots):
                continue
            spots.append((x, z, math.degrees(math.atan2(mx - x, mz - z))))
    # Nearest to the camera's side of the spot first: the crowd faces the money, seen from the south.
    spots.sort(key=lambda s: (round(math.dist((s[0], s[1]), (mx, mz)), 1), s[1]))
    if len(spots) < wanted:
        raise PedestrianError(f"no room for {wanted} people round the money spot (found {len(spots)})")
    return spots[:wanted]


def point_near_rect(x, z, r, margin):
    return r[0] - margin <= x <= r[2] + margin and r[1] - margin <= z <= r[3] + margin


def person(template, name, x, z, yaw, look, fields, component):
    over = look_overrides(look)
    over["."] = {"components": {component: fields}}
    n = {"template": template, "name": name, "position": kit.round3([x, 0.0, z])}
    if round(yaw, 3):
        n["rotation"] = kit.round3([0.0, yaw, 0.0])
    n["overrides"] = over
    return n


def nodes(level, section):
    """The "Townsfolk" root, or None when the level has nobody."""
    if section is None:
        return None
    rng = random.Random(level.seed * 31 + 9)
    truck = ref("Truck")
    looks = iter(lambda: LOOKS[rng.randrange(len(LOOKS))], None)
    children = []
    loop_nodes = []
    walkers = []
    for k, (points, count) in enumerate(section["loops"]):
        name = f"Loop{k + 1:02d}"
        loop_nodes.append(node(name, children=[node(f"P{n + 1}", pos=kit.round3([x, 0.0, z]))
                                               for n, (x, z) in enumerate(points)]))
        for w in range(count):
            (x, z), nxt = along(points, (w + rng.random() * 0.5) / count)
            order = [(nxt + n) % len(points) for n in range(len(points))]
            if w % 2 == 1:
                # Every other walker goes round the other way, aiming at the corner behind it.
                back = (nxt - 1) % len(points)
                order = [(back - n) % len(points) for n in range(len(points))]
            tx, tz = points[order[0]]
            yaw = math.degrees(math.atan2(tx - x, tz - z))
            walkers.append(person("Walker", f"Walker{len(walkers) + 1:02d}", x, z, yaw, next(looks), {
                "Player": truck, "walkPoints": [ref(f"Townsfolk/Loops/{name}/P{n + 1}") for n in order]},
                "WalkingPersonController"))
    residents = []
    for cell, count, where in section["homes"]:
        steps = doorsteps(level, cell)
        if len(steps) < count:
            level.rd.fail(where, f"the block has {len(steps)} houses, not enough for {count} residents")
        for x, z, yaw in rng.sample(steps, count):
            residents.append(person("Resident", f"Resident{len(residents) + 1:02d}", x, z, yaw, next(looks),
                                    {"Player": truck}, "RunHumanController"))
    crowd = section["crowd"]
    try:
        spots = crowd_spots(level, crowd["spectators"] + crowd["residents"])
    except PedestrianError as e:
        level.rd.fail("pedestrians.crowd", str(e))
    fans = []
    cheering = []
    for k, (x, z, yaw) in enumerate(spots):
        if k < crowd["residents"]:
            name = f"Fan{len(fans) + 1:02d}"
            fans.append(person("Resident", name, x, z, yaw, next(looks), {"Player": truck}, "RunHumanController"))
        else:
            name = f"Spectator{k - crowd['residents'] + 1:02d}"
            # One in three is already cheering when the level opens.
            fans.append(person("Spectator", name, x, z, yaw, next(looks), {"startCheering": k % 3 == 0},
                               "StaticHumanController"))
        cheering.append(ref(f"Townsfolk/{name}"))
    if loop_nodes:
        children.append(node("Loops", children=loop_nodes))
    children += walkers + residents + fans
    if cheering:
        mx, mz, _ = level.places["moneySpot"]
        children.append(node("CheerZone", pos=kit.round3([mx, 0.0, mz]), components=[
            comp("BoxCollider", isTrigger=True, center=[0, 1.5, 0], size=CHEER_ZONE),
            comp("CheerController", nearPersons=cheering)]))
    if not children:
        return None
    return node("Townsfolk", children=children)


# ---------------------------------------------------------------------------------------------
# The camera's helper and the houses

def camera_helper():
    """A long box along the line from the camera down to the truck's wheels (the follow camera
    looks 7.3 degrees above that line, 32 m from the truck), from well in front of the camera to
    5.7 m short of the truck: big houses and tree crowns it touches turn see-through. It ends
    above the zones on the ground (3 m high), which it leaves alone."""
    return node("CameraHelper", tag="CameraHelper", rot=[7.3, 0, 0], components=[
        comp("BoxCollider", isTrigger=False, center=[0, 0, 14.75], size=[4.0, 3.0, 23.5])])


def camera_helper_near():
    """A level box just over the zones (3.05 to 4.95 m high) on the camera's side of the truck,
    from the truck's middle 4 m towards the camera and 3 m to either side: the crowns of the
    trees the truck's body can come closest to, which hide its lower half, turn see-through.
    Placed in the camera's space where the driving view puts the truck, turned level."""
    return node("CameraHelperNear", tag="CameraHelper", pos=[0, -2.81, 27.66], rot=[-46.5, 0, 0], components=[
        comp("BoxCollider", isTrigger=False, size=[6.0, 1.9, 4.0])])


def house_template(dims):
    """Houses tall enough to hide the truck from the camera (the large ones) can turn see-through."""
    return "BigHouse" if dims[1] >= BIG_HOUSE_HEIGHT else "House"
