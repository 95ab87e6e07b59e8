#!/usr/bin/env python3
"""Checks which games link the player bot against docs/CONVENTIONS.md.

The build writes target-links.json when it is configured (tests/layering/links.cmake): every
target's sources and the libraries it links. A target the conventions' table of games marks as
without the bot, for this kind of build, may have no bot code in its link closure (itself and
every library it links, directly or through others): no source of the bot layer or of a layer
that stands on it. Usage: check_links.py TARGET_LINKS_JSON [REPO_ROOT]; prints every breach and
exits 1.
"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
import check_layers  # noqa: E402

HEADING = "## Which games carry the player bot"


def read_games(root):
    """(target, builds, carries the bot) for each row of the games table that names a target."""
    with open(os.path.join(root, "docs", "CONVENTIONS.md"), encoding="utf-8") as f:
        lines = f.read().splitlines()
    games = []
    for target, builds, bot, *_ in check_layers.table_after(lines, HEADING):
        names = check_layers.CELL_CODE.findall(target)
        answer = bot.split(":")[0].strip().lower()
        if len(names) != 1 or answer not in ("yes", "no"):
            raise SystemExit(f"docs/CONVENTIONS.md: '{HEADING[3:]}': a row needs one `target` and yes or no, "
                             f"got '{target}' / '{bot}'")
        games.append((names[0], check_layers.names(builds), answer == "yes"))
    return games


def linked(name, targets):
    """The targets an entry of a link list names: itself, or those inside a generator expression."""
    if name in targets:
        return [name]
    if "$<" in name:
        # $<LINK_ONLY:x>, $<$<CONFIG:Debug>:x>: the parts between the brackets, less a leading NAME:.
        parts = (re.sub(r"^[A-Z_]*:", "", p) for p in re.split(r"[$<>,;]", name))
        return [p for p in parts if p in targets]
    return []


def closure(start, targets):
    seen, todo = [], [start]
    while todo:
        t = todo.pop()
        if t in seen:
            continue
        seen.append(t)
        for entry in targets[t]["links"]:
            todo.extend(linked(entry, targets))
    return seen


def check(links_file, root):
    with open(links_file, encoding="utf-8") as f:
        model = json.load(f)
    build, targets = model["build"], model["targets"]
    layers, below, _ = check_layers.read_layers(root)
    allowed = check_layers.reach(below)
    if "bot" not in layers:
        raise SystemExit("docs/CONVENTIONS.md: no 'bot' layer")
    bot_layers = sorted(name for name, reached in allowed.items() if "bot" in reached)
    problems = []
    for game, builds, carries in read_games(root):
        if build not in builds or carries:
            continue
        if game not in targets:
            problems.append(f"{game}: the conventions say the {build} build has it without the bot, "
                            f"but the build has no such target")
            continue
        for t in closure(game, targets):
            bot_sources = [s for s in targets[t]["sources"] if check_layers.layer_of(s, layers) in bot_layers]
            if bot_sources:
                via = "" if t == game else f" links {t}, which"
                problems.append(f"{game} ({build}){via} has bot code: {', '.join(bot_sources[:3])}"
                                f"{' and more' if len(bot_sources) > 3 else ''}")
    return problems


def main():
    links_file = sys.argv[1]
    root = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "..", "..")
    problems = check(links_file, os.path.abspath(root))
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} game(s) link bot code that docs/CONVENTIONS.md says they are without")
        return 1
    print("no game links the player bot that docs/CONVENTIONS.md says is without it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
