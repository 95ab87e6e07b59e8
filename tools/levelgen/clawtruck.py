"""The second truck: the claw truck's own models, the two truck switch bays with their parked
display trucks, the claw truck's purchase zone, and the claw level's hint.

kit.py asks this module for its templates (ClawTruck, ShovelTruckBay, ClawTruckBay,
ClawPurchaseArea) and animator controllers; levelgen.py asks it for each level's roots
(TruckChanges, ClawPurchase and, on the hint level, ClawHint) and the game controller's
`changes`.

The claw truck is told apart from the shovel truck at a glance: a square blue cab-over cab with
a white roof, three axles, an orange skip between two lift arms, and the yellow claw arm in
front where the shovel truck has its orange scoop.
"""

import copy

import kit
from kit import BOX, CONE, CYLINDER, SPHERE, comp, node, ref, round3, shape, template_ref

BAYS = ("ShovelTruckBay", "ClawTruckBay")
# The painted bay holds the truck (2.4 x 5) with room to spare; its trigger volume is narrower,
# so that a truck passing between two bays side by side touches neither.
BAY_SIZE = [3.8, 3.0, 6.0]
BAY_TRIGGER = [2.6, 3.0, 4.4]
CAB_COLOURS = ("ClawCab", "ClawCab", "ClawCabDeep")
SKIP_COLOURS = ("SkipOrange", "SkipAmber", "SkipRed")
# The hint camera looks down at the plaza from this offset, at the follow camera's pitch.
HINT_VIEW = (0.0, 30.0, -25.0)
HINT_PITCH = 50.0


# ---------------------------------------------------------------------------------------------
# The claw truck's part models

def claw_wheel_set(k):
    """Three axles: one under the cab, two under the skip."""
    d = 0.95 + 0.1 * k
    w = 0.42 + 0.04 * k
    wheels = []
    for axle, z in (("F", 1.55), ("M", -0.8), ("R", -1.95)):
        for side, x in (("L", -1.12), ("R", 1.12)):
            wheels.append(node(f"Wheel{axle}{side}", pos=[x, round3(d / 2), z], children=[
                shape("Tyre", CYLINDER, "Tyre", rot=[0, 0, 90], scale=round3([d, w, d])),
                shape("Rim", CYLINDER, "ClawDark", rot=[0, 0, 90], scale=round3([d * 0.6, w + 0.03, d * 0.6])),
                shape("Cap", CYLINDER, kit.WHEEL_COLOURS[k], rot=[0, 0, 90], scale=round3([d * 0.3, w + 0.06, d * 0.3])),
            ]))
    return node(f"Wheels{k}", children=wheels)


def claw():
    """The claw on its three-segment arm. The arm turns towards a piece lingering in its sphere;
    the claw's box takes the piece. References are written from the claw truck's root."""
    seg_len = 1.5
    half = round3(seg_len / 2)
    return node("Claw", pos=[0, 1.4, 2.6], components=[
        comp("ManipulatorController"),
        comp("Animator", controller="Claw"),
        comp("GlobalManipulatorController"),
        comp("BoxCollider", isTrigger=True, center=[0, -0.8, 1.0], size=[3.2, 2.2, 3.0]),
    ], children=[
        shape("Mount", BOX, "ClawDark", pos=[0, -0.35, -0.1], scale=[1.2, 0.3, 0.5]),
        node("Arm", pos=[0, 0.5, 0], components=[
            comp("SphereCollider", isTrigger=True, radius=6.0),
        ], children=[
            shape("Base", CYLINDER, "ClawDark", scale=[0.7, 0.3, 0.7]),
            node("Seg1", children=[
                # Its box's depth is the segment length the arm's angles are worked out from; the
                # node keeps scale 1 so that the box is the segment.
                node("Link1", pos=[0, 0.2, half], components=[
                    comp("BoxCollider", isTrigger=False, size=[0.3, 0.3, seg_len])],
                    children=[shape("Beam", BOX, "ClawYellow", scale=[0.3, 0.3, seg_len])]),
                node("Seg2", pos=[0, 0.2, seg_len], children=[
                    shape("Joint", SPHERE, "ClawDark", scale=[0.4, 0.4, 0.4]),
                    shape("Link2", BOX, "ClawYellow", pos=[0, 0, half], scale=[0.26, 0.26, seg_len]),
                    node("Head", pos=[0, 0, seg_len], children=[
                        shape("Joint", SPHERE, "ClawDark", scale=[0.36, 0.36, 0.36]),
                        node("Pincers", children=[
                            shape("PincerL", BOX, "Chrome", pos=[-0.22, -0.2, 0.15], rot=[0, 0, 20],
                                  scale=[0.08, 0.5, 0.12]),
                            shape("PincerR", BOX, "Chrome", pos=[0.22, -0.2, 0.15], rot=[0, 0, -20],
                                  scale=[0.08, 0.5, 0.12]),
                        ]),
                    ]),
                ]),
            ]),
        ]),
    ])


