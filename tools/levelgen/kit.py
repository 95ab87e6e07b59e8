"""The game's object kit: templates, animator controllers and clips shared by every level.

levelgen.py writes these files next to the level scenes (content/templates/, content/animators/,
content/animations/) and checks them the same way, so a scene and the templates it instantiates
never disagree about a node path. The scenes reach into the templates through the paths named
here (TRUCK_PARTS, HUD_PATHS, ...); change a path here and both sides follow.

The kit is the bottom layer: the feature modules (chests.py, clawtruck.py, settings_ui.py, ...)
build on its blocks, and it imports none of them. levelgen.py puts the pieces together: the
features' templates and controllers beside the kit's, their controls and panels in hud().

Every visual is a unit primitive (Box 0, Cylinder 1, Sphere 2, Cone 3, Plane 4, Quad 5) centred
on its node, scaled and coloured: a bright, clean toy look.
"""

BOX, CYLINDER, SPHERE, CONE, PLANE, QUAD = range(6)

# Part models per truck; both trucks have as many of each.
WHEEL_SETS = 5
CABINS = 3
CONTAINERS = 10
TRUCKS = ("Truck0", "Truck1")
# Slot layout of a container: 12 cells, 3 across and 4 along, local to the slot parent.
CONTAINER_CELLS = [[x, 0, z] for z in (-1.05, -0.35, 0.35, 1.05) for x in (-0.62, 0, 0.62)]
# Money stack cells under the money spot: a 3 x 3 square (cell 0 first used by the 9th note).
STACK_CELLS = [[-0.95, 0, -0.5], [-0.95, 0, 0], [0, 0, -0.5], [0, 0, 0], [0.95, 0, -0.5], [-0.95, 0, 0.5],
               [0.95, 0, 0.5], [0, 0, 0.5], [0.95, 0, 0]]

# Trash templates by kind; a level's pieces take the variants of their kind in turn.
TRASH_VARIANTS = {
    "small": ("TrashBag", "TrashBottle", "TrashCan"),
    "big": ("TrashBox", "TrashTire"),
    "veryBig": ("TrashSofa", "TrashFridge"),
}


def part_path(truck, kind, index=None):
    """Path below the truck's root of a part list's parent ("Wheels", "Cabins", "Containers") or
    of one model in it."""
    base = f"Model/{truck}/{kind}"
    if index is None:
        return base
    names = {"Wheels": "Wheels", "Cabins": "Cabin", "Containers": "Container"}
    return f"{base}/{names[kind]}{index}"


# Paths below the HUD's root that the scene binds to (buttons) or that other nodes refer to.
HUD_PATHS = {
    "dragPad": "DragPad",
    "moneyImage": "TopBar/MoneyHolder/MoneyImage",
    "stars": ["TopBar/Stars/Star1", "TopBar/Stars/Star2", "TopBar/Stars/Star3"],
    "upgradePanel": "UpgradePanel",
    "nextLevel": "NextLevel",
    "nextLevelText": "NextLevelText",
    # kind -> (row, paid action, free action)
    "rows": {"speed": ("SpeedRow", "UpdateSpeed", "TryFreeUpdateSpeed"),
             "capacity": ("CapacityRow", "UpdateCapacity", "TryFreeUpdateCapacity"),
             "income": ("IncomeRow", "UpdateIncome", "TryFreeUpdateIncome")},
}
SOUNDS = ("GetTrash", "MoneySound", "ChestSound", "CompleteLevelSound", "UpdateSound")
# Paths below the recycler's and the money spot's roots.
RECYCLER_STACK = "Machine/Output"
MONEY_STACK = "Stack"

# Materials the kit uses; levelgen checks them against materials.json.
MATERIALS = set()


# ---------------------------------------------------------------------------------------------
# Building blocks

def mat(name):
    MATERIALS.add(name)
    return name


def node(name, pos=None, rot=None, scale=None, components=None, children=None, tag=None, active=None):
    n = {"name": name}
    if tag is not None:
        n["tag"] = tag
    if active is not None:
        n["active"] = active
    if pos is not None:
        n["position"] = pos
    if rot is not None:
        n["rotation"] = rot
    if scale is not None:
        n["scale"] = scale
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def comp(type_name, **fields):
    c = {"type": type_name}
    if fields:
        c["fields"] = fields
    return c


def shape(name, mesh, material, pos=None, scale=None, rot=None, shadow=False, children=None):
    fields = {"mesh": mesh, "material": mat(material)}
    if shadow:
        fields["castShadow"] = True
    return node(name, pos=pos, rot=rot, scale=scale, components=[comp("MeshRenderer", **fields)], children=children)


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def scrolling(shape_node, speed):
    """A shape whose striped texture runs (the recycler's belt)."""
    shape_node["components"].append(comp("UVMover", move_speed=speed))
    return shape_node


def rgb(r, g, b, a=1.0):
    return [r, g, b, a]


def template_ref(name):
    return {"template": name}


def round3(v):
    if isinstance(v, list):
        return [round3(x) for x in v]
    if isinstance(v, float):
        r = round(v, 3)
        return int(r) if r == int(r) else r
    return v


# ---------------------------------------------------------------------------------------------
# The truck

WHEEL_COLOURS = ("RimGrey", "RimBlue", "RimYellow", "RimRed", "RimGold")
CONTAINER_COLOURS = ("BinGreen", "BinGreenLight", "BinTeal")


def wheel_set(k):
    d = 1.0 + 0.1 * k          # tyre diameter grows with the set
    w = 0.45 + 0.04 * k
    y = d / 2
    wheels = []
    for label, x, z in (("WheelFL", -1.12, 1.55), ("WheelFR", 1.12, 1.55), ("WheelRL", -1.12, -1.5),
                        ("WheelRR", 1.12, -1.5)):
        # The wheel node spins about its own x axis; its cylinder lies along that axis.
        wheels.append(node(label, pos=[x, round3(y), z], children=[
            shape("Tyre", CYLINDER, "Tyre", rot=[0, 0, 90], scale=round3([d, w, d])),
            shape("Rim", CYLINDER, WHEEL_COLOURS[k], rot=[0, 0, 90], scale=round3([d * 0.55, w + 0.04, d * 0.55])),
            shape("Hub", BOX, "Chrome", scale=round3([w + 0.08, d * 0.18, d * 0.18])),
        ]))
    return node(f"Wheels{k}", children=wheels)


