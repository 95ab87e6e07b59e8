"""The first level's tutorial and the claw truck's hint, added to a level's scene.

A level whose description has "tutorial": {"enabled": true} gets:
- the root "Tutorial" with GameHints and its three hints: each hint is an on-screen text on a
  camera canvas and a direction arrow riding with the truck; the first also holds the practice
  trash the player collects before anything else of the level shows;
- the root "Main", the level's main area hidden until the player has unloaded once: the
  upgrade area, the bonus money and the trash parent with the level's own trash (so the
  progress counts the level's trash only, and no capacity upgrade can swap the container
  while the tutorial waits for it to be unloaded);
- the hint camera on the main camera, disabled, with a pose for each flight;
- the hint helper's volume at the crossing the main-area flight looks at;
- the roots "TruckChanges" and "WorldMapAccess" as empty roots when nothing else made them.

The first level that offers the claw truck gets a marker over its purchase zone that goes
away once the claw truck is in use (SecondGameHint).

The town's houses and roads stay in view: the navigation mesh is built from the scene as
loaded, so hiding buildings would leave invisible walls.
"""

import kit

# The 11th slot of the container must fill before the recycler shows: the practice trash
# leaves a few pieces to spare, so that one awkward piece never holds the player up.
PRACTICE_PIECES = 14
PRACTICE_TEMPLATES = ("TrashBag", "TrashCan", "TrashBottle")
PRACTICE_SPACING = 1.6  # from the level's own pieces and bonus money, as trash keeps apart
HINT_CAMERA = {"smoothness": 2.0, "rotationSmoothness": 45.0}
# The first level to offer the claw truck carries its hint.
CLAW_HINT_LEVEL = 3


def _num(v):
    r = round(float(v), 3)
    return 0 if r == 0 else (int(r) if r == int(r) else r)


def _vec(*values):
    return [_num(v) for v in values]


def _root(nodes, name):
    for n in nodes:
        if n.get("name") == name:
            return n
    return None


def _take_root(nodes, name):
    n = _root(nodes, name)
    if n is not None:
        nodes.remove(n)
    return n


# ---------------------------------------------------------------------------------------------
# Hints

def _panel(lines, colour):
    """A text box on its own camera canvas, drawn under the HUD so that the HUD's own screens
    (the start screen, the panels) cover it."""
    children = [kit.node("Box", components=[
        # Under the top bar (inside the safe area, clear of a notch), over the far road: the camera
        # keeps the truck in the lower middle and the near road ahead of it in view, and the
        # drag pad's prompt lies far below.
        kit.rect((0.02, 1), (0.98, 1), pivot=(0.5, 1), pos=(0, -370), size=(0, 210), safe=True),
        kit.image([0.08, 0.1, 0.16, 0.78], "round")], children=[
        kit.node("Bar", components=[kit.rect((0, 0), (0, 1), pivot=(0, 0.5), pos=(0, 0), size=(22, -40)),
                                    kit.image(colour, "round")])])]
    for k, line in enumerate(lines):
        children[0]["children"].append(kit.node(f"Line{k + 1}", components=[
            kit.rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(12, -14 - 74 * k), size=(-50, 72)),
            kit.text(line, 54 if k == 0 else 44, (1, 1, 1, 1) if k == 0 else (1, 0.88, 0.35, 1))]))
    return kit.node("Panel", components=[
        kit.comp("Canvas", renderMode=1, worldCamera=kit.ref("Main Camera", "Camera"), planeDistance=1.0,
                 referenceResolution=[1080, 1920], matchWidthOrHeight=0.5, sortingOrder=-1),
        kit.comp("UiRect")], children=children)


def arrow(target_path):
    """A flat arrow lying on the road just ahead of the truck's nose, turned towards the target."""
    return kit.node("Arrow", components=[kit.comp("ArrowController", Player=kit.ref("Truck"),
                                                  Target=kit.ref(target_path))], children=[
        kit.node("Shape", pos=[0, 0.12, 4.6], children=[
            kit.shape("Shaft", kit.BOX, "HintArrow", pos=[0, 0, 0.9], scale=[0.7, 0.08, 1.8]),
            # The cone's tip points along its y axis; turned, it points ahead and lies flat.
            kit.shape("Head", kit.CONE, "HintArrow", pos=[0, 0, 2.4], rot=[90, 0, 0], scale=[1.7, 1.3, 0.12]),
        ])])


def _practice_spots(level):
    """Two staggered rows up the road ahead of the truck's start, clear of the level's own
    pieces and bonus money."""
    x0, z0, yaw = level.places["truckStart"]
    taken = [(x, z) for _, x, z, _ in level.trash] + list(level.bonus)
    spots = []
    k = 0
    while len(spots) < PRACTICE_PIECES:
        if k > 200:
            level.rd.fail("tutorial", "no room for the practice trash ahead of the truck")
        side = -1.5 if k % 2 == 0 else 1.5
        along = 6.0 + 1.5 * k
        x, z = x0 + side, z0 + along
        k += 1
        if all((x - a) ** 2 + (z - b) ** 2 >= PRACTICE_SPACING ** 2 for a, b in taken):
            spots.append((x, z))
            taken.append((x, z))
    return spots


def _first_hint(level, spots):
    cx = sum(x for x, _ in spots) / len(spots)
    cz = sum(z for _, z in spots) / len(spots)
    pieces = []
    for n, (x, z) in enumerate(spots):
        pieces.append({"template": PRACTICE_TEMPLATES[n % len(PRACTICE_TEMPLATES)], "name": f"Practice{n + 1:02d}",
                       "position": _vec(x, 0, z), "rotation": _vec(0, (n * 47) % 360, 0)})
    return kit.node("FirstHint", children=[
        _panel(["DRIVE INTO THE TRASH", "TO PICK IT UP"], [0.4, 0.86, 0.3, 1]),
        arrow("Tutorial/FirstHint/PracticeArea"),
        kit.node("PracticeArea", pos=_vec(cx, 0, cz)),
        # Only these pieces lie in the level until the container has been unloaded once.
        kit.node("PracticeTrash", children=pieces),
    ])


