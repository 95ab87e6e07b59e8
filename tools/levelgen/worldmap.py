"""The world map and the scene overlay: what every level scene carries to go on to another level.

- In the HUD template: "WorldMap" (the map, MapCallback, its level-end curtain) holding the map
  panel "MapPanel" (24 entries laid out along the levels' pins, the pop-up, the close control).
- The template "MapEntry": one entry of the map, placed 24 times in the HUD.
- The template "WorldMapAccess": the trigger volume the truck drives into, with its sign.
- The template "SceneTransition": the loading overlay with its percentage label.

levelgen.py calls extend() for the kit's files and scene_nodes() for each level's roots; the
paths the game code and the bot rely on are named here (MAP_PATHS).
"""

import math

from kit import CYLINDER, BOX, CONE, node, comp, shape, ref, rect, image, text, round3, WHITE

ENTRIES = 24
# Paths below the HUD's root.
MAP_PATHS = {
    "map": "WorldMap",
    "panel": "WorldMap/MapPanel",
    "sheet": "WorldMap/MapPanel/Sheet",
    "entries": "WorldMap/MapPanel/Sheet/Entries",
    "popUpLayer": "WorldMap/MapPanel/PopUpLayer",
    "popUp": "WorldMap/MapPanel/PopUpLayer/PopUp",
    "close": "WorldMap/MapPanel/Sheet/CloseButton",
    "curtain": "WorldMap/Curtain",
}
ACCESS_ROOT = "WorldMapAccess"
TRANSITION_ROOT = "SceneTransition"
# The map area of the sheet, in reference units: pins [0, 1] x [0, 1] spread over it.
AREA = (960, 1180)
AREA_OFFSET = (0, -40)
ENTRY_SIZE = 116
DOT_GAP = 38
TITLE_Y = -140  # an entry's title below its disc
# Half size of the ground the map access keeps free; levelgen reserves it like a game place.
ACCESS_HALF = 2.0
# How far along the border from the truck's start the map access stands.
ACCESS_ALONG = 7.0

INK = [0.28, 0.2, 0.12, 1]
UNLOCKED = [1.0, 0.62, 0.16, 1]
LOCKED = [0.56, 0.58, 0.62, 1]
STAR_DIM = [0.45, 0.36, 0.25, 0.45]
STAR_LIT = [1, 0.82, 0.15, 1]
CURTAIN = [0.06, 0.08, 0.14]
# The loading overlay looks like the title screen (settings_ui.start_screen) and the browser's
# loading screen: the yellow truck and the title on the green.
LOADING_GREEN = [0.16, 0.55, 0.32]
LOADING_TRUCK = [1, 0.85, 0.2]
LOADING_TITLE = [1, 0.82, 0.15]
# What the overlay's curtain shows, fading in and out with it: path, colour, node.
LOADING_PARTS = [
    ("Curtain/Truck", LOADING_TRUCK,
     lambda: node("Truck", components=[rect((0.5, 0.5), pos=(0, 380), size=(420, 420)),
                                       image(LOADING_TRUCK + [1], "icon-truck")])),
    ("Curtain/Title", LOADING_TITLE,
     lambda: node("Title", components=[rect((0.5, 0.5), pos=(0, 60), size=(1000, 200)),
                                       text("SCOOP", 190, LOADING_TITLE + [1])])),
    ("Curtain/Label", [1, 1, 1],
     lambda: node("Label", components=[rect((0.5, 0.5), pos=(0, -260), size=(800, 100)), text("LOADING", 60)])),
    ("Curtain/Percent", [1, 1, 1],
     lambda: node("Percent", components=[rect((0.5, 0.5), pos=(0, -370), size=(400, 100)), text("0%", 64)])),
]


def disabled(component):
    """A component the map panel enables when it is wanted (the entries' animators)."""
    return dict(component, enabled=False)


def entry_name(i):
    return f"Entry{i + 1:02d}"


def entry_path(i):
    return f"{MAP_PATHS['entries']}/{entry_name(i)}"


def pin_point(pin):
    u, v = pin
    return round3([(u - 0.5) * AREA[0] + AREA_OFFSET[0], (v - 0.5) * AREA[1] + AREA_OFFSET[1]])


