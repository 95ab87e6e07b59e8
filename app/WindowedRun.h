#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Input.h"

namespace scoop {

class Replayer;

// The windowed game from the command line: opens the window, loads the level, runs until the
// window closes or `frames` frames have run (then writes the screenshot, if asked). The data
// directory and the components are set up before.
struct WindowedRunOptions {
    // Opened as the world map opens it (see GameStart); without it the saved scene opens.
    std::optional<int> level;
    // The title screen before the first scene: shown when the player launches the game, not
    // when a level is opened directly.
    bool startScreen = false;
    // The player bot drives; its figures are printed at the end.
    bool bot = false;
    uint64_t jitter = 0;         // the bot's hand (HeadlessGame::Options)
    double botSettingsAt = 0.0;  // the bot's look at the settings (HeadlessGame::Options)
    int64_t frames = 0;
    std::string screenshot;
    int width = 540;
    int height = 960;
    bool showStats = false;
    // Records the game into this file (written when the window closes or the frames are run).
    std::string record;
    double recordLast = 0.0;  // Recorder::Options::keepSeconds
    uint64_t seed = 1;       // for the recording: the seed the caller gave Random
    std::string saveFaults;  // for the recording: SCOOP_SAVE_FAULTS as it was set
    // Shows a replay instead of the player's game; the data folder is prepared by it.
    Replayer* replayer = nullptr;
    // Edges covered as on a phone, in window points; none by default.
    ScreenInsets safeArea;
};

// 0 on success; 1 when the game cannot start (no display: a message says so).
int RunWindowed(const WindowedRunOptions& options);
// "WxH" as two positive numbers.
bool ParseWindowSize(const std::string& text, int& width, int& height);

}  // namespace scoop
