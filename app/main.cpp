// The game's executable: the windowed game, or the headless runner with --headless.

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>

#include "bot/HeadlessGame.h"
#include "engine/EngineComponents.h"
#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "replay/Recorder.h"
#include "replay/ReplayCommand.h"
#include "replay/Replayer.h"
#include "state/GameComponents.h"
#ifdef SCOOP_SAVE_FAULT_SHIM
#include "state/SaveFaults.h"
#endif
#include "state/SaveSystem.h"

#ifdef SCOOP_WINDOWED
#include "app/WindowedRun.h"
#endif

namespace {

// The command line as parsed. Main fills it, CheckOptions completes the values that arrive as
// text, and the run functions then only read it.
struct Options {
    bool headless = false;
    bool bot = false;
    bool log = false;
    int level = 0;
    // Tells --level 0 from no --level at all, since both leave the level at 0.
    bool levelGiven = false;
    double seconds = 0.0;
    // 0 means no count was given: the headless run then goes by seconds, the windowed one until
    // the window closes.
    int64_t frames = 0;
    uint64_t seed = 1;
    // Kept as text so that CheckOptions can judge each character and the range; the number ends up
    // in seed, which stays 1 without the option.
    std::string seedText;
    std::string dataDir;
    std::string contentDir;
    std::string screenshot;
    std::string trace;
    double traceEvery = 1.0;
    bool untilCleared = false;
    std::string window = "540x960";
    bool stats = false;
    // Lets a replay keep the size it was played at unless the player asked for another; the
    // default text in window cannot show that.
    bool windowGiven = false;
    uint64_t jitter = 0;
    double botSettingsAt = 0.0;
    std::string record;
    double recordLast = 0.0;
    std::string replay;
    std::string saveFaults;  // SCOOP_SAVE_FAULTS, for a recording
    std::string safeAreaText;
    scoop::ScreenInsets safeArea;
};

// The largest inset taken, in window points: far beyond any phone's notch.
constexpr double kMaxInset = 4096.0;

// "T,R,B,L": four numbers of window points, none negative.
bool ParseSafeArea(const std::string& text, scoop::ScreenInsets& out) {
    double v[4] = {0, 0, 0, 0};
    int used = 0;
    // %n stores how many characters were read and does not count towards the 4. Comparing it with
    // the length refuses trailing text: for "1,2,3,4x" it is 7 against a size of 8.
    if (std::sscanf(text.c_str(), "%lf,%lf,%lf,%lf%n", &v[0], &v[1], &v[2], &v[3], &used) != 4 ||
        used != static_cast<int>(text.size())) {
        return false;
    }
    for (double x : v) {
        // Written as a negated range because sscanf also reads "nan", which fails both comparisons
        // and is refused this way; x < 0 || x > kMaxInset would let it through.
        if (!(x >= 0.0 && x <= kMaxInset)) return false;
    }
    out = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3])};
    return true;
}

// The longest run asked for, by time or by frames: a day.
constexpr double kMaxSeconds = 86400.0;
// 5184000 frames, a day at the 60 frames a second used for every conversion from seconds here.
constexpr int64_t kMaxFrames = 86400 * 60;

