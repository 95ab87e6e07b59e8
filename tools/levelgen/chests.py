"""Chests, the reward panel and the confetti.

A level's chests sit on its roads under one root, "Chests", which carries the chest group's
ChestController: one child per chest, then a last child that the chest draw leaves alone (it
is not a chest). The reward panel lives in the HUD canvas and starts switched off; the group
switches it on with the free level reward (part "Free") or a chest's amount (part "Chest").
The confetti hangs in front of the camera and starts switched off.

A chest place in a description is any position, or {"road": [[i, j], [k, l]]}: the road between
two neighbouring crossings, at its middle or at "at" (0..1) along it. Every chest must lie on a
road, clear of the other game places.
"""

import kit
from kit import BOX, CYLINDER, comp, image, node, rect, ref, shape, text

# Paths below the HUD's root.
PANEL = "RewardPanel"
CARD = f"{PANEL}/Card"
FREE = f"{CARD}/Free"            # g1: the free level reward
VIDEO = f"{CARD}/Chest"          # g2: a chest's amount, claimed with a video
AMOUNT = f"{CARD}/Amount"
FREE_CLAIM = f"{FREE}/Claim"
VIDEO_CLAIM = f"{VIDEO}/Claim"
CLOSE = f"{CARD}/Close"
# The group's last child: the draw never switches it, so it must not be a chest.
GROUP_END = "GroupEnd"
# Below the camera's root.
CONFETTI_HOLDER = "ConfettiHolder"
CHEST_HALF = 1.5          # the ground a chest keeps free (the generator's "chest" place size)
ROAD_MARGIN = 1.4         # a chest's centre keeps this far inside the road's edges


# ---------------------------------------------------------------------------------------------
# Reading the description

def read_places(level):
    """The chest places of a level as (x, z, yaw), each reserved like a game place."""
    rd = level.rd
    t = level.town
    out = []
    for k, desc in enumerate(rd.array(level.doc.get("chests", []), "chests")):
        where = f"chests[{k}]"
        if isinstance(desc, dict) and "road" in desc:
            rd.obj(desc, where, required=("road",), optional=("at",))
            ends = rd.array(desc["road"], f"{where}.road")
            if len(ends) != 2:
                rd.fail(f"{where}.road", "expected [[i, j], [k, l]]: two neighbouring crossings")
            cross = []
            for n, c in enumerate(ends):
                c = rd.array(c, f"{where}.road[{n}]")
                if len(c) != 2:
                    rd.fail(f"{where}.road[{n}]", "expected [i, j]")
                cross.append((rd.integer(c[0], f"{where}.road[{n}][0]", 0, t.bx),
                              rd.integer(c[1], f"{where}.road[{n}][1]", 0, t.bz)))
            (i0, j0), (i1, j1) = cross
            if abs(i0 - i1) + abs(j0 - j1) != 1:
                rd.fail(f"{where}.road", "the two crossings are not neighbours")
            f = rd.number(desc.get("at", 0.5), f"{where}.at", 0, 1)
            (x0, z0), (x1, z1) = t.crossing(i0, j0), t.crossing(i1, j1)
            x, z = x0 + (x1 - x0) * f, z0 + (z1 - z0) * f
            pos = level.place({"at": [x, z]}, where)
        else:
            pos = level.place(desc, where)
        x, z, _ = pos
        if not on_road(t, x, z):
            rd.fail(where, f"({x:.1f}, {z:.1f}) is not on a road: chests lie along the roads")
        level.reserve("chest", pos)
        out.append(pos)
    return out


def check_clear(level, places):
    """Once every place is known: no chest on another game place or on another chest."""
    mine = [(x - CHEST_HALF, z - CHEST_HALF, x + CHEST_HALF, z + CHEST_HALF) for x, z, _ in places]
    others = [(r, what) for r, what in level.reserved if what != "chest"]
    others += [(r, f"chests[{n}]") for n, r in enumerate(mine)]
    for k, box in enumerate(mine):
        for r, what in others:
            if what != f"chests[{k}]" and box[0] < r[2] and r[0] < box[2] and box[1] < r[3] and r[1] < box[3]:
                level.rd.fail(f"chests[{k}]", f"overlaps the {what} place")


def on_road(t, x, z):
    half = t.road / 2 - ROAD_MARGIN
    along_x = any(abs(z - t.road_z(j)) <= half for j in range(t.bz + 1)) and abs(x) <= t.width / 2
    along_z = any(abs(x - t.road_x(i)) <= half for i in range(t.bx + 1)) and abs(z) <= t.depth / 2
    return along_x or along_z