# ---------------------------------------------------------------------------------------------
# Camera poses: a portrait screen sees about 33 degrees across, so each pose stands back far
# enough for its place to fill the width.

def _pose(x, z, height, back, pitch):
    return _vec(x, height, z - back), _vec(pitch, 0, 0)


def _hint_camera(level, helper):
    rx, rz, _ = level.places["recycler"]
    mx, mz, _ = level.places["moneySpot"]
    hx, hz = helper
    # The recycler with its money spot beside it.
    recycler = _pose(rx + (mx - rx) * 0.35, rz + (mz - rz) * 0.35, 30, 25, 50)
    # The north half of the town from the crossing the truck is sent to.
    main = _pose(hx, hz + 3, 44, 33, 52)
    # The whole town, cleared, with the world map's way out on screen.
    world = _pose(0, -2, 84, 58, 56)
    fields = dict(HINT_CAMERA,
                  gameHint=kit.ref("Tutorial", "GameHints"),
                  cameraFollow=kit.ref("Main Camera", "CameraFollow"),
                  _pl=kit.ref("Truck", "PlayerController"),
                  recyclerCameraPosition=recycler[0], recyclerRotation=recycler[1],
                  mainCameraPosition=main[0], mainCameraRotation=main[1],
                  worldMapCameraPosition=world[0], worldMapCameraRotation=world[1],
                  changeTruckCameraPosition=main[0], changeTruckCameraRotation=main[1])
    switch = level.place_lists.get("clawSwitch")
    if switch:
        sx, sz, _ = switch[0]
        pos, rot = _pose(sx, sz, 22, 18, 50)
        fields.update(changeTruckCameraPosition=pos, changeTruckCameraRotation=rot)
    return {"type": "CameraHintFollow", "enabled": False, "fields": fields}


# ---------------------------------------------------------------------------------------------

def _first_level_tutorial(level, nodes):
    t = level.town
    # The truck is sent north to the middle crossing: the main-area flight looks from there.
    helper = t.crossing(min(1, t.bx), min(1, t.bz))
    spots = _practice_spots(level)

    main_children = [n for n in (_take_root(nodes, "UpgradeArea"), _take_root(nodes, "Bonus"),
                                 _take_root(nodes, "Trash")) if n is not None]
    nodes.append({"name": "Main", "children": main_children})
    controller = _root(nodes, "GameController")
    controller["components"][0]["fields"]["garbageParent"] = kit.ref("Main/Trash")

    camera = _root(nodes, "Main Camera")
    camera["components"].append(_hint_camera(level, helper))

    for name in ("TruckChanges", "WorldMapAccess"):
        if _root(nodes, name) is None:
            nodes.append({"name": name})

    hints = kit.comp("GameHints",
                     FirstHint=kit.ref("Tutorial/FirstHint"),
                     SecondHint=kit.ref("Tutorial/SecondHint"),
                     ThirdHint=kit.ref("Tutorial/ThirdHint"),
                     Recycler=kit.ref("Recycler"),
                     Main=kit.ref("Main"),
                     TruckChanges=kit.ref("TruckChanges"),
                     WorlMap=kit.ref("WorldMapAccess"),
                     cameraHintFollow=kit.ref("Main Camera", "CameraHintFollow"),
                     _pl=kit.ref("Truck", "PlayerController"))
    hx, hz = helper
    nodes.append(kit.node("Tutorial", components=[hints], children=[
        _first_hint(level, spots),
        kit.node("SecondHint", active=False, children=[
            _panel(["UNLOAD AT THE RECYCLER", "FOLLOW THE ARROW"], [0.3, 0.62, 0.98, 1]),
            arrow("Recycler")]),
        # Kept off by the tutorial in every task.
        kit.node("ThirdHint", active=False, children=[
            _panel(["CLEAR THE TOWN", "FOR THE SECOND STAR"], [1, 0.82, 0.15, 1])]),
        kit.node("HintHelper", pos=_vec(hx, 0, hz), components=[
            kit.comp("BoxCollider", isTrigger=True, center=[0, 1.5, 0], size=[t.road, 3.0, t.road]),
            kit.comp("HintHelper", gameHint=kit.ref("Tutorial", "GameHints"))]),
    ]))


def _claw_hint(level, nodes):
    x, z, _ = level.places["clawPurchase"]
    nodes.append(kit.node("ClawTruckHint", components=[kit.comp("SecondGameHint", Hint1=kit.ref("ClawTruckHint/Hint1"))],
                          children=[kit.node("Hint1", pos=_vec(x, 0, z), children=[
                              # A big arrow over the purchase zone, pointing down at it.
                              kit.shape("Shaft", kit.BOX, "HintArrow", pos=[0, 6.6, 0], scale=[0.6, 2.0, 0.6]),
                              kit.shape("Head", kit.CONE, "HintArrow", pos=[0, 4.8, 0], rot=[180, 0, 0],
                                        scale=[1.8, 1.6, 1.8])])]))


def apply(level, nodes):
    """Adds what the level's description asks for to its root nodes (in place)."""
    tut = level.reserved_sections.get("tutorial")
    if tut and tut["enabled"]:
        _first_level_tutorial(level, nodes)
    if level.number == CLAW_HINT_LEVEL and "clawPurchase" in level.places:
        _claw_hint(level, nodes)
