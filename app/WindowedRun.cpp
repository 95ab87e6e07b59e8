/*
 * Runs one windowed session from setup to exit code, and turns a window size given as text into
 * two numbers. RunWindowed keeps the engine and the game as locals, begins the recording before
 * the window opens, loads the first scene and then hands control to the game's own frame loop.
 * Once the loop returns, it concludes a replay that played out, finishes the recording and prints
 * the bot's figures. A setup step that fails puts its message on stderr and ends the run with 1.
 */
#include "app/WindowedRun.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/WindowedBot.h"
#include "app/WindowedGame.h"
#include "bot/PlayerBot.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/ReplayExport.h"
#include "feedback/LaunchScreen.h"
#include "levels/GameStart.h"
#include "replay/Recorder.h"
#include "replay/Replayer.h"
#include "state/GameController.h"

namespace scoop {

bool ParseWindowSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    // The fourth conversion only catches trailing text: "540x960" fills three fields and passes,
    // "540x960p" fills four and fails, "540" fills one and fails. The outputs are written after
    // these checks, so the caller's values survive a bad text.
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
    options.replayer = o.replayer;
    std::string error;
    std::unique_ptr<Recorder> recorder;
    if (!o.record.empty()) {
        recorder =
            std::make_unique<Recorder>(Recorder::Options{o.record, Paths::ContentPath(), o.seed, o.level,
                                                         o.startScreen, true, o.saveFaults, o.recordLast});
        if (!recorder->Begin(error)) {
            std::fprintf(stderr, "scoop: --record: %s\n", error.c_str());
            return 1;
        }
        options.recorder = recorder.get();
        ReplayExport::SetHandler([&recorder] {
            std::string problem;
            if (recorder->WriteNow(problem)) {
                std::printf("scoop: the recording so far is in %s\n", recorder->File().string().c_str());
            } else {
                std::fprintf(stderr, "scoop: --record: %s\n", problem.c_str());
            }
        });
    }
    if (!game.Open(options, error)) {
        std::fprintf(stderr, "scoop: %s; run with --headless where there is no display\n", error.c_str());
        return 1;
    }
    std::optional<int> level = o.level;
    // A replay opens the level in its own header, whatever the options say, and leaves the title
    // screen's flag untouched.
    if (o.replayer) {
        level = o.replayer->GetRecording().header.level;
    } else {
        LaunchScreen::pending = o.startScreen;
    }
    if (!GameStart::OpenFirstScene(engine, level, error)) {
        std::fprintf(stderr, "scoop: %s\n", error.c_str());
        return 1;
    }
    // Declared after the game it drives, so it is destroyed before it.
    std::unique_ptr<WindowedBot> bot;
    if (o.bot) {
        bot = std::make_unique<WindowedBot>(game);
        if (o.jitter) bot->Bot().SetJitter(o.jitter);
        // Seconds become frames at 60 a second: 2.5 gives frame 150.
        bot->Bot().PlanSettingsVisit(std::llround(o.botSettingsAt * 60.0));
    }
    const int code = game.Run(o.frames, o.screenshot);
    // Compared while the game is still there; a window closed early leaves it unjudged.
    if (o.replayer && o.replayer->Done()) o.replayer->Conclude();
    if (code == 0 && !o.screenshot.empty()) std::printf("scoop: screenshot written to %s\n", o.screenshot.c_str());
    // The handler refers to the local recorder, so it is taken out before the recording is
    // finished and the pointer goes away.
    ReplayExport::SetHandler(nullptr);
    // A recording that cannot be finished turns even a good run into exit code 1, and the bot's
    // summary is then not printed.
    if (recorder && !recorder->Finish(error)) {
        std::fprintf(stderr, "scoop: --record: %s\n", error.c_str());
        return 1;
    }
    if (bot) {
        const PlayerBot::Stats& s = bot->Bot().GetStats();
        // Without a controller at the end, money and stars are reported as 0.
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
