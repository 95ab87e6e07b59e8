"""The HUD's settings panel, level-goal panel, frame-rate readout and start screen.

Everything here lives inside the HUD template, so its bindings resolve within the template.
"""

import kit
from kit import comp, image, node, rect, ref, text

DIM = [0.1, 0.12, 0.18, 0.55]
PANEL = [0.12, 0.14, 0.2, 0.96]
GREEN = [0.26, 0.75, 0.3, 1]
GREY = [0.45, 0.47, 0.52, 1]
BLUE = [0.25, 0.5, 0.9, 1]
SLATE = [0.36, 0.41, 0.52, 1]
GOLD = [1, 0.82, 0.15, 1]
WHITE = [1, 1, 1, 1]

# Paths below the HUD root.
SETTINGS_PANEL = "SettingsPanel"
SETTINGS_BUTTON = "TopBar/SettingsButton"
GOAL_BUTTON = "TopBar/GoalButton"
GOAL_PANEL = "GoalPanel"
FPS = "FPS"
START_SCREEN = "StartScreen"


def icon_button(name, anchor, pos, sprite, actions, size=110, extra=()):
    return node(name, components=[rect(anchor, pivot=anchor, pos=pos, size=(size, size)),
                                  image(DIM, "round", True), comp("UiButton", onClick=actions), *extra], children=[
        node("Icon", components=[rect((0.5, 0.5), size=(size * 0.68, size * 0.68)), image(WHITE, sprite)])])


def top_bar_controls():
    """The settings control (right) and the level-goal control (left), under the progress bar
    so that no phone's aspect lets them touch it; children of the top bar."""
    menu = ref(SETTINGS_PANEL, "SettingsMenu")
    settings = icon_button("SettingsButton", (1, 1), (-36, -236), "icon-settings", [
        {"target": ref(SETTINGS_BUTTON, "MiniUiController"), "action": "Active"},
        {"target": menu, "action": "UpdateMenu"}],
        extra=[comp("MiniUiController", TaskPanel=ref(SETTINGS_PANEL))])
    goal = icon_button("GoalButton", (0, 1), (36, -236), "star", [
        {"target": ref(GOAL_BUTTON, "MiniUiController"), "action": "Active"}],
        extra=[comp("MiniUiController", TaskPanel=ref(GOAL_PANEL))])
    return [settings, goal]