def shovel():
    return node("Shovel", pos=[0, 0.55, 2.75], components=[
        comp("ShowelController", showelAnimator=None),
        comp("Animator", controller="Shovel"),
        # The scoop's reach: pieces entering it are taken.
        comp("BoxCollider", isTrigger=True, center=[0, 0.4, 0.9], size=[3.2, 2.0, 2.6]),
    ], children=[
        shape("ArmL", BOX, "ShovelDark", pos=[-0.9, 0.3, 0.1], scale=[0.18, 0.18, 1.2]),
        shape("ArmR", BOX, "ShovelDark", pos=[0.9, 0.3, 0.1], scale=[0.18, 0.18, 1.2]),
        node("Blade", pos=[0, 0.1, 0.75], children=[
            shape("Floor", BOX, "ShovelOrange", pos=[0, -0.2, 0.3], scale=[2.5, 0.1, 0.9], shadow=True),
            shape("Back", BOX, "ShovelOrange", pos=[0, 0.25, -0.1], rot=[-15, 0, 0], scale=[2.5, 0.9, 0.1]),
            shape("SideL", BOX, "ShovelOrange", pos=[-1.22, 0.05, 0.25], scale=[0.08, 0.5, 0.9]),
            shape("SideR", BOX, "ShovelOrange", pos=[1.22, 0.05, 0.25], scale=[0.08, 0.5, 0.9]),
            shape("Teeth", BOX, "Chrome", pos=[0, -0.22, 0.78], scale=[2.5, 0.06, 0.1]),
        ]),
    ])


def cabin(truck, k):
    colour = ("CabinGreen", "CabinGreen", "CabinLime")[k]
    height = 1.5 + 0.15 * k
    parts = [
        shape("Body", BOX, colour, pos=[0, round3(0.9 + height / 2), 1.45], scale=round3([2.3, height, 1.5]), shadow=True),
        shape("Windshield", BOX, "Glass", pos=[0, round3(1.2 + height * 0.55), 2.21], scale=round3([1.9, height * 0.42, 0.04])),
        shape("WindowL", BOX, "Glass", pos=[-1.16, round3(1.2 + height * 0.55), 1.5], scale=round3([0.04, height * 0.36, 0.9])),
        shape("WindowR", BOX, "Glass", pos=[1.16, round3(1.2 + height * 0.55), 1.5], scale=round3([0.04, height * 0.36, 0.9])),
        shape("Bumper", BOX, "Chrome", pos=[0, 0.75, 2.25], scale=[2.4, 0.25, 0.15]),
        shape("LightL", BOX, "Headlight", pos=[-0.85, 1.05, 2.22], scale=[0.35, 0.2, 0.06]),
        shape("LightR", BOX, "Headlight", pos=[0.85, 1.05, 2.22], scale=[0.35, 0.2, 0.06]),
    ]
    if k >= 1:
        parts.append(shape("Beacon", CYLINDER, "Beacon", pos=[0, round3(0.95 + height), 1.3], scale=[0.3, 0.18, 0.3]))
    if k >= 2:
        parts.append(shape("Spoiler", BOX, colour, pos=[0, round3(1.0 + height), 0.9], scale=[2.2, 0.12, 0.5]))
        parts.append(shape("HornL", CYLINDER, "Chrome", pos=[-0.7, round3(1.0 + height), 1.8], rot=[90, 0, 0],
                           scale=[0.12, 0.4, 0.12]))
        parts.append(shape("HornR", CYLINDER, "Chrome", pos=[0.7, round3(1.0 + height), 1.8], rot=[90, 0, 0],
                           scale=[0.12, 0.4, 0.12]))
    parts.append(shovel())
    n = node(f"Cabin{k}", children=parts)
    # The shovel's animator sits on the shovel itself.
    n["children"][-1]["components"][0]["fields"]["showelAnimator"] = ref(
        f"{part_path(truck, 'Cabins', k)}/Shovel", "Animator")
    return n


def container(truck, k):
    height = round3(1.1 + 0.08 * k)
    length = round3(2.9 + 0.05 * k)
    colour = CONTAINER_COLOURS[k % 3]
    y = 0.95
    walls = [
        shape("Floor", BOX, "BinDark", pos=[0, y, -0.85], scale=[2.3, 0.12, length]),
        shape("WallL", BOX, colour, pos=[-1.12, round3(y + height / 2), -0.85], scale=[0.1, height, length], shadow=True),
        shape("WallR", BOX, colour, pos=[1.12, round3(y + height / 2), -0.85], scale=[0.1, height, length], shadow=True),
        shape("WallBack", BOX, colour, pos=[0, round3(y + height / 2), round3(-0.85 - length / 2)],
              scale=[2.3, height, 0.1]),
        shape("WallFront", BOX, colour, pos=[0, round3(y + height / 2), round3(-0.85 + length / 2)],
              scale=[2.3, height, 0.1]),
        shape("Stripe", BOX, "Stripe", pos=[0, round3(y + height * 0.75), round3(-0.85 - length / 2 - 0.06)],
              scale=[2.0, 0.14, 0.02]),
    ]
    if k >= 4:
        walls.append(shape("RailL", BOX, "Chrome", pos=[-1.12, round3(y + height + 0.05), -0.85],
                           scale=[0.14, 0.1, length]))
        walls.append(shape("RailR", BOX, "Chrome", pos=[1.12, round3(y + height + 0.05), -0.85],
                           scale=[0.14, 0.1, length]))
    if k >= 7:
        walls.append(shape("Badge", CYLINDER, "RimGold", pos=[1.18, round3(y + height / 2), -0.85], rot=[0, 0, 90],
                           scale=[0.5, 0.04, 0.5]))
    path = part_path(truck, "Containers", k)
    walls.append(node("Slots", pos=[0, 1.05, -0.85]))
    return node(f"Container{k}", components=[
        comp("TrashHolder", _parent=ref(f"{path}/Slots"), EmptyNode=template_ref("Slot"),
             pos=round3(CONTAINER_CELLS)),
    ], children=walls)