// What is wrong with the options that the parser cannot judge; empty when nothing is.
std::string CheckOptions(Options& opt, bool secondsGiven, bool framesGiven, bool seedGiven,
                         bool dataDirGiven, bool safeAreaGiven, bool traceEveryGiven) {
    // Fills opt.safeArea as a side effect, which is why the options are not passed as const.
    if (safeAreaGiven && !ParseSafeArea(opt.safeAreaText, opt.safeArea)) {
        return "--safe-area: expected T,R,B,L, four numbers of points from 0 to 4096, got '" + opt.safeAreaText + "'";
    }
    // The negated range refuses NaN too. The lower bound is one frame, as rows cannot come closer
    // together than the steps they describe.
    if (traceEveryGiven && !(opt.traceEvery >= 1.0 / 60.0 && opt.traceEvery <= 3600.0)) {
        char got[64];
        std::snprintf(got, sizeof got, "%g", opt.traceEvery);
        return std::string("--trace-every: expected seconds from one frame (0.017) to an hour (3600), got ") +
               got;
    }
    if (traceEveryGiven && opt.trace.empty()) return "--trace-every: needs --trace FILE";
    if (secondsGiven && !(opt.seconds >= 1.0 / 60.0 && opt.seconds <= kMaxSeconds)) {
        char got[64];
        std::snprintf(got, sizeof got, "%g", opt.seconds);
        return std::string("--seconds: expected seconds from one frame (0.017) to a day (86400), got ") + got;
    }
    // Only the upper end is checked here; the parser's PositiveNumber has already refused zero and
    // less.
    if (framesGiven && opt.frames > kMaxFrames) {
        return "--frames: expected frames from 1 to a day's (" + std::to_string(kMaxFrames) + "), got " +
               std::to_string(opt.frames);
    }
    if (seedGiven) {
        const std::string& t = opt.seedText;
        // Ten characters are enough for 4294967295 and keep stoull below from overflowing. A sign,
        // a space or an empty text also fails, so stoull sees digits only; 9999999999 gets this
        // far and is refused by its value.
        bool digits = !t.empty() && t.size() <= 10;
        for (char c : t) digits = digits && c >= '0' && c <= '9';
        const uint64_t value = digits ? std::stoull(t) : 0;
        if (!digits || value > 4294967295ull) {
            return "--seed: expected a whole number from 0 to 4294967295, got '" + t + "'";
        }
        opt.seed = value;
    }
    if (dataDirGiven) {
        if (opt.dataDir.empty()) return "--data-dir: expected a folder, got an empty name";
        // The error code overload does not throw on a path that cannot be read. A folder that does
        // not exist yet passes; only something present that is not a folder is refused.
        std::error_code ec;
        const auto status = std::filesystem::status(opt.dataDir, ec);
        if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
            return "--data-dir: " + opt.dataDir + " is not a folder";
        }
    } else if (std::string problem = scoop::Paths::DataFolderProblem(); !problem.empty()) {
        return problem;
    }
    return {};
}

// Plays without a window and prints one JSON line on stdout; log lines and errors go to stderr, so
// the output can be parsed as it is. Returns 1 when the recording or the game cannot start, or the
// recording cannot be finished.
int RunHeadless(const Options& opt) {
    using namespace scoop;
    Debug::SetEchoToStderr(false);
    int logLines = 0;
    // Counts every line but prints only with --log. The lambda refers to logLines on this stack
    // frame, so each return below removes the sink first.
    const int sink = Debug::AddSink([&](std::string_view line) {
        ++logLines;
        if (opt.log) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });

    HeadlessGame::Options game;
    game.contentDir = Paths::ContentPath();
    // Left unset without --level, so that level 0 is not mistaken for a request.
    if (opt.levelGiven) game.level = opt.level;
    game.bot = opt.bot;
    game.jitter = opt.jitter;
    game.botSettingsAt = opt.botSettingsAt;
    game.seed = opt.seed;
    game.tracePath = opt.trace;
    game.traceEvery = opt.traceEvery;
    game.untilCleared = opt.untilCleared;
    std::string error;
    std::unique_ptr<Recorder> recorder;
    if (!opt.record.empty()) {
        // The level and seed are the ones the game itself gets. The first false is the title
        // screen, which a headless run does not show.
        recorder = std::make_unique<Recorder>(Recorder::Options{
            opt.record, game.contentDir, opt.seed, game.level, false, false, opt.saveFaults, opt.recordLast});
        if (!recorder->Begin(error)) {
            Debug::RemoveSink(sink);
            std::fprintf(stderr, "scoop: --record: %s\n", error.c_str());
            return 1;
        }
        game.recorder = recorder.get();
    }
    HeadlessGame run(game);
    if (!run.Start(error)) {
        Debug::RemoveSink(sink);
        std::fprintf(stderr, "scoop: %s\n", error.c_str());
        return 1;
    }
    int64_t frames = opt.frames;
    // --frames wins, then --seconds, then ten seconds: 2.5 seconds run 150 frames, and neither
    // option runs 600.
    if (frames <= 0) {
        const double seconds = opt.seconds > 0.0 ? opt.seconds : 10.0;
        frames = static_cast<int64_t>(std::llround(seconds * 60.0));
    }
    run.Run(frames);
    // Finished before the summary is printed, so a lost recording gives exit code 1 and no JSON.
    if (recorder && !recorder->Finish(error)) {
        Debug::RemoveSink(sink);
        std::fprintf(stderr, "scoop: --record: %s\n", error.c_str());
        return 1;
    }
    Debug::RemoveSink(sink);

    nlohmann::json summary = run.Summary();
    summary["logLines"] = logLines;
    std::printf("%s\n", summary.dump().c_str());
    return 0;
}