# ---------------------------------------------------------------------------------------------
# The map panel in the HUD

ENTRY_TEMPLATE = "MapEntry"


def entry_template():
    """An entry: child 0 the look (unlocked, locked), child 1 the star group, child 2 the
    current-level marker, child 3 the title. Each of the 24 in the HUD sets its place, number,
    title and tap (entry()); one template keeps the HUD file a third of its size."""
    stars = node("Stars", components=[rect(pos=(0, -84), size=(132, 40))], children=[
        node(f"Star{j + 1}", components=[rect((0.5, 0.5), pos=((j - 1) * 44, 0), size=(38, 38)),
                                         image(STAR_DIM, "star")],
             children=[node("Fill", active=False, components=[rect((0, 0), (1, 1), size=(0, 0)),
                                                              image(STAR_LIT, "star")])])
        for j in range(3)])
    look = node("Look", components=[rect((0, 0), (1, 1), size=(0, 0)),
                                    disabled(comp("Animator", controller="MapEntryUnlock"))], children=[
        node("Unlocked", components=[rect((0, 0), (1, 1), size=(0, 0)), image(UNLOCKED, "circle")], children=[
            node("Number", components=[rect((0, 0), (1, 1), size=(0, 0)), text("", 56)])]),
        node("Locked", active=False, components=[rect((0, 0), (1, 1), size=(0, 0)), image(LOCKED, "circle")],
             children=[node("Lock", components=[rect((0.5, 0.5), size=(64, 64)),
                                                image([0.36, 0.38, 0.42, 1], "icon-lock")])]),
    ])
    marker = node("Marker", active=False, components=[rect(pos=(0, 96), size=(132, 48)),
                                                      image([0.2, 0.55, 0.95, 1], "round")],
                  children=[node("Label", components=[rect((0, 0), (1, 1), size=(0, 0)), text("HERE", 32)])])
    label = node("Title", components=[rect(pos=(0, TITLE_Y), size=(150, 64)), text("", 24, INK)])
    return node(ENTRY_TEMPLATE, components=[
        rect(size=(ENTRY_SIZE, ENTRY_SIZE)),
        # The disc under the looks takes the finger for the whole entry.
        image([1, 1, 1, 0.9], "circle", True),
        comp("UiButton", onClick=[]),
        disabled(comp("Animator", controller="MapEntryPulse")),
    ], children=[look, stars, marker, label])


def entry(i, title, pin):
    """Entry E at its pin. Tapping it switches the pop-up on, records the choice and opens
    the pop-up (which fills it, or goes straight on to the level)."""
    map_cb = ref(MAP_PATHS["map"], "MapCallback")
    x, y = pin_point(pin)
    return {"template": ENTRY_TEMPLATE, "name": entry_name(i), "overrides": {
        ".": {"components": {
            "UiRect": {"anchoredPosition": [x, y]},
            "UiButton": {"onClick": [
                {"target": ref(MAP_PATHS["popUp"]), "action": "SetActive", "arg": 1},
                {"target": map_cb, "action": "ResetIndex", "arg": i},
                {"target": ref(MAP_PATHS["popUp"], "RestartLevelPanel"), "action": "Open"}]}}},
        "Look/Unlocked/Number": {"components": {"UiText": {"text": str(i + 1)}}},
        "Title": {"components": {"UiText": {"text": title}}}}}