def cabins(truck):
    """The truck's cabin models: one of them shows exactly while that truck is the one driven."""
    return [ref(f"Model/{truck}/Cabins/Cabin{k}") for k in range(CABINS)]


def truck():
    model = []
    model.append(shape("Chassis", BOX, "Chassis", pos=[0, 0.7, 0], scale=[2.2, 0.4, 5.0], shadow=True))
    model.append(node(TRUCKS[0], children=[
        node("Wheels", components=[comp("Animator", controller="PartsBounce")],
             children=[wheel_set(k) for k in range(WHEEL_SETS)]),
        node("Cabins", components=[comp("Animator", controller="PartsBounce")],
             children=[cabin(TRUCKS[0], k) for k in range(CABINS)]),
        node("Containers", components=[comp("Animator", controller="PartsBounce")],
             children=[container(TRUCKS[0], k) for k in range(CONTAINERS)]),
    ]))
    # The claw truck's models are a template of their own (clawtruck.py).
    model.append({"template": "ClawTruck", "name": TRUCKS[1]})
    model.append(node("Dust", children=[
        node("DustL", pos=[-1.1, 0.2, -1.9], components=[
            comp("ParticleEmitter", emitting=False, rate=24.0, lifetime=0.6, size=0.35, speed=1.5,
                 color=[0.85, 0.8, 0.7, 0.8])]),
        node("DustR", pos=[1.1, 0.2, -1.9], components=[
            comp("ParticleEmitter", emitting=False, rate=24.0, lifetime=0.6, size=0.35, speed=1.5,
                 color=[0.85, 0.8, 0.7, 0.8])]),
    ]))
    return node("Truck", tag="Player", components=[
        # Its radius is what the townsfolk steer round; its body is the boxes below.
        comp("NavAgent", speed=13.0, acceleration=60.0, radius=1.5, height=2.5, angularSpeed=0.0),
        # The body the agent keeps off every footprint, one per truck: the shovel truck from its
        # container's back to the shovel's teeth, its widest wheels included; the claw truck from
        # its skip to its cab, and the claw arm beyond.
        comp("NavBodyBox", center=[0, 1.4, 0.87], size=[2.94, 2.8, 6.96], parts=cabins(TRUCKS[0])),
        comp("NavBodyBox", center=[0, 1.75, -0.1], size=[2.9, 3.5, 5.72], parts=cabins(TRUCKS[1])),
        comp("NavBodyBox", center=[0, 2.0, 4.3], size=[0.8, 1.0, 3.12], parts=cabins(TRUCKS[1])),
        # Moving: the townsfolk run from it.
        comp("PlayerController", moving=True, _touchPad=None, navMeshAgent=ref(".", "NavAgent"),
             WheelsParticles=[ref("Model/Dust/DustL", "ParticleEmitter"), ref("Model/Dust/DustR", "ParticleEmitter")]),
        comp("TruckController"),
        comp("Animator", controller="Truck"),
        comp("BoxCollider", isTrigger=False, center=[0, 1.2, 0], size=[2.4, 2.4, 5.0]),
    ], children=[node("Model", children=model)])


# ---------------------------------------------------------------------------------------------
# Trash, money and the places of a level

def trash(name, big, very_big, parts, radius):
    return node(name, tag="Garbage", components=[
        comp("SimpleTrashController", imBig=big, imVERYBig=very_big),
        comp("SphereCollider", isTrigger=False, center=[0, radius, 0], radius=radius),
    ], children=parts)


def trash_templates():
    return {
        "TrashBag": trash("TrashBag", False, False, [
            shape("Bag", SPHERE, "BagBlack", pos=[0, 0.32, 0], scale=[0.7, 0.62, 0.66], shadow=True),
            shape("Knot", CONE, "BagBlack", pos=[0, 0.7, 0], scale=[0.22, 0.2, 0.22]),
            shape("Tie", CYLINDER, "BagTie", pos=[0, 0.62, 0], scale=[0.18, 0.05, 0.18]),
        ], 0.4),
        "TrashBottle": trash("TrashBottle", False, False, [
            shape("Bottle", CYLINDER, "BottleGreen", pos=[0, 0.14, 0], rot=[0, 0, 90], scale=[0.26, 0.6, 0.26]),
            shape("Neck", CYLINDER, "BottleGreen", pos=[0.38, 0.14, 0], rot=[0, 0, 90], scale=[0.12, 0.2, 0.12]),
            shape("Cap", CYLINDER, "CanRed", pos=[0.5, 0.14, 0], rot=[0, 0, 90], scale=[0.13, 0.05, 0.13]),
        ], 0.35),
        "TrashCan": trash("TrashCan", False, False, [
            shape("Can", CYLINDER, "CanRed", pos=[0, 0.26, 0], scale=[0.34, 0.52, 0.34], shadow=True),
            shape("Band", CYLINDER, "Chrome", pos=[0, 0.3, 0], scale=[0.35, 0.12, 0.35]),
            shape("Lid", CYLINDER, "Chrome", pos=[0, 0.53, 0], scale=[0.3, 0.03, 0.3]),
        ], 0.35),
        "TrashBox": trash("TrashBox", True, False, [
            shape("Box", BOX, "Cardboard", pos=[0, 0.45, 0], rot=[0, 12, 0], scale=[1.2, 0.9, 1.0], shadow=True),
            shape("Tape", BOX, "Tape", pos=[0, 0.91, 0], rot=[0, 12, 0], scale=[1.22, 0.02, 0.22]),
            shape("FlapL", BOX, "Cardboard", pos=[-0.45, 0.98, 0.1], rot=[0, 12, 35], scale=[0.5, 0.03, 0.9]),
        ], 0.7),
        "TrashTire": trash("TrashTire", True, False, [
            shape("Tyre", CYLINDER, "Tyre", pos=[0, 0.2, 0], scale=[1.3, 0.4, 1.3], shadow=True),
            shape("Hole", CYLINDER, "BinDark", pos=[0, 0.21, 0], scale=[0.6, 0.41, 0.6]),
        ], 0.65),
        "TrashSofa": trash("TrashSofa", True, True, [
            shape("Seat", BOX, "SofaPurple", pos=[0, 0.35, 0.1], scale=[2.2, 0.5, 0.9], shadow=True),
            shape("Back", BOX, "SofaPurple", pos=[0, 0.8, -0.45], scale=[2.2, 0.9, 0.3], shadow=True),
            shape("ArmL", BOX, "SofaDark", pos=[-1.15, 0.55, 0], scale=[0.3, 0.7, 1.2]),
            shape("ArmR", BOX, "SofaDark", pos=[1.15, 0.55, 0], scale=[0.3, 0.7, 1.2]),
            shape("Cushion", BOX, "SofaPink", pos=[0.5, 0.65, 0.15], rot=[0, 15, 8], scale=[0.8, 0.15, 0.6]),
        ], 1.1),
        "TrashFridge": trash("TrashFridge", True, True, [
            shape("Body", BOX, "FridgeWhite", pos=[0, 0.4, 0], rot=[0, 0, 90], scale=[0.8, 1.9, 0.8], shadow=True),
            shape("Door", BOX, "FridgeWhite", pos=[0, 0.82, 0.05], rot=[0, 0, 90], scale=[0.04, 1.8, 0.7]),
            shape("Handle", BOX, "Chrome", pos=[0.5, 0.86, 0.3], scale=[0.5, 0.05, 0.06]),
        ], 1.0),
    }