# ---------------------------------------------------------------------------------------------
# The level's nodes

def group(level, places):
    """The "Chests" root: the chest group with its chests and its last child."""
    check_clear(level, places)
    chancec = level.seed % 15
    fields = {"chancec": chancec, "rewardCanva": ref(f"HUD/{PANEL}"), "g1": ref(f"HUD/{FREE}"),
              "g2": ref(f"HUD/{VIDEO}"), "reward": ref(f"HUD/{AMOUNT}", "UiText"), "tReward": 0}
    children = []
    for k, (x, z, yaw) in enumerate(places):
        n = {"template": "Chest", "name": f"Chest{k + 1:02d}", "position": kit.round3([x, 0, z])}
        if yaw:
            n["rotation"] = kit.round3([0, yaw, 0])
        children.append(n)
    children.append({"name": GROUP_END})
    return {"name": "Chests", "components": [{"type": "ChestController", "fields": fields}], "children": children}


def hud_overrides():
    """The panel's claim controls call the chest group, which lives outside the HUD template."""
    chests = ref("Chests", "ChestController")
    panel = ref(f"HUD/{PANEL}", "ChestUIController")
    return {
        # The free reward is credited at once, so its claim also closes the panel.
        FREE_CLAIM: {"components": {"UiButton": {"onClick": [{"target": chests, "action": "ClaimReward"},
                                                             {"target": panel, "action": "Close"}]}}},
        # A chest's panel stays open: a skipped video can be tried again.
        VIDEO_CLAIM: {"components": {"UiButton": {"onClick": [{"target": chests, "action": "ClaimReward"}]}}},
    }


def confetti():
    """The confetti holder, a child of the camera: child 0 holds emitters across the top of the
    view and starts switched off; once on, its animator bursts for a few seconds and the pieces
    fall through the view."""
    colours = (("Red", [0.95, 0.25, 0.3, 1]), ("Yellow", [1.0, 0.85, 0.2, 1]), ("Blue", [0.3, 0.55, 1.0, 1]),
               ("Green", [0.35, 0.85, 0.4, 1]), ("Pink", [1.0, 0.5, 0.85, 1]))
    emitters = [node(name, pos=[(k - 2) * 1.6, 0, 0], components=[
        comp("ParticleEmitter", emitting=True, rate=34.0, lifetime=3.4, size=0.32, speed=5.0, gravity=5.0,
             color=c)]) for k, (name, c) in enumerate(colours)]
    # 12 m ahead of the camera and above the middle of its view: the pieces rain down across it.
    return node(CONFETTI_HOLDER, pos=[0, 5, 12], components=[comp("ConfettiController")], children=[
        node("Confetti", active=False, components=[comp("Animator", controller="Confetti")], children=[
            node("Burst", children=emitters)]),
    ])


# ---------------------------------------------------------------------------------------------
# Templates

def chest_template():
    """A wooden treasure chest with gold bands and a lock facing the camera (-z), bobbing on a
    glowing ring and sparkling, so that it is seen from afar."""
    w, h, d = 1.7, 0.85, 1.15
    lid = [0, h, 0]
    model = node("Model", scale=[1.25, 1.25, 1.25], children=[
        shape("Base", BOX, "ChestWood", pos=[0, kit.round3(h / 2), 0], scale=[w, h, d], shadow=True),
        # A cylinder on its side, half sunk into the base: the rounded lid.
        shape("Lid", CYLINDER, "ChestWoodDark", pos=lid, rot=[0, 0, 90], scale=[d, w, d], shadow=True),
        shape("Rim", BOX, "ChestGold", pos=lid, scale=[w + 0.04, 0.08, d + 0.04]),
        shape("BandL", BOX, "ChestGold", pos=[-0.55, kit.round3(h / 2), 0], scale=[0.14, h + 0.02, d + 0.04]),
        shape("BandR", BOX, "ChestGold", pos=[0.55, kit.round3(h / 2), 0], scale=[0.14, h + 0.02, d + 0.04]),
        shape("LidBandL", CYLINDER, "ChestGold", pos=[-0.55, h, 0], rot=[0, 0, 90], scale=[d + 0.04, 0.14, d + 0.04]),
        shape("LidBandR", CYLINDER, "ChestGold", pos=[0.55, h, 0], rot=[0, 0, 90], scale=[d + 0.04, 0.14, d + 0.04]),
        shape("Lock", BOX, "ChestGold", pos=[0, kit.round3(h - 0.08), kit.round3(-d / 2 - 0.04)], scale=[0.3, 0.36, 0.08]),
        shape("Keyhole", BOX, "ChestWoodDark", pos=[0, kit.round3(h - 0.12), kit.round3(-d / 2 - 0.085)],
              scale=[0.07, 0.14, 0.02]),
    ])
    return node("Chest", components=[
        comp("Chest", reward=0),
        comp("BoxCollider", isTrigger=True, center=[0, 1.0, 0], size=[2.6, 2.0, 2.6]),
        comp("Animator", controller="ChestIdle"),
    ], children=[
        shape("Glow", CYLINDER, "ChestGlow", pos=[0, 0.03, 0], scale=[2.8, 0.02, 2.8]),
        model,
        node("Sparkle", pos=[0, 1.6, 0], components=[
            comp("ParticleEmitter", emitting=True, rate=5.0, lifetime=1.0, size=0.2, speed=1.2,
                 color=[1.0, 0.92, 0.45, 1])]),
    ])