def claw_arm_refs(cabin_path):
    arm = f"{cabin_path}/Claw/Arm"
    return comp("NewManipulatorController", smoothnes=5.0, FirstSegment=ref(f"{arm}/Seg1"),
                ffSegment=ref(f"{arm}/Seg1/Link1"), SecondSegment=ref(f"{arm}/Seg1/Seg2"),
                ssSegment=ref(f"{arm}/Seg1/Seg2/Link2"), ThirdSegment=ref(f"{arm}/Seg1/Seg2/Head"),
                ttSegment=ref(f"{arm}/Seg1/Seg2/Head/Pincers"))


def claw_cabin(k):
    """A flat-fronted cab-over cab, taller with every model, a white roof and an orange band."""
    colour = CAB_COLOURS[k]
    height = 1.8 + 0.15 * k
    top = 0.9 + height
    mid = round3(0.9 + height / 2)
    parts = [
        shape("Body", BOX, colour, pos=[0, mid, 1.6], scale=round3([2.4, height, 1.3]), shadow=True),
        shape("Roof", BOX, "ClawWhite", pos=[0, round3(top + 0.08), 1.6], scale=[2.44, 0.16, 1.34]),
        shape("Band", BOX, "SkipOrange", pos=[0, round3(0.9 + height * 0.3), 1.6], scale=[2.44, 0.18, 1.34]),
        shape("Windshield", BOX, "Glass", pos=[0, round3(0.9 + height * 0.68), 2.26],
              scale=round3([2.1, height * 0.4, 0.04])),
        shape("WindowL", BOX, "Glass", pos=[-1.21, round3(0.9 + height * 0.68), 1.7], scale=round3([0.04, height * 0.36, 0.8])),
        shape("WindowR", BOX, "Glass", pos=[1.21, round3(0.9 + height * 0.68), 1.7], scale=round3([0.04, height * 0.36, 0.8])),
        shape("Grille", BOX, "Chrome", pos=[0, 1.2, 2.27], scale=[1.4, 0.4, 0.04]),
        shape("LightL", BOX, "Headlight", pos=[-0.9, 1.2, 2.27], scale=[0.3, 0.22, 0.05]),
        shape("LightR", BOX, "Headlight", pos=[0.9, 1.2, 2.27], scale=[0.3, 0.22, 0.05]),
    ]
    if k >= 1:
        parts.append(shape("LightBar", BOX, "Beacon", pos=[0, round3(top + 0.25), 1.85], scale=[1.5, 0.16, 0.22]))
    if k >= 2:
        parts.append(shape("Visor", BOX, colour, pos=[0, round3(top - 0.05), 2.4], rot=[20, 0, 0], scale=[2.3, 0.08, 0.4]))
        parts.append(shape("StackL", CYLINDER, "Chrome", pos=[-1.3, round3(top - 0.3), 0.95], scale=[0.16, 1.4, 0.16]))
        parts.append(shape("StackR", CYLINDER, "Chrome", pos=[1.3, round3(top - 0.3), 0.95], scale=[0.16, 1.4, 0.16]))
    arm_claw = claw()
    # The arm's controller sits on the arm node; its references start at the truck's root.
    arm_claw["children"][1]["components"].insert(0, claw_arm_refs(f"Cabins/Cabin{k}"))
    # The arm and the head carry the claw's two inert helpers, each naming the claw's controller.
    claw_controller = ref(f"Cabins/Cabin{k}/Claw", "ManipulatorController")
    arm_claw["children"][1]["components"].append(comp("MiniMC", _mp=claw_controller))
    head = arm_claw["children"][1]["children"][1]["children"][1]["children"][2]
    assert head["name"] == "Head"
    head["components"] = [comp("GarbageController", mpController=claw_controller)]
    parts.append(arm_claw)
    return node(f"Cabin{k}", children=parts)