def note_parts():
    return [
        shape("Note", BOX, "MoneyGreen", scale=[0.8, 0.08, 0.42], shadow=True),
        shape("Band", BOX, "MoneyBand", scale=[0.16, 0.09, 0.43]),
        shape("Mark", CYLINDER, "MoneyLight", pos=[0.26, 0.045, 0], scale=[0.16, 0.01, 0.16]),
    ]


def money_templates():
    bonus = node("BonusMoney", tag="BonusMoney", components=[
        comp("BonusMoneyController", _countOfMoney=10),
        comp("SphereCollider", isTrigger=False, center=[0, 0.5, 0], radius=0.8),
    ], children=[
        node("Stack", pos=[0, 0.1, 0], children=[
            shape("Note1", BOX, "MoneyGreen", pos=[0, 0, 0], scale=[0.8, 0.08, 0.42], shadow=True),
            shape("Note2", BOX, "MoneyGreen", pos=[0.05, 0.09, 0.03], rot=[0, 12, 0], scale=[0.8, 0.08, 0.42]),
            shape("Note3", BOX, "MoneyLight", pos=[-0.04, 0.18, -0.02], rot=[0, -9, 0], scale=[0.8, 0.08, 0.42]),
            shape("Band", BOX, "MoneyBand", pos=[0, 0.1, 0], scale=[0.16, 0.3, 0.45]),
        ]),
        shape("Glow", CYLINDER, "BonusGlow", pos=[0, 0.02, 0], scale=[1.6, 0.02, 1.6]),
    ])
    return {
        "MoneyNote": node("MoneyNote", children=note_parts()),
        "BonusMoney": bonus,
        "Slot": node("Slot"),
        "ItemContainer": node("ItemContainer", components=[
            comp("Animator", controller="ItemContainer"),
            comp("Convertor", money=template_ref("MoneyNote")),
        ], children=[
            shape("Crate", BOX, "CrateClear", scale=[0.9, 0.9, 0.9]),
        ]),
        "CrushEffect": node("CrushEffect", components=[
            comp("ParticleEmitter", emitting=True, rate=60.0, lifetime=0.5, size=0.25, speed=4.0,
                 color=[1.0, 0.85, 0.3, 1.0]),
            # Plays once and switches its node off, so spent effects cost nothing.
            comp("Animator", controller="CrushEffect"),
        ]),
    }


def recycler_mouth():
    """The hopper the unloaded pieces drop into, open at the top and towards the crusher (the
    camera's side), so a player sees each piece fall in and ride on to the jaws."""
    return node("Mouth", pos=[0, 6.3, 0], children=[
        shape("Floor", BOX, "BinDark", pos=[0, -0.4, 0], scale=[2.6, 0.1, 2.6]),
        shape("WallBack", BOX, "RecyclerGrey", pos=[0, 0.35, 1.35], scale=[3.0, 1.6, 0.15], shadow=True),
        shape("WallL", BOX, "RecyclerGrey", pos=[-1.38, 0.15, 0], scale=[0.15, 1.2, 2.85], shadow=True),
        shape("WallR", BOX, "RecyclerGrey", pos=[1.38, 0.15, 0], scale=[0.15, 1.2, 2.85], shadow=True),
        shape("RimBack", BOX, "Stripe", pos=[0, 1.18, 1.35], scale=[3.04, 0.08, 0.19]),
        shape("RimL", BOX, "Stripe", pos=[-1.38, 0.78, 0], scale=[0.19, 0.08, 2.89]),
        shape("RimR", BOX, "Stripe", pos=[1.38, 0.78, 0], scale=[0.19, 0.08, 2.89]),
    ])


def crusher_parts():
    """The crusher seen from above: a frame with two toothed rollers the pieces pass between.
    Its work animation shakes the frame and turns the rollers."""
    def roller(side, x):
        return node(f"Roller{side}", pos=[x, 0.1, 0], children=[
            shape("Drum", CYLINDER, "Chrome", rot=[90, 0, 0], scale=[0.62, 1.3, 0.62]),
            *[shape(f"Tooth{k}", BOX, "ShovelDark", pos=[0, 0.33, round3(-0.45 + 0.3 * k)], scale=[0.18, 0.1, 0.12])
              for k in range(4)],
        ])
    return [
        node("Frame", children=[
            shape("SideL", BOX, "RecyclerGrey", pos=[-1.02, 0, 0], scale=[0.14, 1.2, 1.4], shadow=True),
            shape("SideR", BOX, "RecyclerGrey", pos=[1.02, 0, 0], scale=[0.14, 1.2, 1.4], shadow=True),
            shape("Base", BOX, "BinDark", pos=[0, -0.55, 0], scale=[2.0, 0.1, 1.4]),
            shape("Warning", BOX, "Stripe", pos=[0, -0.3, -0.72], scale=[2.0, 0.5, 0.04]),
        ]),
        node("Jaws", children=[roller("L", -0.5), roller("R", 0.5)]),
    ]


