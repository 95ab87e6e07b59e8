"""What answers the player: the sound players and their mix, the HUD's pops, rolls, punches and
shakes, the sparks and puffs on the truck, the title's camera. All of it is presentation: it
reads the game and never changes it (the components are in effects/).

levelgen.py takes the Sounds template from here, has extend_hud() add to the HUD template, and
merges hud_overrides() and recycler_overrides() into each level's roots, since the sound players
live under the game controller, outside those templates.
"""

import kit
from kit import comp, image, node, rect, ref, text

# The mix: every sound player's volume, in one place. The game controller plays its five
# sounds at a further 0.2 (the game's rule), so their volume 1 is heard at 0.2; everything else
# is heard at its volume. tools/mixcheck measures what a level sounds like with these.
MIX = {
    # the game's own five
    "GetTrash": 1.0,
    "MoneySound": 1.0,
    "ChestSound": 1.0,
    "CompleteLevelSound": 1.0,
    "UpdateSound": 1.0,
    # answers to the player
    "Coin": 0.1,
    "ButtonTap": 0.16,
    "PanelOpen": 0.13,
    "PanelClose": 0.11,
    "Refuse": 0.18,
    "UnloadCrunch": 0.12,
    "LevelFanfare": 0.22,
    "StarChime": 0.15,
    # loops: the engine (its level eases between 45 % standing and 100 % at speed) and music
    "EngineHum": 0.025,
    "Music": 0.08,
}
LOOPS = ("EngineHum", "Music")
SOUNDS_PATH = "GameController/Sounds"

GOLD = [1, 0.85, 0.2, 1]
STEP_INK = [0.38, 0.4, 0.46, 1]
POPS = 8


def sound_ref(name):
    return ref(f"{SOUNDS_PATH}/{name}", "AudioSource")


def sounds():
    """The sound players, all under one parent, which the sound switch turns off. The five the
    game controller looks up by name come first, in its order."""
    assert set(kit.SOUNDS) <= set(MIX)
    players = []
    for name in list(kit.SOUNDS) + [n for n in MIX if n not in kit.SOUNDS]:
        fields = {"clip": name, "volume": MIX[name]}
        if name in LOOPS:
            fields["loop"] = True
        components = [comp("AudioSource", **fields)]
        if name == "EngineHum":
            components.append(comp("EnginePitch"))
        players.append(node(name, components=components))
    return node("Sounds", children=players)


# ---------------------------------------------------------------------------------------------
# The HUD

def find(root, path):
    n = root
    for part in path.split("/"):
        n = next(c for c in n.get("children", []) if c["name"] == part)
    return n


def pops():
    """The "+1" labels that rise from the tool, used in turn; off screen until they pop."""
    def pop(k):
        label = [node("Shadow", components=[rect((0, 0), (1, 1), pos=(5, -5), size=(0, 0)),
                                            text("+1", 80, (0.1, 0.12, 0.18, 0))]),
                 node("Text", components=[rect((0, 0), (1, 1), size=(0, 0)), text("+1", 80, GOLD[:3] + [0])])]
        # Off between pops: the HUD lays out only what is on.
        return node(f"Pop{k}", active=False,
                    components=[rect((0, 0), pivot=(0.5, 0), pos=(-100000, -100000), size=(220, 110)),
                                comp("Animator", controller="PickupPop")],
                    children=[node("Label", components=[rect((0, 0), (1, 1), size=(0, 0))], children=label)])
    return node("Pops", components=[rect((0, 0), (1, 1), size=(0, 0))], children=[pop(k + 1) for k in range(POPS)])


def row_extras(row):
    """A row of the upgrade panel gets its step label, the flash over its bar and the animator
    that punches and shakes its buttons."""
    bar = next(c for c in row["children"] if c["name"] == "LevelBar")
    at = row["children"].index(bar) + 1
    row["children"][at:at] = [
        node("Flash", components=[rect((0, 0.5), pivot=(0, 0.5), pos=(160, -30), size=(320, 36)),
                                  image([1, 1, 1, 0], "round")]),
        node("Step", components=[rect((0, 0.5), pivot=(0, 0.5), pos=(160, -70), size=(460, 36)),
                                 text("", 27, STEP_INK, 0)]),
    ]
    row["components"].append(comp("Animator", controller="UpgradeRow"))