def templates():
    kit.mat("ChestWood")
    kit.mat("ChestWoodDark")
    kit.mat("ChestGold")
    kit.mat("ChestGlow")
    return {"Chest": chest_template()}


# ---------------------------------------------------------------------------------------------
# The reward panel in the HUD

GOLD = [1.0, 0.8, 0.2, 1]
DARK = [0.2, 0.22, 0.28, 1]


def chest_icon():
    """The chest drawn with the canvas's rectangles, for the chest part of the panel."""
    return node("Icon", components=[rect((0.5, 1), pivot=(0.5, 1), pos=(0, -190), size=(300, 220))], children=[
        node("Body", components=[rect((0.5, 0), pivot=(0.5, 0), size=(300, 130)), image([0.6, 0.38, 0.18, 1], "round")]),
        node("Lid", components=[rect((0.5, 1), pivot=(0.5, 1), size=(300, 100)), image([0.45, 0.27, 0.12, 1], "round")]),
        node("Rim", components=[rect((0.5, 0), pivot=(0.5, 0.5), pos=(0, 130), size=(310, 16)), image(GOLD, "rect")]),
        node("BandL", components=[rect((0.5, 0.5), pos=(-95, 0), size=(26, 220)), image(GOLD, "rect")]),
        node("BandR", components=[rect((0.5, 0.5), pos=(95, 0), size=(26, 220)), image(GOLD, "rect")]),
        node("Lock", components=[rect((0.5, 0), pivot=(0.5, 0.5), pos=(0, 110), size=(54, 66)), image(GOLD, "round")]),
    ])


def trophy_icon():
    """A cup of gold, for the free level reward."""
    return node("Icon", components=[rect((0.5, 1), pivot=(0.5, 1), pos=(0, -190), size=(260, 220))], children=[
        node("Cup", components=[rect((0.5, 1), pivot=(0.5, 1), size=(200, 130)), image(GOLD, "round")]),
        node("HandleL", components=[rect((0.5, 1), pivot=(0.5, 1), pos=(-112, -20), size=(44, 80)),
                                    image([0.9, 0.66, 0.12, 1], "round")]),
        node("HandleR", components=[rect((0.5, 1), pivot=(0.5, 1), pos=(112, -20), size=(44, 80)),
                                    image([0.9, 0.66, 0.12, 1], "round")]),
        node("Stem", components=[rect((0.5, 0), pivot=(0.5, 0), pos=(0, 40), size=(44, 60)), image(GOLD, "rect")]),
        node("Foot", components=[rect((0.5, 0), pivot=(0.5, 0), size=(150, 44)), image([0.9, 0.66, 0.12, 1], "round")]),
    ])


def claim_button(label, colour, video):
    children = [node("Label", components=[rect((0, 0), (1, 1), pos=(40 if video else 0, 0), size=(-80 if video else 0, 0)),
                                          text(label, 58)])]
    if video:
        children.append(node("VideoIcon", components=[rect((0, 0.5), pivot=(0, 0.5), pos=(36, 0), size=(76, 76)),
                                                      image(kit.WHITE, "icon-video")]))
    return node("Claim", components=[rect((0.5, 0), pivot=(0.5, 0), pos=(0, 60), size=(620, 150)),
                                     image(colour, "round", True), comp("UiButton", onClick=[])], children=children)