def recycler():
    """A drive-through recycler: the truck stops under the arch, the pieces fly up into the hopper,
    ride the line through the crusher and come out as notes at the back."""
    pillar = {"mesh": BOX, "material": mat("RecyclerBlue"), "castShadow": True}
    machine = node("Machine", children=[
        node("PillarL", pos=[-3.4, 2.4, 0], scale=[0.8, 4.8, 5.2],
             components=[comp("MeshRenderer", **pillar), comp("NavObstacleBox", size=[1, 1, 1])]),
        node("PillarR", pos=[3.4, 2.4, 0], scale=[0.8, 4.8, 5.2],
             components=[comp("MeshRenderer", **pillar), comp("NavObstacleBox", size=[1, 1, 1])]),
        shape("Roof", BOX, "RecyclerYellow", pos=[0, 5.2, 0], scale=[7.8, 0.9, 5.6], shadow=True),
        recycler_mouth(),
        shape("Sign", BOX, "RecyclerGreen", pos=[0, 5.2, 2.83], scale=[4.2, 0.7, 0.05]),
        shape("SignArrow", CONE, "RecyclerWhite", pos=[0, 5.2, 2.87], rot=[-90, 0, 0], scale=[0.5, 0.05, 0.5]),
        shape("StripeL", BOX, "Stripe", pos=[-3.4, 0.5, 2.62], scale=[0.82, 0.3, 0.04]),
        shape("StripeR", BOX, "Stripe", pos=[3.4, 0.5, 2.62], scale=[0.82, 0.3, 0.04]),
        # Where the unloaded pieces fly to; wraps each in an item container.
        node("Intake", pos=[0, 7.2, 0], components=[
            comp("GetSpotController", startPosition=ref("Machine/Intake"), itemContainer=template_ref("ItemContainer"),
                 anim=ref("Machine/Crusher", "Animator"), ss=ref(RECYCLER_STACK, "StackSystem")),
        ]),
        node("Crusher", pos=[0, 6.0, -1.8], components=[
            comp("Animator", controller="Crusher"),
            comp("DrobilkaController", _animator=ref("Machine/Crusher", "Animator")),
            comp("MainDrobilkaController", Line=ref("Machine/Line", "Animator"), ParticleEffect=template_ref("CrushEffect")),
            comp("BoxCollider", isTrigger=True, size=[1.6, 1.6, 1.4]),
            comp("CrusherFeedback", crunch=None),
        ], children=crusher_parts()),
        node("Line", pos=[0, 5.85, -3.6], components=[comp("Animator", controller="RecyclerLine")], children=[
            scrolling(shape("Belt", BOX, "Belt", scale=[1.2, 0.12, 2.4]), 0.4),
            shape("RollerA", CYLINDER, "Chrome", pos=[0, 0, 1.2], rot=[0, 0, 90], scale=[0.22, 1.25, 0.22]),
            shape("RollerB", CYLINDER, "Chrome", pos=[0, 0, -1.2], rot=[0, 0, 90], scale=[0.22, 1.25, 0.22]),
        ]),
        # New notes appear here before they fly to their cell on the money spot.
        node("Output", pos=[0, 5.4, -5.0], components=[
            comp("StackSystem", modifier=0.95, upModifier=0.12, parent=None, money=template_ref("MoneyNote"),
                 StPoint=ref(RECYCLER_STACK), pos=round3(STACK_CELLS)),
        ], children=[shape("Chute", BOX, "RecyclerGreen", pos=[0, -0.2, 0.2], rot=[30, 0, 0], scale=[1.2, 0.1, 1.2])]),
    ])
    return node("Recycler", children=[
        shape("Pad", BOX, "RecyclerPad", pos=[0, 0.03, 0], scale=[6.4, 0.04, 7.0]),
        node("Volume", tag="Recycle", components=[
            comp("BoxCollider", isTrigger=True, center=[0, 1.5, 0], size=[5.0, 3.0, 5.0]),
            comp("SimpleRecycleController", startPosition=ref("Machine/Intake"),
                 itemContainer=template_ref("ItemContainer"), anim=ref("Machine/Crusher", "Animator")),
        ]),
        machine,
    ])


def money_spot():
    # The stack parent holds nothing but notes: every child of it is paid out.
    return node("MoneySpot", children=[
        shape("Pad", BOX, "MoneyPad", pos=[0, 0.03, 0], scale=[4.0, 0.04, 3.0]),
        shape("Border", BOX, "MoneyGreen", pos=[0, 0.02, 0], scale=[4.4, 0.03, 3.4]),
        node(MONEY_STACK, pos=[0, 0.1, 0], components=[comp("MoneySpotController", MoneyIcon=None)]),
    ])


def upgrade_area():
    return node("UpgradeArea", components=[
        comp("BoxCollider", isTrigger=True, center=[0, 1.5, 0], size=[5.0, 3.0, 5.0]),
        comp("UpdateSpotContainer", updatePanel=None, camera=None),
        # The area is a zoom-out area of its own: the camera takes its upgrade view here rather
        # than holding still wherever it was.
        comp("BaseZoomOut", _cf=None),
    ], children=[
        shape("Pad", BOX, "UpgradePad", pos=[0, 0.03, 0], scale=[5.2, 0.04, 5.2]),
        shape("Ring", CYLINDER, "UpgradeRing", pos=[0, 0.05, 0], scale=[3.4, 0.03, 3.4]),
        shape("Arrow", CONE, "UpgradeRing", pos=[0, 0.8, 0], scale=[0.9, 0.9, 0.9]),
        shape("Wrench", BOX, "Chrome", pos=[0, 1.6, 0], rot=[0, 0, 45], scale=[0.2, 1.0, 0.2]),
    ])


def zoom_out_area():
    return node("ZoomOutArea", components=[
        comp("BoxCollider", isTrigger=True, center=[0, 1.5, 0], size=[6.0, 3.0, 6.0]),
        comp("BaseZoomOut", _cf=None),
    ], children=[shape("Ring", CYLINDER, "ZoomRing", pos=[0, 0.04, 0], scale=[5.0, 0.02, 5.0])])