def claw_container(k):
    """An open skip with sloping ends, carried between two lift arms; the same 12 cells as the
    shovel truck's container."""
    height = round3(1.0 + 0.08 * k)
    length = round3(2.9 + 0.05 * k)
    colour = SKIP_COLOURS[k % 3]
    y = 0.95
    z = -0.85
    parts = [
        shape("Floor", BOX, "SkipFloor", pos=[0, y, z], scale=[2.2, 0.12, length]),
        shape("WallL", BOX, colour, pos=[-1.1, round3(y + height / 2), z], scale=[0.1, height, length], shadow=True),
        shape("WallR", BOX, colour, pos=[1.1, round3(y + height / 2), z], scale=[0.1, height, length], shadow=True),
        shape("WallBack", BOX, colour, pos=[0, round3(y + height / 2), round3(z - length / 2 - 0.1)], rot=[-18, 0, 0],
              scale=[2.3, round3(height * 1.05), 0.1]),
        shape("WallFront", BOX, colour, pos=[0, round3(y + height / 2), round3(z + length / 2 + 0.1)], rot=[18, 0, 0],
              scale=[2.3, round3(height * 1.05), 0.1]),
        shape("RimL", BOX, "ClawDark", pos=[-1.12, round3(y + height), z], scale=[0.16, 0.08, round3(length + 0.3)]),
        shape("RimR", BOX, "ClawDark", pos=[1.12, round3(y + height), z], scale=[0.16, 0.08, round3(length + 0.3)]),
        # The lift arms stand over the skip from the back of the chassis.
        shape("LiftL", BOX, "ClawYellow", pos=[-1.28, round3(y + height * 0.75), round3(z - 0.3)], rot=[-35, 0, 0],
              scale=[0.14, round3(height * 1.7), 0.2]),
        shape("LiftR", BOX, "ClawYellow", pos=[1.28, round3(y + height * 0.75), round3(z - 0.3)], rot=[-35, 0, 0],
              scale=[0.14, round3(height * 1.7), 0.2]),
    ]
    if k >= 4:
        parts.append(shape("BandL", BOX, "ClawWhite", pos=[-1.16, round3(y + height * 0.6), z], scale=[0.03, 0.16, length]))
        parts.append(shape("BandR", BOX, "ClawWhite", pos=[1.16, round3(y + height * 0.6), z], scale=[0.03, 0.16, length]))
    if k >= 7:
        parts.append(shape("Badge", CYLINDER, "RimGold", pos=[1.17, round3(y + height * 0.35), z], rot=[0, 0, 90],
                           scale=[0.5, 0.04, 0.5]))
    path = f"Containers/Container{k}"
    parts.append(node("Slots", pos=[0, 1.05, z]))
    return node(f"Container{k}", components=[
        comp("TrashHolder", _parent=ref(f"{path}/Slots"), EmptyNode=template_ref("Slot"),
             pos=round3(kit.CONTAINER_CELLS)),
    ], children=parts)


def claw_truck():
    """The claw truck's part models as the upgrade system lists them: wheel sets, cabins (each
    with the claw) and containers, each list under a parent that bounces."""
    return node("ClawTruck", children=[
        node("Wheels", components=[comp("Animator", controller="PartsBounce")],
             children=[claw_wheel_set(k) for k in range(kit.WHEEL_SETS)]),
        node("Cabins", components=[comp("Animator", controller="PartsBounce")],
             children=[claw_cabin(k) for k in range(kit.CABINS)]),
        node("Containers", components=[comp("Animator", controller="PartsBounce")],
             children=[claw_container(k) for k in range(kit.CONTAINERS)]),
    ])


# ---------------------------------------------------------------------------------------------
# Display trucks: the same models with nothing but their looks

def looks_only(tree):
    """A copy of a model tree that keeps only its mesh renderers: a parked truck takes no trash
    and its arm does not aim."""
    out = copy.deepcopy(tree)

    def strip(n):
        kept = [c for c in n.get("components", []) if c["type"] == "MeshRenderer"]
        if kept:
            n["components"] = kept
        else:
            n.pop("components", None)
        n.pop("tag", None)
        for c in n.get("children", []):
            strip(c)
    strip(out)
    return out