def reward_panel():
    """The reward panel, switched off until the chest group offers a reward. It covers the screen
    with a dim backdrop that takes the pointer, so the drag pad under it rests while it is up."""
    free = node("Free", components=[rect((0, 0), (1, 1), size=(0, 0))], children=[
        node("Title", components=[rect((0.5, 1), pivot=(0.5, 1), pos=(0, -60), size=(760, 100)),
                                  text("LEVEL REWARD", 72, DARK)]),
        trophy_icon(),
        node("Caption", components=[rect((0.5, 0), pivot=(0.5, 0), pos=(0, 236), size=(760, 70)),
                                    text("Nearly clean! A gift for you", 44, [0.35, 0.38, 0.45, 1])]),
        claim_button("CLAIM", [0.26, 0.75, 0.3, 1], False),
    ])
    video = node("Chest", components=[rect((0, 0), (1, 1), size=(0, 0))], children=[
        node("Title", components=[rect((0.5, 1), pivot=(0.5, 1), pos=(0, -60), size=(760, 100)),
                                  text("TREASURE CHEST!", 72, DARK)]),
        chest_icon(),
        node("Caption", components=[rect((0.5, 0), pivot=(0.5, 0), pos=(0, 236), size=(760, 70)),
                                    text("Watch a video to open it", 44, [0.35, 0.38, 0.45, 1])]),
        claim_button("WATCH A VIDEO", [1.0, 0.6, 0.15, 1], True),
    ])
    close = node("Close", components=[rect((1, 1), pivot=(0.5, 0.5), pos=(-30, -30), size=(110, 110)),
                                      image([0.92, 0.3, 0.3, 1], "circle", True),
                                      comp("UiButton", onClick=[{"target": ref(PANEL, "ChestUIController"),
                                                                 "action": "Close"}])], children=[
        node("Icon", components=[rect((0.5, 0.5), size=(64, 64)), image(kit.WHITE, "icon-close")])])
    card = node("Card", components=[rect((0.5, 0.5), pos=(0, 80), size=(860, 1000)), image([1, 1, 1, 0.97], "round")],
                children=[
                    free, video,
                    node("Amount", components=[rect((0.5, 0), pivot=(0.5, 0), pos=(0, 330), size=(760, 150)),
                                               text(" 0$", 110, [0.2, 0.62, 0.25, 1])]),
                    close])
    return node(PANEL, active=False, components=[
        rect((0, 0), (1, 1), size=(0, 0)),
        image([0.04, 0.06, 0.1, 0.6], "rect", True),
        comp("Animator", controller="RewardPanel"),
        comp("ChestUIController"),
    ], children=[card])


# ---------------------------------------------------------------------------------------------
# Animator controllers

def animators():
    c, t = kit.clip, kit.track
    return {
        # Opening is the default state, so the panel pops in whenever it is switched on. While
        # it closes its claim controls are gone: a second tap on the free reward's CLAIM would
        # otherwise ask for a video, the chest claim's way.
        "RewardPanel": kit.controller([{"name": "Open", "clip": "RewardOpen"}, {"name": "Close", "clip": "RewardClose"}], [
            c("RewardOpen", 0.3, [t("Card", "scale", [[0, [0.4, 0.4, 1]], [0.2, [1.06, 1.06, 1]], [0.3, [1, 1, 1]]]),
                                  t(FREE_CLAIM[len(PANEL) + 1:], "active", [[0, True]]),
                                  t(VIDEO_CLAIM[len(PANEL) + 1:], "active", [[0, True]])]),
            c("RewardClose", 0.22, [t("Card", "scale", [[0, [1, 1, 1]], [0.22, [0, 0, 1]]]),
                                    t(FREE_CLAIM[len(PANEL) + 1:], "active", [[0, False]]),
                                    t(VIDEO_CLAIM[len(PANEL) + 1:], "active", [[0, False]])],
              events=[{"time": 0.22, "action": "DisableGO"}]),
        ]),
        "ChestIdle": kit.controller([{"name": "Idle", "clip": "ChestBob", "loop": True}], [
            c("ChestBob", 1.6, [t("Model", "position", [[0, [0, 0, 0]], [0.8, [0, 0.3, 0]], [1.6, [0, 0, 0]]]),
                                t("Model", "rotation", [[0, [0, -10, 0]], [0.8, [0, 10, 0]], [1.6, [0, -10, 0]]])],
              loop=True),
        ]),
        # A burst of a few seconds; the confetti node itself stays on.
        "Confetti": kit.controller([{"name": "Burst", "clip": "ConfettiBurst"}], [
            c("ConfettiBurst", 3.5, [t("Burst", "active", [[0, True], [3.5, False]])]),
        ]),
    }