# ---------------------------------------------------------------------------------------------
# The HUD: a camera canvas over the level, laid out in 1080 x 1920 reference units.

def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100), safe=False):
    """safe: anchored inside the screen's safe area (clear of a notch and the home indicator)."""
    anchor_max = anchor_max or anchor_min
    extra = {"safeArea": True} if safe else {}
    return comp("UiRect", anchorMin=list(anchor_min), anchorMax=list(anchor_max), pivot=list(pivot),
                anchoredPosition=list(pos), sizeDelta=list(size), **extra)


def image(color, sprite="rect", raycast=False, **extra):
    return comp("UiImage", color=color, sprite=sprite, raycastTarget=raycast, **extra)


def text(value, size=48, color=(1, 1, 1, 1), align=1):
    return comp("UiText", text=value, fontSize=size, color=list(color), alignment=align)


WHITE = [1, 1, 1, 1]


def upgrade_row(kind, label, y, colour):
    row = HUD_PATHS["rows"][kind][0]
    return node(row, components=[rect((0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(940, 170)),
                                 image([1, 1, 1, 0.92], "round")], children=[
        node("Icon", components=[rect((0, 0.5), pivot=(0, 0.5), pos=(24, 0), size=(120, 120)),
                                 image(colour, "icon-" + kind)]),
        node("Name", components=[rect((0, 0.5), pivot=(0, 0.5), pos=(160, 36), size=(320, 60)),
                                 text(label, 44, (0.2, 0.22, 0.28, 1), 0)]),
        node("LevelBarBack", components=[rect((0, 0.5), pivot=(0, 0.5), pos=(160, -30), size=(320, 36)),
                                         image([0.82, 0.84, 0.88, 1], "round")]),
        node("LevelBar", components=[rect((0, 0.5), pivot=(0, 0.5), pos=(160, -30), size=(320, 36)),
                                     image(colour, "round", fillMethod=1, fillAmount=0.0),
                                     comp("AnimationPlayer", clips=["UpdateStripe"])]),
        node("LevelText", components=[rect((0, 0.5), pivot=(0, 0.5), pos=(500, -30), size=(100, 60)),
                                      text("0", 44, (0.2, 0.22, 0.28, 1), 0)]),
        # The paid button is child 0 and the free button child 1; the cost label's parent's
        # parent is this group.
        node("Buttons", components=[rect((1, 0.5), pivot=(1, 0.5), pos=(-24, 0), size=(290, 130))], children=[
            node("Buy", components=[rect((0, 0), (1, 1), size=(0, 0)), image([0.26, 0.75, 0.3, 1], "round", True),
                                    comp("UiButton", onClick=[])], children=[
                node("Cost", components=[rect((0, 0), (1, 1), pivot=(0.5, 0.5), pos=(30, 0), size=(-60, 0)),
                                         text("10", 56)]),
                node("CoinIcon", components=[rect((0, 0.5), pivot=(0, 0.5), pos=(20, 0), size=(60, 60)),
                                             image([0.98, 0.8, 0.2, 1], "icon-money")]),
            ]),
            node("Free", components=[rect((0, 0), (1, 1), size=(0, 0)), image([1, 0.6, 0.15, 1], "round", True),
                                     comp("UiButton", onClick=[])], children=[
                node("Label", components=[rect((0, 0), (1, 1), pos=(30, 0), size=(-60, 0)), text("FREE", 52)]),
                node("VideoIcon", components=[rect((0, 0.5), pivot=(0, 0.5), pos=(20, 0), size=(60, 60)),
                                              image(WHITE, "icon-video")]),
            ]),
        ]),
    ])


def unearned_star(name, x):
    """A star not yet earned: a light rim round a dark star, which reads on grass, road and at night."""
    return node(name, components=[rect((x, 0.5), size=(96, 96)), image([1, 1, 1, 0.9], "star")], children=[
        node("Hollow", components=[rect((0.5, 0.5), size=(76, 76)), image([0.1, 0.12, 0.18, 0.8], "star")])])


def star_marker(percent):
    name = f"Marker{percent}"
    return node(name, components=[
        rect((percent / 100, 0.5), pos=(0, 0), size=(64, 64)),
        image([0.55, 0.57, 0.62, 1], "star"),
        comp("StarsController", desiredProggres=percent, child=ref(f"TopBar/Progress/{name}/Lit")),
    ], children=[node("Lit", active=False, components=[rect((0, 0), (1, 1), size=(0, 0)),
                                                       image([1, 0.82, 0.15, 1], "star")])])


def hud(top_bar=(), panels=()):
    """The HUD. The feature modules' controls join the top bar (`top_bar`), their panels lie
    over the kit's (`panels`): the assembler passes them in."""
    rows = HUD_PATHS["rows"]
    top = node("TopBar", components=[rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 300), safe=True)], children=[
        node("MoneyHolder", components=[rect((0, 1), pivot=(0, 1), pos=(36, -36), size=(380, 116)),
                                        image([0.1, 0.12, 0.18, 0.55], "round"),
                                        comp("Animator", controller="MoneyHolder")], children=[
            node("MoneyImage", components=[rect((0, 0.5), pivot=(0, 0.5), pos=(18, 0), size=(96, 96)),
                                           image([0.98, 0.78, 0.2, 1], "icon-money")], children=[
                node("Sign", components=[rect((0, 0), (1, 1), size=(0, 0)), text("$", 60, (0.55, 0.38, 0.05, 1))])]),
            node("MoneyText", components=[rect((0, 0.5), pivot=(0, 0.5), pos=(130, 0), size=(240, 90)),
                                          text("0", 68, align=0)]),
        ]),
        node("LevelCaption", components=[rect((0.5, 1), pivot=(0.5, 1), pos=(0, -30), size=(300, 44)),
                                         text("LEVEL", 34, (1, 1, 1, 0.85))]),
        node("LevelText", components=[rect((0.5, 1), pivot=(0.5, 1), pos=(0, -70), size=(300, 80)), text("1", 72)]),
        node("Progress", components=[rect((0.5, 1), pivot=(0.5, 1), pos=(0, -170), size=(680, 46)),
                                     image([0.1, 0.12, 0.18, 0.6], "round")], children=[
            node("Fill", components=[rect((0, 0), (1, 1), size=(-10, -10)),
                                     image([0.4, 0.86, 0.3, 1], "round", fillMethod=1, fillAmount=0.0)]),
            star_marker(40), star_marker(65), star_marker(90),
        ]),
        node("Stars", components=[rect((1, 1), pivot=(1, 1), pos=(-36, -36), size=(300, 100))], children=[
            *[unearned_star(f"Slot{k + 1}", x) for k, x in enumerate((0.17, 0.5, 0.83))],
            node("Star1", components=[rect((0.17, 0.5), size=(84, 84)), image([1, 0.82, 0.15, 1], "star")]),
            node("Star2", components=[rect((0.5, 0.5), size=(84, 84)), image([1, 0.82, 0.15, 1], "star")]),
            node("Star3", components=[rect((0.83, 0.5), size=(84, 84)), image([1, 0.82, 0.15, 1], "star")]),
        ]),
        *top_bar,
    ])
    pad = node("DragPad", components=[
        rect((0, 0), (1, 0.62), size=(0, 0)),
        # Nearly transparent, yet a raycast target: the whole lower screen steers.
        image([1, 1, 1, 0.02], "pad", True),
        comp("TouchPad", joystick=ref("DragPad/Joystick")),
        comp("TouchPadRing", ring=ref("DragPad/Finger", "UiRect"), knob=ref("DragPad/Finger/Knob", "UiRect")),
    ], children=[node("Joystick", components=[rect((0.5, 0.4), size=(280, 280)), image([1, 1, 1, 0.3], "round")],
                      children=[
                          node("Knob", components=[rect((0.5, 0.5), size=(120, 120)), image([1, 1, 1, 0.6], "circle")]),
                          node("Hint", components=[rect((0.5, 0), pivot=(0.5, 1), pos=(0, -20), size=(700, 70)),
                                                   text("HOLD AND DRAG TO DRIVE", 44)]),
                      ]),
                 # Under the finger while it is down (TouchPadRing places it and fades it out).
                 node("Finger", components=[rect((0, 0), size=(260, 260)), image([1, 1, 1, 0.7], "ring")], children=[
                     node("Knob", components=[rect((0.5, 0.5), size=(110, 110)), image([1, 1, 1, 0.75], "circle")])])])
    full = node("FullIndicator", components=[rect((0.5, 0.62), pos=(0, 80), size=(560, 120)),
                                             comp("Animator", controller="FullIndicator")], children=[
        node("Label", active=False, components=[rect((0, 0), (1, 1), size=(0, 0)), image([0.92, 0.22, 0.2, 0.92], "round")],
             children=[node("Text", components=[rect((0, 0), (1, 1), size=(0, 0)), text("FULL! GO RECYCLE", 52)]),
                       # The load beside the sign: how full, of how much room.
                       node("Load", components=[rect((0.5, 0), pivot=(0.5, 1), pos=(0, -12), size=(240, 90)),
                                                image([0.1, 0.12, 0.18, 0.8], "round"), text("0/0", 48),
                                                comp("LoadCount")])]),
    ])
    panel = node("UpgradePanel", components=[rect((0.5, 0), pivot=(0.5, 0), pos=(0, 60), size=(1000, 700), safe=True),
                                             image([0.12, 0.14, 0.2, 0.75], "round")], children=[
        node("Title", components=[rect((0.5, 1), pivot=(0.5, 1), pos=(0, -20), size=(600, 80)), text("UPGRADES", 60)]),
        upgrade_row("speed", "SPEED", -110, [0.3, 0.62, 0.98, 1]),
        upgrade_row("capacity", "CAPACITY", -300, [0.36, 0.8, 0.36, 1]),
        upgrade_row("income", "INCOME", -490, [0.98, 0.74, 0.2, 1]),
    ])
    next_level = node("NextLevel", components=[rect((0.5, 1), pivot=(0.5, 1), pos=(0, -320), size=(480, 130), safe=True),
                                               image([0.26, 0.75, 0.3, 1], "round", True),
                                               comp("UiButton", onClick=[])], children=[
        node("Label", components=[rect((0, 0), (1, 1), size=(0, 0)), text("NEXT LEVEL >", 56)])])
    next_text = node("NextLevelText", components=[rect((0.5, 1), pivot=(0.5, 1), pos=(0, -470), size=(900, 90), safe=True),
                                                  text("NEW LEVEL UNLOCKED!", 60, (1, 0.85, 0.2, 1))])

    def row(kind, leaf):
        return f"UpgradePanel/{rows[kind][0]}/{leaf}"
    ui = comp("UiController",
              money=ref("TopBar/MoneyHolder/MoneyText", "UiText"),
              progressBar=ref("TopBar/Progress/Fill", "UiImage"),
              level=ref("TopBar/LevelText", "UiText"),
              MoneyContainer=ref("TopBar/MoneyHolder"),
              capacityCost=ref(row("capacity", "Buttons/Buy/Cost"), "UiText"),
              incomeCost=ref(row("income", "Buttons/Buy/Cost"), "UiText"),
              speedCost=ref(row("speed", "Buttons/Buy/Cost"), "UiText"),
              capacityLevel=ref(row("capacity", "LevelBar"), "UiImage"),
              incomeLevel=ref(row("income", "LevelBar"), "UiImage"),
              speedLevel=ref(row("speed", "LevelBar"), "UiImage"),
              capacityLevelText=ref(row("capacity", "LevelText"), "UiText"),
              incomeLevelText=ref(row("income", "LevelText"), "UiText"),
              speedLevelText=ref(row("speed", "LevelText"), "UiText"),
              FullTextCanva=ref("FullIndicator"))
    return node("HUD", components=[
        comp("Canvas", renderMode=1, worldCamera=None, planeDistance=1.0, referenceResolution=[1080, 1920],
             matchWidthOrHeight=0.5),
        comp("UiRect"),
        ui,
        comp("NextLevelController", NextLevelContainer=ref("NextLevel")),
    ], children=[pad, top, full, panel, next_level, next_text, *panels])