def model_lists(truck_id):
    if truck_id == 0:
        return ([kit.wheel_set(k) for k in range(kit.WHEEL_SETS)], [kit.cabin("Truck0", k) for k in range(kit.CABINS)],
                [kit.container("Truck0", k) for k in range(kit.CONTAINERS)])
    return ([claw_wheel_set(k) for k in range(kit.WHEEL_SETS)], [claw_cabin(k) for k in range(kit.CABINS)],
            [claw_container(k) for k in range(kit.CONTAINERS)])


def display_truck(truck_id, first_only=False):
    """The parked truck and the paths of its models from the node holding it."""
    wheels, cabins, containers = model_lists(truck_id)
    if first_only:
        wheels, cabins, containers = wheels[:1], cabins[:1], containers[:1]
    lists = [("Wheels", wheels), ("Cabins", cabins), ("Containers", containers)]
    children = [shape("Chassis", BOX, "Chassis", pos=[0, 0.7, 0], scale=[2.2, 0.4, 5.0], shadow=True)]
    paths = {}
    for kind, models in lists:
        models = [looks_only(m) for m in models]
        for k, m in enumerate(models):
            # One model of each list shows until the zone picks the stored levels' ones.
            if k > 0:
                m["active"] = False
        children.append(node(kind, children=models))
        paths[kind] = [f"Display/{kind}/{m['name']}" for m in models]
    # Hidden until the bay's "IN" shows it, so that no first frame parks the truck being driven.
    return node("Display", active=False, children=children), paths


# ---------------------------------------------------------------------------------------------
# The truck switch bays

def truck_bay(truck_id):
    name = BAYS[truck_id]
    display, paths = display_truck(truck_id)
    accent = ("ShovelOrange", "ClawYellow")[truck_id]
    board = ("CabinGreen", "ClawCab")[truck_id]
    hx, hz = BAY_SIZE[0] / 2 + 0.1, BAY_SIZE[2] / 2 + 0.1
    lines = [
        shape("LineL", BOX, "BayPaint", pos=[-hx, 0.05, 0], scale=[0.16, 0.02, BAY_SIZE[2] + 0.36]),
        shape("LineR", BOX, "BayPaint", pos=[hx, 0.05, 0], scale=[0.16, 0.02, BAY_SIZE[2] + 0.36]),
        shape("LineBack", BOX, "BayPaint", pos=[0, 0.05, hz], scale=[BAY_SIZE[0] + 0.36, 0.02, 0.16]),
    ]
    # The tool on the sign: the orange scoop or the yellow claw.
    icon = [shape("Scoop", BOX, accent, pos=[0, 0, -0.08], rot=[-15, 0, 0], scale=[0.9, 0.45, 0.08])] if truck_id == 0 \
        else [shape("Jaw", BOX, accent, pos=[-0.2, 0, -0.08], rot=[0, 0, 25], scale=[0.12, 0.6, 0.08]),
              shape("Jaw2", BOX, accent, pos=[0.2, 0, -0.08], rot=[0, 0, -25], scale=[0.12, 0.6, 0.08])]
    # The board hangs at the trucks' height: the footprint is the board's, post and all.
    sign = node("Sign", pos=[round3(-hx - 0.6), 0, round3(hz - 0.4)], components=[
        comp("NavObstacleBox", center=[0, 1.5, 0], size=[1.4, 3.0, 0.3])], children=[
        shape("Post", CYLINDER, "Chrome", pos=[0, 1.2, 0], scale=[0.14, 2.4, 0.14]),
        shape("Board", BOX, board, pos=[0, 2.5, 0], scale=[1.3, 1.0, 0.1], shadow=True),
        node("Icon", pos=[0, 2.5, 0], children=icon),
    ])
    barrier = node("Barrier", pos=[0, 0, round3(-hz)], children=[
        shape("PostL", BOX, "BarrierRed", pos=[-hx, 0.5, 0], scale=[0.2, 1.0, 0.2]),
        shape("PostR", BOX, "BarrierRed", pos=[hx, 0.5, 0], scale=[0.2, 1.0, 0.2]),
        shape("Bar", BOX, "BarrierRed", pos=[0, 0.9, 0], scale=[round3(2 * hx), 0.14, 0.1]),
        shape("Stripe1", BOX, "BarrierWhite", pos=[-0.9, 0.9, 0], scale=[0.5, 0.15, 0.11]),
        shape("Stripe2", BOX, "BarrierWhite", pos=[0.9, 0.9, 0], scale=[0.5, 0.15, 0.11]),
    ])
    arrow = node("Arrow", pos=[0, 5.2, 0], components=[comp("Animator", controller="BayArrow")], children=[
        shape("Head", CONE, accent, rot=[180, 0, 0], scale=[1.0, 0.9, 1.0]),
        shape("Shaft", CYLINDER, accent, pos=[0, 0.8, 0], scale=[0.4, 0.8, 0.4]),
    ])
    # The arrow shows with the parked truck: drive in here to take it.
    display["children"].append(arrow)
    return node(name, components=[
        comp("TruckIDChanger", _id=truck_id, wheels=[ref(p) for p in paths["Wheels"]],
             cabin=[ref(p) for p in paths["Cabins"]], container=[ref(p) for p in paths["Containers"]]),
        comp("Animator", controller="TruckBay"),
        comp("BoxCollider", isTrigger=True, center=[0, 1.5, 0], size=BAY_TRIGGER),
    ], children=[
        # The claw check shows child 0 until the claw truck is bought, child 1 after.
        node("Closed", children=[barrier]),
        node("Open", active=False, children=[
            shape("Entry", CONE, "BayPaint", pos=[0, 0.05, round3(-hz + 0.7)], scale=[1.4, 0.02, 1.0])]),
        display,
        shape("Pad", BOX, "BayPad", pos=[0, 0.03, 0], scale=[BAY_SIZE[0] + 0.4, 0.03, BAY_SIZE[2] + 0.4]),
        node("Lines", children=lines),
        sign,
    ])