def money_coin(holder):
    """The money icon's picture moves onto a child, so that the icon's own place (where notes
    fly to) stays put while the picture pulses about its middle."""
    icon = next(c for c in holder["children"] if c["name"] == "MoneyImage")
    picture = [c for c in icon["components"] if c["type"] == "UiImage"]
    icon["components"] = [c for c in icon["components"] if c["type"] != "UiImage"]
    icon["children"] = [node("Coin", components=[rect((0, 0), (1, 1), size=(0, 0))] + picture,
                             children=icon.get("children", []))]


def extend_hud(hud):
    """Adds the effects to the HUD template (see the module's doc)."""
    rows = kit.HUD_PATHS["rows"]
    panel = kit.HUD_PATHS["upgradePanel"]
    for kind in ("speed", "capacity", "income"):
        row_extras(find(hud, f"{panel}/{rows[kind][0]}"))
    money_coin(find(hud, "TopBar/MoneyHolder"))
    for percent in (40, 65, 90):
        find(hud, f"TopBar/Progress/Marker{percent}/Lit")["components"].append(comp("Animator", controller="StarPop"))
    find(hud, kit.HUD_PATHS["nextLevelText"])["components"].append(comp("Animator", controller="BannerPop"))
    title_over_town(find(hud, START_SCREEN))
    # Over the world, under the bars and panels.
    hud["children"].insert(1, pops())
    hud["components"] += [
        comp("PickupFeedback", pops=[ref(f"Pops/Pop{k + 1}") for k in range(POPS)]),
        comp("MoneyRoll", label=ref("TopBar/MoneyHolder/MoneyText", "UiText")),
        comp("CashInFeedback", coin=None),
        comp("UpgradeFeedback", rows=[ref(f"{panel}/{rows[k][0]}") for k in ("speed", "capacity", "income")],
             refuse=None),
        comp("StarFanfare", chime=None, fanfare=None),
        comp("UiSounds", tap=None, open=None, close=None, panels=[
            ref(panel), ref("SettingsPanel"), ref("GoalPanel"), ref("WorldMap/MapPanel"),
            ref("WorldMap/MapPanel/PopUpLayer/PopUp"), ref("RewardPanel")]),
    ]


def hud_overrides():
    """The HUD's effects get the sound players of the level."""
    return {"UiSounds": {"tap": sound_ref("ButtonTap"), "open": sound_ref("PanelOpen"), "close": sound_ref("PanelClose")},
            "CashInFeedback": {"coin": sound_ref("Coin")},
            "UpgradeFeedback": {"refuse": sound_ref("Refuse")},
            "StarFanfare": {"chime": sound_ref("StarChime"), "fanfare": sound_ref("LevelFanfare")}}


def buy_actions(kind):
    """Bound before the purchase on a paid button: the tap is felt when the money falls short."""
    action = {"speed": "TapSpeed", "capacity": "TapCapacity", "income": "TapIncome"}[kind]
    return [{"target": ref("HUD", "UpgradeFeedback"), "action": action}]


def recycler_overrides():
    return {"Machine/Crusher": {"components": {"CrusherFeedback": {"crunch": sound_ref("UnloadCrunch")}}}}


START_SCREEN = "StartScreen"


def title_over_town(screen):
    """The title screen lets the town show through its middle: steps of a darkening veil towards
    the top and the bottom keep the title, the play control and the HUD under them quiet, and the
    camera glides over the town meanwhile."""
    for c in screen["components"]:
        if c["type"] == "UiImage":
            c["fields"]["color"] = [0.06, 0.2, 0.12, 0.12]
    ink = [0.04, 0.14, 0.08]
    # Each step covers the screen's edge up to its line, so the veils add up towards the edge.
    steps = [(0.86, 0.55), (0.8, 0.3), (0.74, 0.22), (0.68, 0.16), (0.62, 0.12), (0.56, 0.08)]
    bands = [node(f"VeilTop{k + 1}", components=[rect((0, line), (1, 1), size=(0, 0)), image(ink + [a], "rect")])
             for k, (line, a) in enumerate(steps)]
    bands += [node(f"VeilBottom{k + 1}", components=[rect((0, 0), (1, 0.98 - line), size=(0, 0)),
                                                      image(ink + [a], "rect")])
              for k, (line, a) in enumerate(steps)]
    screen["children"][0:0] = bands
    screen["components"].append(comp("TitleCamera", _camera=None, focus=None))


def start_screen_overrides():
    return {"components": {"TitleCamera": {"_camera": ref("Main Camera"), "focus": ref("Truck")}}}