# ---------------------------------------------------------------------------------------------
# Animator controllers and clips

def clip(name, length, tracks=(), events=(), loop=False):
    c = {"name": name, "length": length, "loop": loop, "tracks": list(tracks)}
    if events:
        c["events"] = list(events)
    return c


def track(path, prop, keys):
    return {"path": path, "property": prop, "keys": keys}


def punch(path, amount, length):
    return track(path, "scale", [[0, [1, 1, 1]], [round3(length * 0.4), [amount, amount, amount]], [length, [1, 1, 1]]])


def controller(states, clips, default=None, parameters=(), transitions=()):
    c = {"parameters": list(parameters), "defaultState": default or states[0]["name"], "states": states,
         "transitions": list(transitions), "clips": clips}
    return c


def animators():
    idle = {"name": "Idle"}
    return {
        "Truck": controller([idle, {"name": "PlayerFastRotate", "clip": "TruckSpin", "loop": False}], [
            clip("TruckSpin", 0.6, [track("Model", "rotation", [[0, [0, 0, 0]], [0.2, [0, 120, 0]], [0.4, [0, 240, 0]],
                                                               [0.6, [0, 360, 0]]])])]),
        "PartsBounce": controller([idle, {"name": "Bounce", "clip": "PartsBounce", "loop": False}], [
            clip("PartsBounce", 0.35, [punch("", 1.15, 0.35)])]),
        "Shovel": controller([idle, {"name": "Work", "clip": "ShovelWork", "loop": False}], [
            clip("ShovelWork", 0.45, [track("Blade", "rotation", [[0, [0, 0, 0]], [0.15, [-40, 0, 0]], [0.45, [0, 0, 0]]])])]),
        "Claw": controller([idle, {"name": "ManipAnim", "clip": "ClawGrab", "loop": False}], [
            clip("ClawGrab", 0.5, [track("Arm/Seg1/Seg2/Head/Pincers", "scale",
                                         [[0, [1, 1, 1]], [0.2, [0.5, 1, 1]], [0.5, [1, 1, 1]]])])]),
        # The piece rides in its container down into the crusher and along the line; the note
        # appears halfway and the stack receives it at the end.
        "ItemContainer": controller([idle, {"name": "ItemRecycle", "clip": "ItemRecycle", "loop": False}], [
            clip("ItemRecycle", 1.6, [
                track("", "position", [[0, [0, 0, 0]], [0.5, [0, -1.2, 0]], [0.9, [0, -1.2, -1.8]],
                                       [1.6, [0, -1.35, -4.6]]]),
                track("", "scale", [[0, [1, 1, 1]], [0.8, [1, 1, 1]], [1.0, [0.6, 0.6, 0.6]], [1.6, [0.6, 0.6, 0.6]]]),
            ], events=[{"time": 0.9, "action": "Convert"}, {"time": 1.6, "action": "MoveToStack"}])]),
        # The jaws bite, the rollers turn and the frame shakes; the crunch sounds as they close.
        "Crusher": controller([idle, {"name": "Work", "clip": "CrusherWork", "loop": False}], [
            clip("CrusherWork", 0.6, [track("Jaws", "rotation", [[0, [0, 0, 0]], [0.3, [0, 0, 8]], [0.6, [0, 0, 0]]]),
                                      track("Jaws/RollerL", "rotation", [[0, [0, 0, 0]], [0.6, [0, 0, -240]]]),
                                      track("Jaws/RollerR", "rotation", [[0, [0, 0, 0]], [0.6, [0, 0, 240]]]),
                                      track("Frame", "position", [[0, [0, 0, 0]], [0.05, [0.09, 0.04, 0]],
                                                                  [0.1, [-0.08, -0.03, 0]], [0.15, [0.07, 0.03, 0]],
                                                                  [0.2, [-0.06, 0, 0]], [0.3, [0.03, 0.02, 0]],
                                                                  [0.4, [0, 0, 0]]]),
                                      punch("", 1.08, 0.6)],
                 events=[{"time": 0.05, "action": "Crunch"}, {"time": 0.1, "action": "Effects"}])]),
        "RecyclerLine": controller([idle, {"name": "Resize", "clip": "LineResize", "loop": False}], [
            clip("LineResize", 0.4, [punch("Belt", 1.12, 0.4)])]),
        "MoneyHolder": controller([idle, {"name": "Resize", "clip": "MoneyResize", "loop": False}], [
            # The picture only: the icon's own place, where the notes fly to, stays put.
            clip("MoneyResize", 0.25, [punch("MoneyImage/Coin", 1.35, 0.25)])]),
        "FullIndicator": controller(
            [{"name": "Hidden", "clip": "FullHidden"}, {"name": "Shown", "clip": "FullShown"}],
            [clip("FullHidden", 0.1, [track("Label", "active", [[0, False]])]),
             clip("FullShown", 0.8, [track("Label", "active", [[0, True]]), punch("Label", 1.1, 0.8)], loop=True)],
            parameters=[{"name": "Full", "type": "bool", "default": False}],
            transitions=[{"from": "Hidden", "to": "Shown", "conditions": [{"param": "Full", "equals": True}]},
                         {"from": "Shown", "to": "Hidden", "conditions": [{"param": "Full", "equals": False}]}]),
        "CrushEffect": controller([{"name": "Burst", "clip": "CrushBurst"}], [
            clip("CrushBurst", 0.8, [track("", "active", [[0, True], [0.8, False]])])]),
    }


def animation_clips():
    # A level bar's pulse when a new part model appears.
    return {"UpdateStripe": clip("UpdateStripe", 0.6, [
        track("", "scale", [[0, [1, 1, 1]], [0.2, [1.08, 1.5, 1]], [0.6, [1, 1, 1]]])])}


def templates():
    """The kit's own templates; the HUD is left to the assembler, which lays the features' panels
    over it (hud())."""
    out = {"Truck": truck(), "Recycler": recycler(), "MoneySpot": money_spot(), "UpgradeArea": upgrade_area(),
           "ZoomOutArea": zoom_out_area()}
    out.update(trash_templates())
    out.update(money_templates())
    return out
