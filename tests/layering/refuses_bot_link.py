#!/usr/bin/env python3
"""The link check must refuse a game written down as without the bot that links bot code: the
build's own target-links.json, kept as it is and spoiled one way at a time."""
import copy
import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
import check_links  # noqa: E402


def add(target, field, value):
    def spoil(model):
        model["targets"][target][field].append(value)
    return spoil


def rename(target, to):
    def spoil(model):
        model["targets"][to] = model["targets"].pop(target)
    return spoil


def build_kind(kind):
    def spoil(model):
        model["build"] = kind
    return spoil


# (what, spoil, the breach it must report; None: kept)
CASES = [
    ("the build as configured", lambda model: None, None),
    ("the platform layer linking the bot", add("scoop_app", "links", "scoop_bot"), "scoop_app (desktop) links scoop_bot"),
    ("a bot source in the platform layer", add("scoop_app", "sources", "bot/BotFinger.cpp"), "bot/BotFinger.cpp"),
    ("the bot's windowed run in the platform layer", add("scoop_app", "sources", "app/WindowedBot.cpp"),
     "app/WindowedBot.cpp"),
    ("the bot behind a generator expression", add("scoop_replay", "links", "$<LINK_ONLY:scoop_play>"),
     "scoop_replay (desktop) links scoop_play"),
    ("a game without the bot renamed", rename("scoop_app", "scoop_platform"), "scoop_app: the conventions say"),
    # The desktop's game, which carries the bot, read as the browser's shipped one.
    ("the browser's game with the bot", build_kind("browser"), "scoop (browser) links scoop_app_bot"),
]


def main():
    links_file, root = sys.argv[1], sys.argv[2]
    with open(links_file, encoding="utf-8") as f:
        model = json.load(f)
    if model["build"] != "desktop":
        print(f"{links_file}: the cases are for a desktop build's targets")
        return 1
    failed = False
    with tempfile.TemporaryDirectory() as tmp:
        for what, spoil, breach in CASES:
            spoiled = copy.deepcopy(model)
            spoil(spoiled)
            path = os.path.join(tmp, "target-links.json")
            with open(path, "w", encoding="utf-8") as f:
                json.dump(spoiled, f)
            problems = check_links.check(path, root)
            ok = not problems if breach is None else any(breach in p for p in problems)
            if not ok:
                failed = True
                print(f"{what}: expected {'no breach' if breach is None else repr(breach)}, got {problems}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