def path_dots(points):
    """Dots along the road from each entry to the next, kept clear of the entry discs."""
    dots = []
    for k in range(len(points) - 1):
        (x0, y0), (x1, y1) = points[k], points[k + 1]
        length = math.hypot(x1 - x0, y1 - y0)
        clear = ENTRY_SIZE * 0.6
        steps = int((length - 2 * clear) // DOT_GAP)
        for s in range(steps + 1):
            d = clear + (length - 2 * clear) * (s / steps if steps else 0.5)
            t = d / length if length else 0
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            # Nor do they run through an entry's title under it.
            if any(abs(x - px) < 80 and abs(y - (py + TITLE_Y)) < 36 for px, py in points):
                continue
            dots.append(node(f"Dot{len(dots) + 1:03d}", components=[
                rect(pos=round3((x, y)), size=(16, 16)),
                image([0.62, 0.48, 0.3, 0.9], "circle")]))
    return node("Path", components=[rect((0.5, 0.5), size=(0, 0))], children=dots)


def button(name, label, colour, actions, pos, size):
    return node(name, components=[rect((0.5, 0), pivot=(0.5, 0), pos=pos, size=size),
                                  image(colour, "round", True), comp("UiButton", onClick=actions)],
                children=[node("Label", components=[rect((0, 0), (1, 1), size=(0, 0)), text(label, 56)])])


def pop_up():
    """Child 0 holds the message (child 0) and the two answers (children 1 and 2). A tap beside
    the box closes it, which is the way out of the locked message, which has no answers."""
    panel = ref(MAP_PATHS["popUp"], "RestartLevelPanel")
    body = node("Body", components=[rect((0.5, 0.5), size=(820, 520)), image([1, 0.97, 0.9, 1], "round")], children=[
        node("Message", components=[rect((0.5, 1), pivot=(0.5, 1), pos=(0, -50), size=(720, 240)),
                                    text("Do you want to restart a level?", 56, INK)]),
        button("Yes", "YES", [0.26, 0.75, 0.3, 1], [{"target": panel, "action": "LoadLevel"}], (-190, 50), (320, 130)),
        button("No", "NO", [0.9, 0.3, 0.26, 1], [{"target": panel, "action": "Close"}], (190, 50), (320, 130)),
    ])
    popup = node("PopUp", active=False, components=[
        rect((0, 0), (1, 1), size=(0, 0)), image([0, 0, 0, 0.45], "rect", True),
        comp("UiButton", onClick=[{"target": panel, "action": "Close"}]),
        comp("RestartLevelPanel"),
        comp("Animator", controller="MapPopUp"),
    ], children=[body])
    return node("PopUpLayer", components=[rect((0, 0), (1, 1), size=(0, 0))], children=[popup])


def map_root(levels):
    """`levels`: [(title, pin)] by scene index."""
    panel_cmp = ref(MAP_PATHS["panel"], "MissionPanelController")
    map_cb = ref(MAP_PATHS["map"], "MapCallback")
    points = [pin_point(pin) for _, pin in levels]
    sheet = node("Sheet", components=[rect((0.5, 0.5), size=(1020, 1560)), image([0.96, 0.9, 0.74, 1], "round")],
                 children=[
                     node("Title", components=[rect((0.5, 1), pivot=(0.5, 1), pos=(0, -30), size=(700, 90)),
                                               text("WORLD MAP", 72, INK)]),
                     # The titles of the lowest row hang below the pins' area.
                     node("Area", components=[rect((0.5, 0.5), pos=(AREA_OFFSET[0], AREA_OFFSET[1] - 45),
                                                   size=(AREA[0], AREA[1] + 90)),
                                              image([0.78, 0.9, 0.62, 1], "round")]),
                     path_dots(points),
                     node("Entries", components=[rect((0.5, 0.5), size=(0, 0))],
                          children=[entry(i, title, pin) for i, (title, pin) in enumerate(levels)]),
                     node("CloseButton", components=[rect((1, 1), pivot=(1, 1), pos=(-24, -24), size=(110, 110)),
                                                     image([0.9, 0.3, 0.26, 1], "circle", True),
                                                     comp("UiButton", onClick=[
                                                         {"target": panel_cmp, "action": "Close"},
                                                         {"target": map_cb, "action": "EnableMove"}])],
                          children=[node("Cross", components=[rect((0.5, 0.5), size=(60, 60)),
                                                              image(WHITE, "icon-close")])]),
                 ])
    panel = node("MapPanel", active=False, components=[
        rect((0, 0), (1, 1), size=(0, 0)),
        # Covers the drag pad and the HUD while the map is open.
        image([0.05, 0.07, 0.12, 0.6], "rect", True),
        comp("MissionPanelController", stars=[ref(entry_path(i) + "/Stars") for i in range(ENTRIES)]),
        # Its own OnEnable fills it and freezes the truck whenever it opens.
        comp("Animator", controller="MapPanel"),
    ], children=[sheet, pop_up()])
    curtain = node("Curtain", active=False, components=[rect((0, 0), (1, 1), size=(0, 0)),
                                                         image(CURTAIN + [0], "rect", True)])
    return node("WorldMap", components=[rect((0, 0), (1, 1), size=(0, 0)), comp("MapCallback"),
                                        comp("Animator", controller="WorldMap")], children=[panel, curtain])


# ---------------------------------------------------------------------------------------------
# The map access in the town and the scene overlay

def access_template():
    """A pad with a signpost showing a little map; the box over the pad opens the map."""
    board = [shape("Board", BOX, "MapBoard", pos=[0, 2.3, 0], scale=[2.2, 1.5, 0.12])]
    for k, (x, y) in enumerate(((-0.6, 2.55), (0.05, 2.1), (0.65, 2.5))):
        board.append(shape(f"Pin{k + 1}", CYLINDER, "MapPin", pos=[x, y, -0.08], rot=[90, 0, 0],
                           scale=[0.26, 0.04, 0.26]))
    return node(ACCESS_ROOT, children=[
        # Smaller than the pad, so a truck passing on the road beside it does not touch it.
        node("Trigger", components=[comp("BoxCollider", isTrigger=True, center=[0, 1.5, 0], size=[2.4, 3.0, 2.4]),
                                    comp("LevelMapTrigger", LevelsObject=None)]),
        node("Sign", children=[
            shape("Pad", CYLINDER, "MapPad", pos=[0, 0.04, 0], scale=[3.6, 0.03, 3.6]),
            shape("Post", CYLINDER, "LampPole", pos=[0, 1.1, 0.1], scale=[0.16, 2.2, 0.16]),
            *board,
            shape("Arrow", CONE, "MapPin", pos=[0, 3.5, 0], rot=[180, 0, 0], scale=[0.6, 0.6, 0.6]),
        ]),
    ])


def transition_template():
    label = "Curtain/Percent"
    return node(TRANSITION_ROOT, components=[
        comp("Canvas", renderMode=1, worldCamera=None, planeDistance=1.0, referenceResolution=[1080, 1920],
             matchWidthOrHeight=0.5, sortingOrder=10),
        comp("UiRect"),
        comp("SceneTransition", LoadingPercentage=ref(label, "UiText")),
        comp("Animator", controller="SceneTransition"),
    ], children=[node("Curtain", active=False, components=[rect((0, 0), (1, 1), size=(0, 0)),
                                                          image(LOADING_GREEN + [1], "rect", True)],
                      children=[make() for _, _, make in LOADING_PARTS])])


# ---------------------------------------------------------------------------------------------
# Animator controllers

def animators():
    from kit import clip, track, controller
    idle = {"name": "Idle"}

    def scale(path, keys):
        return track(path, "scale", [[t, [s, s, s]] for t, s in keys])

    def fade(path, rgb, a0, a1, length):
        return track(path, "color", [[0, rgb + [a0]], [length, rgb + [a1]]])

    triggers = [{"name": "StartScene", "type": "trigger"}, {"name": "EndScene", "type": "trigger"}]
    return {
        "MapPanel": controller([{"name": "Open", "clip": "MapOpen"}, {"name": "Close", "clip": "MapClose"}], [
            clip("MapOpen", 0.25, [scale("Sheet", [(0, 0.85), (0.25, 1)])]),
            clip("MapClose", 0.25, [scale("Sheet", [(0, 1), (0.25, 0.85)])],
                 events=[{"time": 0.25, "action": "DisableGO"}])]),
        "MapPopUp": controller([{"name": "Open", "clip": "PopUpOpen"}, {"name": "PopUpClose", "clip": "PopUpClose"}], [
            clip("PopUpOpen", 0.2, [scale("Body", [(0, 0.7), (0.2, 1)])]),
            clip("PopUpClose", 0.15, [scale("Body", [(0, 1), (0.15, 0.7)])],
                 events=[{"time": 0.15, "action": "DisablePanel"}])]),
        # The highest unlocked level breathes.
        "MapEntryPulse": controller([{"name": "Pulse", "clip": "MapEntryPulse"}], [
            clip("MapEntryPulse", 1.0, [scale("", [(0, 1), (0.5, 1.12), (1.0, 1)])], loop=True)]),
        # The level just unlocked from here: the lock drops and the entry pops up.
        "MapEntryUnlock": controller([{"name": "Unlock", "clip": "MapEntryUnlock"}], [
            clip("MapEntryUnlock", 1.0, [
                track("Locked", "active", [[0, True], [0.45, False]]),
                track("Unlocked", "active", [[0, False], [0.45, True]]),
                scale("Locked", [(0, 1), (0.2, 1.15), (0.45, 0.6)]),
                scale("Unlocked", [(0.45, 0.4), (0.75, 1.25), (1.0, 1)])])]),
        # The curtain falls over the level; its end opens the chosen one.
        "WorldMap": controller([idle, {"name": "EndLevel", "clip": "MapEndLevel"}], [
            clip("MapEndLevel", 0.8, [track("Curtain", "active", [[0, True]]), fade("Curtain", CURTAIN, 0, 1, 0.6)],
                 events=[{"time": 0.8, "action": "NextLevel"}])]),
        "SceneTransition": controller(
            [idle, {"name": "Closing", "clip": "TransitionClose"}, {"name": "Opening", "clip": "TransitionOpen"}], [
                clip("TransitionClose", 0.6, [track("Curtain", "active", [[0, True]]),
                                              fade("Curtain", LOADING_GREEN, 0, 1, 0.6),
                                              *[fade(path, rgb, 0, 1, 0.6) for path, rgb, _ in LOADING_PARTS]],
                     events=[{"time": 0.6, "action": "OnAnimationOver"}]),
                clip("TransitionOpen", 0.6, [track("Curtain", "active", [[0, True], [0.6, False]]),
                                             fade("Curtain", LOADING_GREEN, 1, 0, 0.6),
                                             *[fade(path, rgb, 1, 0, 0.6) for path, rgb, _ in LOADING_PARTS]])],
            parameters=triggers,
            transitions=[{"from": "any", "to": "Closing", "conditions": [{"param": "StartScene"}]},
                         {"from": "any", "to": "Opening", "conditions": [{"param": "EndScene"}]}]),
    }


# ---------------------------------------------------------------------------------------------
# Hooks for levelgen

def extend(templates, controllers, levels):
    """Adds the map to the HUD template, the two templates and the controllers."""
    templates["HUD"]["children"].append(map_root(levels))
    templates[ENTRY_TEMPLATE] = entry_template()
    templates[ACCESS_ROOT] = access_template()
    templates[TRANSITION_ROOT] = transition_template()
    controllers.update(animators())


def default_access(town, truck_start):
    """In the grass border off the outer road nearest the truck's start, a little to its side:
    in view when the level opens, and off every road, so the truck goes there only to open the
    map."""
    x, z = truck_start
    edge_x, edge_z = town.width / 2 + town.border / 2, town.depth / 2 + town.border / 2
    side = min(((edge_z - z, "north"), (z + edge_z, "south"), (edge_x - x, "east"), (x + edge_x, "west")))[1]
    along = ACCESS_ALONG if side in ("north", "south") else -ACCESS_ALONG
    if side in ("north", "south"):
        ax = max(-town.width / 2, min(town.width / 2, x + along))
        return {"at": [round3(ax), round3(edge_z if side == "north" else -edge_z)]}
    az = max(-town.depth / 2, min(town.depth / 2, z + along))
    return {"at": [round3(edge_x if side == "east" else -edge_x), round3(az)]}


def scene_nodes(level, vec):
    """The level's roots: the map access at its place and the overlay."""
    x, z, yaw = level.places["worldMapAccess"]
    access = {"template": ACCESS_ROOT, "name": ACCESS_ROOT, "position": vec(x, 0, z),
              "overrides": {"Trigger": {"components": {"LevelMapTrigger": {
                  "LevelsObject": ref("HUD/" + MAP_PATHS["panel"])}}}}}
    if yaw:
        access["rotation"] = vec(0, yaw, 0)
    overlay = {"template": TRANSITION_ROOT, "name": TRANSITION_ROOT, "overrides": {
        ".": {"components": {"Canvas": {"worldCamera": ref("Main Camera", "Camera")}}}}}
    return [access, overlay]