# ---------------------------------------------------------------------------------------------
# The purchase zone

def purchase_area():
    """The purchase zone's parent: the pad the truck stands on to pay, the claw truck on show
    beside it, and the remaining price over it."""
    show, _ = display_truck(1, first_only=True)
    show["name"] = "ShowTruck"
    del show["active"]
    show["position"] = [-4.3, 0.3, 0]
    tag = node("Tag", components=[
        # Off the screen until the anchor first places it.
        kit.rect((0, 0), pivot=(0.5, 0), pos=(-100000, -100000), size=(400, 190)),
        kit.image([0.1, 0.12, 0.18, 0.78], "round"),
        comp("UiWorldAnchor", target=ref("Zone"), worldOffset=[0, 3.2, 0]),
    ], children=[
        node("Caption", components=[kit.rect((0.5, 1), pivot=(0.5, 1), pos=(24, -10), size=(330, 60)),
                                    kit.text("CLAW TRUCK", 44, (1, 0.82, 0.2, 1))]),
        node("ClawIcon", components=[kit.rect((0, 1), pivot=(0, 1), pos=(18, -8), size=(64, 64)),
                                     kit.image([1, 0.82, 0.2, 1], "icon-claw")]),
        node("Coin", components=[kit.rect((0, 0), pivot=(0, 0), pos=(36, 22), size=(84, 84)),
                                 kit.image([0.98, 0.8, 0.2, 1], "icon-money")]),
        node("Price", components=[kit.rect((0, 0), pivot=(0, 0), pos=(134, 14), size=(240, 100)),
                                  kit.text("500", 80, align=0), comp("ClawPriceText")]),
    ])
    return node("ClawPurchaseArea", children=[
        node("Zone", components=[
            comp("BuyingClawZone", truckChenger=None),
            comp("ClawPayHandler"),
            comp("BoxCollider", isTrigger=True, center=[0, 1.5, 0], size=[5.0, 3.0, 5.0]),
        ]),
        shape("Pad", BOX, "PurchasePad", pos=[0, 0.03, 0], scale=[5.4, 0.04, 5.4]),
        shape("Ring", CYLINDER, "PurchaseRing", pos=[0, 0.05, 0], scale=[4.2, 0.03, 4.2]),
        shape("Coin", CYLINDER, "RimGold", pos=[0, 0.07, 0], scale=[2.2, 0.03, 2.2]),
        node("Plinth", pos=[-4.3, 0, 0], children=[
            shape("Stand", BOX, "PurchaseRing", pos=[0, 0.15, 0], scale=[3.0, 0.3, 5.6], shadow=True)]),
        show,
        node("PriceTag", components=[
            # Under the HUD, which is drawn after it.
            comp("Canvas", renderMode=1, worldCamera=None, planeDistance=1.0, referenceResolution=[1080, 1920],
                 matchWidthOrHeight=0.5, sortingOrder=-1),
            comp("UiRect"),
        ], children=[tag]),
    ])


