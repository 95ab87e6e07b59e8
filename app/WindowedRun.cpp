#include "app/WindowedRun.h"

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/WindowedBot.h"
#include "app/WindowedGame.h"
#include "bot/GameStart.h"
#include "bot/PlayerBot.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "feedback/LaunchScreen.h"
#include "state/GameController.h"

namespace scoop {

bool ParseWindowSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w <= 0 || h <= 0 ||
        w > 16384 || h > 16384) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

int RunWindowed(const WindowedRunOptions& o) {
    Engine engine({Paths::ContentPath()});
    WindowedGame game(engine);
    WindowedGame::Options options;
    options.window.width = o.width;
    options.window.height = o.height;
    options.showStats = o.showStats;
    options.safeArea = o.safeArea;
    // A screenshot run is reproducible: fixed frame time, no waiting.
    options.fixedFrameTime = !o.screenshot.empty();
    options.limitFrameRate = o.screenshot.empty();
    std::string error;
    if (!game.Open(options, error)) {
        std::fprintf(stderr, "scoop: %s; run with --headless where there is no display\n", error.c_str());
        return 1;
    }
    LaunchScreen::pending = o.startScreen;
    if (!GameStart::OpenFirstScene(engine, o.level, error)) {
        std::fprintf(stderr, "scoop: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<WindowedBot> bot;
    if (o.bot) bot = std::make_unique<WindowedBot>(game);
    const int code = game.Run(o.frames, o.screenshot);
    if (code == 0 && !o.screenshot.empty()) std::printf("scoop: screenshot written to %s\n", o.screenshot.c_str());
    if (bot) {
        const PlayerBot::Stats& s = bot->Bot().GetStats();
        const GameController* gc = GameController::instance.Get();
        const nlohmann::json summary{{"piecesCollected", s.piecesCollected},
                                     {"notesCredited", s.notesCredited},
                                     {"upgradesBought", s.upgradesBought},
                                     {"chestsOpened", bot->Bot().GetChestStats().chestsOpened},
                                     {"chestRewards", bot->Bot().GetChestStats().chestRewards},
                                     {"freeRewards", bot->Bot().GetChestStats().freeRewards},
                                     {"money", gc ? gc->money : 0},
                                     {"stars", gc ? gc->countofStars : 0}};
        std::printf("%s\n", summary.dump().c_str());
    }
    return code;
}

}  // namespace scoop