def switch(name, y, sprite, label, turn_off, turn_on):
    """One setting's group: the "on" indicator (child 0) and the "off" indicator (child 1), each
    a control that flips the setting and redraws the pair."""
    menu = ref(SETTINGS_PANEL, "SettingsMenu")

    def state(state_name, colour, caption, action, icon_alpha):
        return node(state_name, components=[rect((0, 0), (1, 1), size=(0, 0)), image(colour, "round", True),
                                            comp("UiButton", onClick=[{"target": menu, "action": action},
                                                                      {"target": menu, "action": "UpdateMenu"}])],
                    children=[
                        node("Icon", components=[rect((0, 0.5), pivot=(0, 0.5), pos=(40, 0), size=(100, 100)),
                                                 image([1, 1, 1, icon_alpha], sprite)]),
                        node("Label", components=[rect((0, 0), (1, 1), pos=(60, 0), size=(-160, 0)),
                                                  text(caption, 56)])])
    return node(name, components=[rect((0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(720, 150))], children=[
        state("On", GREEN, f"{label}: ON", turn_off, 1.0),
        state("Off", GREY, f"{label}: OFF", turn_on, 0.45),
    ])


def replay_button():
    """Hands the player the game's recording (the browser saves it as a file), to send with a
    report of something that went wrong; in the gap between the switches and the privacy screen."""
    return node("Replay", components=[rect((0.5, 0), pivot=(0.5, 0), pos=(0, 360), size=(720, 100)),
                                      image(SLATE, "round", True), comp("ReplayCall"),
                                      comp("UiButton", onClick=[{"target": ref(f"{SETTINGS_PANEL}/Window/Replay",
                                                                               "ReplayCall"),
                                                                 "action": "SaveReplay"}])], children=[
        node("Label", components=[rect((0, 0), (1, 1), size=(0, 0)), text("SAVE REPLAY", 44)])])


def settings_panel():
    """A dimmed full screen (it takes every press, so the drag pad does not drive while the
    panel is open) with the window: title, the switches, the SDK's privacy screen, close."""
    closer = ref(SETTINGS_PANEL, "UIOpenCloser")
    window = node("Window", components=[rect((0.5, 0.5), size=(880, 1000)), image(PANEL, "round", True)], children=[
        node("Title", components=[rect((0.5, 1), pivot=(0.5, 1), pos=(0, -40), size=(700, 90)), text("SETTINGS", 68)]),
        node("Switches", components=[rect((0.5, 1), pivot=(0.5, 1), pos=(0, -170), size=(720, 340))], children=[
            switch("Sound", 0, "icon-sound", "SOUND", "SoundOff", "SoundOn"),
            switch("Haptics", -190, "icon-vibrate", "VIBRATION", "HabticOff", "HabticOn"),
        ]),
        replay_button(),
        node("Privacy", components=[rect((0.5, 0), pivot=(0.5, 0), pos=(0, 200), size=(720, 130)),
                                    image(BLUE, "round", True), comp("VellumCall"),
                                    comp("UiButton", onClick=[{"target": ref(f"{SETTINGS_PANEL}/Window/Privacy",
                                                                             "VellumCall"),
                                                               "action": "CallVellum"}])], children=[
            node("Label", components=[rect((0, 0), (1, 1), size=(0, 0)), text("PRIVACY & ADS", 50)])]),
        node("Done", components=[rect((0.5, 0), pivot=(0.5, 0), pos=(0, 50), size=(420, 120)),
                                 image(GREEN, "round", True),
                                 comp("UiButton", onClick=[{"target": closer, "action": "Close"}])], children=[
            node("Label", components=[rect((0, 0), (1, 1), size=(0, 0)), text("DONE", 54)])]),
        node("Close", components=[rect((1, 1), pivot=(0.5, 0.5), pos=(-20, -20), size=(110, 110)),
                                  image([0.92, 0.3, 0.25, 1], "circle", True),
                                  comp("UiButton", onClick=[{"target": closer, "action": "Close"}])], children=[
            node("Icon", components=[rect((0.5, 0.5), size=(56, 56)), image(WHITE, "icon-close")])]),
    ])
    return node(SETTINGS_PANEL, active=False, components=[
        rect((0, 0), (1, 1), size=(0, 0)), image([0, 0, 0, 0.55], "rect", True),
        comp("SettingsMenu"), comp("UIOpenCloser"), comp("Animator", controller="SettingsPanel")], children=[window])


def goal_panel():
    """What the stars ask for, opened from the star control; a tap on it closes it again."""
    rows = []
    for k, (stars, share) in enumerate(((1, 40), (2, 65), (3, 90))):
        icons = [node(f"Star{s + 1}", components=[rect((0, 0.5), pivot=(0, 0.5), pos=(s * 58, 0), size=(56, 56)),
                                                  image(GOLD, "star")]) for s in range(stars)]
        rows.append(node(f"Row{k + 1}", components=[rect((0, 1), pivot=(0, 1), pos=(30, -100 - 80 * k),
                                                         size=(560, 70))], children=icons + [
            node("Text", components=[rect((0, 0.5), pivot=(0, 0.5), pos=(190, 0), size=(370, 70)),
                                     text(f"{share}% CLEARED", 42, align=0)])]))
    return node(GOAL_PANEL, active=False, components=[
        rect((0, 1), pivot=(0, 1), pos=(36, -360), size=(620, 440), safe=True), image(PANEL, "round", True),
        comp("UiButton", onClick=[{"target": ref(GOAL_BUTTON, "MiniUiController"), "action": "Active"}])], children=[
        node("Title", components=[rect((0.5, 1), pivot=(0.5, 1), pos=(0, -20), size=(560, 70)),
                                  text("LEVEL GOALS", 50, GOLD)]),
        *rows,
        node("Unlock", components=[rect((0.5, 0), pivot=(0.5, 0), pos=(0, 24), size=(580, 80)),
                                   text("2 STARS OPEN THE NEXT LEVEL", 34, (1, 1, 1, 0.85))]),
    ])


def fps_readout():
    """The frame-rate readout, off unless the game runs with --stats."""
    return node(FPS, active=False, components=[
        rect((1, 0), pivot=(1, 0), pos=(-24, 24), size=(220, 64), safe=True), image(DIM, "round"), text("60", 40),
        comp("showFPS", fpsText=ref(FPS, "UiText"))])


def start_screen():
    """The title and a "tap to play" control over everything, shown once when the game is
    launched; the control removes it."""
    play = ref(START_SCREEN, "FullCanvaController")
    return node(START_SCREEN, components=[
        rect((0, 0), (1, 1), size=(0, 0)), image([0.16, 0.55, 0.32, 1], "rect", True),
        comp("FullCanvaController"), comp("LaunchScreen"),
        comp("UiButton", onClick=[{"target": play, "action": "Destroy"}])], children=[
        node("Truck", components=[rect((0.5, 0.5), pos=(0, 380), size=(420, 420)), image([1, 0.85, 0.2, 1], "icon-truck")]),
        node("Title", components=[rect((0.5, 0.5), pos=(0, 60), size=(1000, 200)), text("SCOOP", 190, GOLD)]),
        node("Subtitle", components=[rect((0.5, 0.5), pos=(0, -80), size=(1000, 90)),
                                     text("CLEAN THE TOWN, GET RICH", 52)]),
        node("Play", components=[rect((0.5, 0.5), pos=(0, -400), size=(620, 170)), image(GREEN, "round"),
                                 comp("Animator", controller="StartPulse")], children=[
            node("Icon", components=[rect((0, 0.5), pivot=(0, 0.5), pos=(40, 0), size=(110, 110)),
                                     image(WHITE, "icon-video")]),
            node("Label", components=[rect((0, 0), (1, 1), pos=(60, 0), size=(-120, 0)), text("TAP TO PLAY", 66)])]),
    ])


def hud_children():
    """Children appended to the HUD's root, in drawing order (the start screen last, on top)."""
    return [goal_panel(), fps_readout(), settings_panel(), start_screen()]


def animators():
    c = kit.controller
    return {
        "SettingsPanel": c([{"name": "Open", "clip": "SettingsOpen", "loop": False},
                            {"name": "Close", "clip": "SettingsClose", "loop": False}], [
            kit.clip("SettingsOpen", 0.2, [kit.track("Window", "scale", [[0, [0.85, 0.85, 1]], [0.2, [1, 1, 1]]])]),
            kit.clip("SettingsClose", 0.15, [kit.track("Window", "scale", [[0, [1, 1, 1]], [0.15, [0.85, 0.85, 1]]])],
                     events=[{"time": 0.15, "action": "DisableGO"}])]),
        "StartPulse": c([{"name": "Pulse", "clip": "StartPulse", "loop": True}], [
            kit.clip("StartPulse", 1.2, [kit.track("", "scale", [[0, [1, 1, 1]], [0.6, [1.06, 1.06, 1]],
                                                                 [1.2, [1, 1, 1]]])], loop=True)]),
    }