// The window shows the replay where there is one to open, at the size it was played at
// unless --window says otherwise.
int RunReplay(const Options& opt) {
    scoop::Debug::SetEchoToStderr(false);
    // Takes the log lines whether or not they are shown; without --log they are dropped.
    const int sink = scoop::Debug::AddSink([&opt](std::string_view line) {
        if (opt.log) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
    scoop::ReplayCommand::Options replay;
    replay.file = opt.replay;
    replay.contentDir = scoop::Paths::ContentPath();
    replay.dataDir = opt.dataDir;
    replay.frames = opt.frames;
#ifdef SCOOP_WINDOWED
    // With --headless, or in a build without the window, runWindowed stays unset.
    if (!opt.headless) {
        // Called from ReplayCommand::Run below, while opt is still alive, so holding it by
        // reference is enough. The replayer belongs to the command; the window only borrows it.
        replay.runWindowed = [&opt](scoop::Replayer& replayer) {
            scoop::WindowedRunOptions windowed;
            windowed.replayer = &replayer;
            windowed.frames = opt.frames;
            windowed.screenshot = opt.screenshot;
            windowed.showStats = opt.stats;
            // The recorded size comes first, and --window then overwrites it. The order matters,
            // as ParseWindowSize writes the two numbers only on success.
            std::tie(windowed.width, windowed.height) = replayer.PlayedScreen();
            if (opt.windowGiven && !scoop::ParseWindowSize(opt.window, windowed.width, windowed.height)) {
                std::fprintf(stderr, "scoop: --window: expected WxH, got %s\n", opt.window.c_str());
                return 2;
            }
            return scoop::RunWindowed(windowed);
        };
    }
#endif
    const int code = scoop::ReplayCommand::Run(replay);
    scoop::Debug::RemoveSink(sink);
    return code;
}

}  // namespace

// Parses and checks the options, sets the paths, registers the components and then picks one kind
// of run. Bad usage returns 2, and the runs return their own codes. The paths come before the runs
// because those read Paths::ContentPath() as they start.
static int Main(int argc, char** argv) {
    CLI::App app{"Scoop: drive the garbage truck, clear the town"};
    Options opt;
    app.add_flag("--headless", opt.headless, "Run without window or audio device and print a JSON summary");
    auto* levelOpt = app.add_option("--level", opt.level, "Scene index to open")->check(CLI::NonNegativeNumber);
    app.add_flag("--bot", opt.bot, "Let the player bot drive");
    app.add_flag("--log", opt.log, "Echo the game's log lines to stderr (headless)");
    auto* secondsOpt = app.add_option("--seconds", opt.seconds, "Seconds to run, then exit");
    auto* framesOpt =
        app.add_option("--frames", opt.frames, "Frames to run, then exit")->check(CLI::PositiveNumber);
    // Both set the run's length, so the parser refuses them together and the later code need not
    // rank them.
    secondsOpt->excludes(framesOpt);
    auto* shotOpt = app.add_option("--screenshot", opt.screenshot, "PNG file for the last frame shown (with --frames)");
    // Without a frame count the window runs until it is closed, and there would be no fixed last
    // frame to write.
    shotOpt->needs(framesOpt);
    auto* windowOpt = app.add_option("--window", opt.window, "Window size WxH")->capture_default_str();
    app.add_flag("--stats", opt.stats, "Show frame rate and draw calls (F3 toggles)");
    auto* safeAreaOpt = app.add_option("--safe-area", opt.safeAreaText,
                                       "Screen edges covered as on a phone (notch, home bar), T,R,B,L in window points");
    auto* seedOpt = app.add_option("--seed", opt.seedText, "Seed of the random numbers (0 to 4294967295)");
    auto* dataDirOpt = app.add_option("--data-dir", opt.dataDir, "Folder for the save file and settings");
    app.add_flag("--until-cleared", opt.untilCleared, "End the headless run once every level has two stars or more");
    app.add_option("--trace", opt.trace,
                   "JSON-lines file of money, stars, upgrades and the truck's pose (headless)");
    auto* traceEveryOpt =
        app.add_option("--trace-every", opt.traceEvery, "Simulated seconds between trace rows (default 1)");
    app.add_option("--content-dir", opt.contentDir, "Folder holding scenes.json and the content");
    auto* recordOpt = app.add_option("--record", opt.record, "Record the game into FILE, for --replay");
    auto* recordLastOpt =
        app.add_option(
               "--record-last", opt.recordLast,
               "Keep only the last S seconds of the recording, from a level's start (as the browser does)")
            ->check(CLI::Range(1.0, kMaxSeconds));
    // Trimming makes sense only for a recording being made, so the parser asks for --record as
    // well.
    recordLastOpt->needs(recordOpt);
    auto* replayOpt =
        app.add_option("--replay", opt.replay,
                       "Play a recorded game back and check it ends the same (headless with --headless)");
    // A recording carries its own level, and its length comes from what was played, so options
    // that would set these are refused. --frames stays allowed and is passed on to the replay.
    replayOpt->excludes(recordOpt)->excludes(levelOpt)->excludes(secondsOpt)->excludes(seedOpt);
    auto* jitterOpt = app.add_option("--jitter", opt.jitter, "The bot plays with a human's hand: noise in timing and direction, rests (the noise's seed)")
                          ->check(CLI::Range(uint64_t{1}, uint64_t{4294967295}));
    auto* settingsOpt =
        app.add_option("--bot-settings", opt.botSettingsAt, "The bot looks at the settings once, this many seconds in")
            ->check(CLI::Range(1.0 / 60.0, kMaxSeconds));
    // Looked up by name because the pointer add_flag returned was not kept. get_option throws for
    // an unknown name, so these lines must follow the flag's registration.
    jitterOpt->needs(app.get_option("--bot"));
    settingsOpt->needs(app.get_option("--bot"));
    for (const char* name : {"--bot", "--until-cleared", "--trace"})
        replayOpt->excludes(app.get_option(name));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Asking for help also arrives as a ParseError, with exit code 0. exit() prints the help
        // or the message; real errors are then all mapped to 2, the code for bad usage.
        const int code = app.exit(e);
        return e.get_exit_code() == 0 ? code : 2;
    }
    // count() tells an option that was given from one left at its default, which the value alone
    // cannot.
    opt.levelGiven = levelOpt->count() > 0;
    opt.windowGiven = windowOpt->count() > 0;
    if (std::string problem = CheckOptions(opt, secondsOpt->count() > 0, framesOpt->count() > 0,
                                           seedOpt->count() > 0, dataDirOpt->count() > 0,
                                           safeAreaOpt->count() > 0, traceEveryOpt->count() > 0);
        !problem.empty()) {
        std::fprintf(stderr, "scoop: %s\n", problem.c_str());
        return 2;
    }
    // Comes after CheckOptions, so a path that is not a folder never becomes the data path.
    if (!opt.dataDir.empty()) scoop::Paths::SetPersistentDataPath(opt.dataDir);
    // Tests and the kill loop break the save file on purpose through this.
    if (const char* faults = std::getenv("SCOOP_SAVE_FAULTS"); faults && *faults) {
#ifdef SCOOP_SAVE_FAULT_SHIM
        scoop::SaveFaults plan;
        std::string error;
        // A plan that does not parse ends the run before any fault is injected, so a typing error
        // cannot pass for a run with faults.
        if (!scoop::SaveFaults::Parse(faults, plan, error)) {
            std::fprintf(stderr, "scoop: SCOOP_SAVE_FAULTS: %s\n", error.c_str());
            return 2;
        }
        scoop::SaveFaults::Inject(plan);
        // The raw text, not the parsed plan, goes into a recording.
        opt.saveFaults = faults;
#else
        // Stops instead of ignoring the variable, since a test would otherwise believe its faults
        // were active. An unset or empty variable does not get here.
        std::fprintf(stderr, "scoop: SCOOP_SAVE_FAULTS: this build has no save faults (the dev preset's has)\n");
        return 2;
#endif
    }
    if (!opt.contentDir.empty()) scoop::Paths::SetContentPath(opt.contentDir);
    scoop::RegisterEngineComponents();
    // The level scenes carry the game's components: the windowed game needs them as well.
    scoop::RegisterGameComponents();
    // Tested before --headless because a replay handles that flag itself: both together replay
    // without a window.
    if (!opt.replay.empty()) return RunReplay(opt);
    if (opt.headless) return RunHeadless(opt);
#ifdef SCOOP_WINDOWED
    scoop::WindowedRunOptions windowed;
    // Without --level the optional stays empty and the saved scene opens behind the title screen.
    if (opt.levelGiven) windowed.level = opt.level;
    windowed.startScreen = !opt.levelGiven;
    windowed.bot = opt.bot;
    windowed.jitter = opt.jitter;
    windowed.botSettingsAt = opt.botSettingsAt;
    windowed.frames = opt.frames;
    windowed.screenshot = opt.screenshot;
    windowed.showStats = opt.stats;
    windowed.record = opt.record;
    windowed.recordLast = opt.recordLast;
    windowed.seed = opt.seed;
    windowed.saveFaults = opt.saveFaults;
    windowed.safeArea = opt.safeArea;
    // Replaces the default size only when the text is valid; otherwise the run ends here with the
    // usage code.
    if (!scoop::ParseWindowSize(opt.window, windowed.width, windowed.height)) {
        std::fprintf(stderr, "scoop: --window: expected WxH, got %s\n", opt.window.c_str());
        return 2;
    }
    // The parser lets only one of the two lengths through, so this never overrides a given
    // --frames. The shortest allowed time, 1/60 second, still rounds to one frame; with neither
    // option frames stays 0 and the window runs until closed.
    if (opt.seconds > 0.0) windowed.frames = static_cast<int64_t>(std::llround(opt.seconds * 60.0));
    // Seeded before the engine and the first scene exist, so their draws follow the seed too. The
    // same number went into windowed.seed for the recording.
    scoop::Random::InitState(opt.seed);
    return scoop::RunWindowed(windowed);
#else
    std::fprintf(stderr, "scoop: built without the windowed game; running headless\n");
    return RunHeadless(opt);
#endif
}

// The last stop for exceptions: Main lets those from the runs through, and each ends here as one
// line on stderr and exit code 1. The second handler takes anything not derived from
// std::exception.
int main(int argc, char** argv) {
    // Whatever the environment holds, the player gets a message and an exit code, never an abort.
    try {
        return Main(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scoop: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "scoop: stopped by an unexpected error\n");
    }
    return 1;
}
