#!/usr/bin/env python3
"""The layering check must refuse what breaks the layers: a small tree under the real
docs/CONVENTIONS.md, with includes that keep to the layers and includes that do not."""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
import check_layers  # noqa: E402

# (file, include line, refused?)
CASES = [
    ("engine/core/Low.h", '#include "engine/math/Math.h"', False),
    ("engine/core/Up.h", '#include "engine/ui/UiElements.h"', True),
    ("engine/scene/Up.cpp", '#include "engine/render/Material.h"', True),
    ("engine/core/Engine.h", '#include "engine/scene/Scene.h"', False),
    ("engine/physics/Side.cpp", '#include "engine/audio/AudioSource.h"', True),
    ("engine/physics/Wraps.cpp", "#include <btBulletCollisionCommon.h>", False),
    ("state/Reach.cpp", "#include <btBulletCollisionCommon.h>", True),
    ("state/Sound.cpp", "#include <AL/al.h>", True),
    ("state/Bot.cpp", '#include "bot/PlayerBot.h"', True),
    ("levels/GameStart.cpp", '#include "bot/PlayerBot.h"', True),
    ("bot/Play.cpp", '#include "levels/GameStart.h"', False),
    ("sdk/Game.cpp", '#include "state/GameData.h"', True),
    ("app/Any.cpp", '#include "replay/Recorder.h"', False),
    # The shipped games stand below the bot; only the games that carry it include it.
    ("replay/RunTally.cpp", '#include "bot/TutorialPlay.h"', True),
    ("app/web/WebGame.cpp", '#include "bot/PlayerBot.h"', True),
    ("app/web/WebGame.cpp", '#include "app/WindowedBot.h"', True),
    ("app/web/WebBotMain.cpp", '#include "bot/PlayerBot.h"', False),
    ("app/WindowedBot.cpp", '#include "app/WindowedGame.h"', False),
    ("bot/Play.cpp", '#include "app/WindowedBot.h"', True),
]


def main():
    root = sys.argv[1]
    with tempfile.TemporaryDirectory() as tree:
        os.makedirs(os.path.join(tree, "docs"))
        shutil.copy(os.path.join(root, "docs", "CONVENTIONS.md"), os.path.join(tree, "docs"))
        for file, line, _ in CASES:
            for part in (file, line.split('"')[1] if '"' in line else None):
                if part and not os.path.exists(os.path.join(tree, part)):
                    os.makedirs(os.path.dirname(os.path.join(tree, part)), exist_ok=True)
                    open(os.path.join(tree, part), "w").close()
        for file, line, _ in CASES:
            with open(os.path.join(tree, file), "a") as f:
                f.write(line + "\n")
        problems = check_layers.check(tree)
    failed = False
    for file, line, refused in CASES:
        hit = any(p.startswith(file + ":") and line.split()[-1].strip('"<>') in p for p in problems)
        if hit != refused:
            failed = True
            print(f"{file}: {line}: expected {'refused' if refused else 'kept'}, was {'refused' if hit else 'kept'}")
    print("\n".join(problems))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