# ---------------------------------------------------------------------------------------------
# The kit's share: templates and animator controllers

def templates():
    return {"ClawTruck": claw_truck(), "ShovelTruckBay": truck_bay(0), "ClawTruckBay": truck_bay(1),
            "ClawPurchaseArea": purchase_area()}


def animators():
    def bay_clip(name, shown):
        # Every state asks the bay to show its barrier or its arrow by the claw purchase.
        return kit.clip(name, 0.1, [kit.track("Display", "active", [[0, shown]])],
                        events=[{"time": 0, "action": "ClawBuyCheker"}])
    return {
        "TruckBay": kit.controller([{"name": "Out", "clip": "BayOut", "loop": False},
                                    {"name": "IN", "clip": "BayIn", "loop": False}],
                                   [bay_clip("BayOut", False), bay_clip("BayIn", True)]),
        "BayArrow": kit.controller([{"name": "Bob", "clip": "ArrowBob", "loop": True}], [
            kit.clip("ArrowBob", 1.2, [kit.track("", "position", [[0, [0, 5.2, 0]], [0.6, [0, 4.6, 0]],
                                                                  [1.2, [0, 5.2, 0]]])], loop=True)]),
    }


# ---------------------------------------------------------------------------------------------
# A level's roots

def changes():
    """The game controller's truck switch zones, in truck order."""
    return [ref(f"TruckChanges/{b}", "TruckIDChanger") for b in BAYS]


def scene_nodes(level, vec):
    """TruckChanges, ClawPurchase and, on the hint level, ClawHint. `level` is the resolved
    level (its places and the hint flag)."""
    if "clawPurchase" not in level.places:
        return []
    bays = []
    for k, (x, z, yaw) in enumerate(level.place_lists["clawSwitch"]):
        n = {"template": BAYS[k], "name": BAYS[k], "position": vec(x, 0, z)}
        if yaw:
            n["rotation"] = vec(0, yaw, 0)
        # The claw truck's bay shows once the claw truck is bought.
        if k == 1:
            n["active"] = False
        bays.append(n)
    truck_changes = {"name": "TruckChanges", "children": bays}
    if level.claw_hint:
        # The hint reveals the bays.
        truck_changes["active"] = False
    x, z, yaw = level.places["clawPurchase"]
    area = {"template": "ClawPurchaseArea", "name": "Area", "overrides": {
        "Zone": {"components": {"BuyingClawZone": {"truckChenger": ref(f"TruckChanges/{BAYS[1]}")}}},
        "PriceTag": {"components": {"Canvas": {"worldCamera": ref("Main Camera", "Camera")}}}}}
    purchase = {"name": "ClawPurchase", "position": vec(x, 0, z), "children": [area]}
    if yaw:
        purchase["rotation"] = vec(0, yaw, 0)
    out = [truck_changes, purchase]
    if level.claw_hint:
        out.append({"name": "ClawHint", "components": [{"type": "ClawLevelHints", "fields": {
            "cameraHintFollow": ref("Main Camera", "CameraClawFollow"), "_pl": ref("Truck", "PlayerController"),
            "truckChanges": ref("TruckChanges")}}]})
    return out


def hint_camera(level, vec):
    """The hint camera's component for the Main Camera, or None: a pose over the middle of the
    purchase zone and the bays (the claw truck's shows once bought), so that both show."""
    if not level.claw_hint:
        return None
    px, pz, _ = level.places["clawPurchase"]
    bx, bz, _ = level.place_lists["clawSwitch"][0]
    mx, mz = (px + bx) / 2, (pz + bz) / 2
    ox, oy, oz = HINT_VIEW
    return {"type": "CameraClawFollow", "enabled": False, "fields": {
        "gameHint": ref("ClawHint", "ClawLevelHints"), "cameraFollow": ref("Main Camera", "CameraFollow"),
        "_pl": ref("Truck", "PlayerController"), "smoothness": 1.5,
        "changeTruckCameraPosition": vec(mx + ox, oy, mz + oz), "changeTruckCameraRotation": vec(HINT_PITCH, 0, 0),
        "rotationSmoothness": 40}}