# ---------------------------------------------------------------------------------------------
# Particles on the truck

def puff(pos):
    """Dust thrown off a tool as it takes a piece (PickupFeedback bursts it)."""
    return node("Puff", pos=pos, components=[
        comp("ParticleEmitter", emitting=False, rate=0.0, lifetime=0.45, size=0.45, speed=3.5, gravity=1.5,
             color=[0.95, 0.92, 0.82, 0.9])])


def sparkle(pos):
    """Sparks off a part of the truck when a level of its kind is bought (UpgradeFeedback)."""
    return node("Sparkle", pos=pos, components=[
        comp("ParticleEmitter", emitting=False, rate=0.0, lifetime=1.0, size=0.5, speed=9.0, gravity=12.0,
             color=[1.0, 0.86, 0.3, 1.0])])


def extend_trucks(truck, claw_truck):
    """Puffs on both trucks' tools, sparks on their wheels, cabins and containers."""
    sparks = {"Wheels": [0, 0.6, 0], "Cabins": [0, 2.6, 1.5], "Containers": [0, 2.2, -0.85]}
    for root, base in ((truck, "Model/" + kit.TRUCKS[0]), (claw_truck, None)):
        for kind, pos in sparks.items():
            parts = find(root, f"{base}/{kind}" if base else kind)
            parts["children"].append(sparkle(pos))
            for k in range(kit.CABINS if kind == "Cabins" else 0):
                cabin = find(parts, f"Cabin{k}")
                tool = next(c for c in cabin["children"] if c["name"] in ("Shovel", "Claw"))
                tool.setdefault("children", []).append(puff([0, 0.4, 1.0] if tool["name"] == "Shovel" else [0, -0.8, 1.2]))


def extend(templates, controllers):
    """Everything of this module that goes into the kit's templates and controllers."""
    templates["Sounds"] = sounds()
    extend_hud(templates["HUD"])
    extend_trucks(templates["Truck"], templates["ClawTruck"])
    controllers.update(animators())


# ---------------------------------------------------------------------------------------------
# Animator controllers

def animators():
    c, clip, track = kit.controller, kit.clip, kit.track
    idle = {"name": "Idle"}

    def alpha(path, rgb, keys):
        return track(path, "color", [[t, rgb + [a]] for t, a in keys])

    def scale(path, keys):
        return track(path, "scale", [[t, [s, s, s]] for t, s in keys])

    def pop_once(name, clip_name, keys):
        return c([{"name": "Pop", "clip": clip_name, "loop": False}, idle], [clip(clip_name, keys[-1][0], [scale("", keys)])])

    fade = [(0, 0), (0.05, 1), (0.45, 1), (0.7, 0)]
    return {
        "PickupPop": c([idle, {"name": "Pop", "clip": "PickupPop", "loop": False}], [
            clip("PickupPop", 0.7, [
                track("", "active", [[0, True], [0.7, False]]),
                track("Label", "position", [[0, [0, 0, 0]], [0.7, [0, 170, 0]]]),
                scale("Label", [(0, 0.5), (0.12, 1.35), (0.25, 1.0), (0.7, 0.9)]),
                alpha("Label/Text", GOLD[:3], fade), alpha("Label/Shadow", [0.1, 0.12, 0.18], fade)])]),
        "UpgradeRow": c([idle, {"name": "Punch", "clip": "RowPunch", "loop": False},
                         {"name": "Shake", "clip": "RowShake", "loop": False}], [
            clip("RowPunch", 0.45, [scale("Buttons", [(0, 1), (0.1, 1.18), (0.25, 0.96), (0.45, 1)]),
                                    alpha("Flash", [1, 1, 1], [(0, 0), (0.08, 0.9), (0.45, 0)])]),
            clip("RowShake", 0.36, [track("Buttons", "position", [
                [0, [-24, 0, 0]], [0.06, [-4, 0, 0]], [0.12, [-44, 0, 0]], [0.18, [-10, 0, 0]],
                [0.24, [-38, 0, 0]], [0.3, [-20, 0, 0]], [0.36, [-24, 0, 0]]])])]),
        # A star mark and the "new level" banner pop as they come on (their default state).
        "StarPop": pop_once("StarPop", "StarPop", [(0, 0.3), (0.18, 1.6), (0.35, 1.0)]),
        "BannerPop": pop_once("BannerPop", "BannerPop", [(0, 0.4), (0.2, 1.2), (0.35, 0.95), (0.5, 1.0)]),
    }
