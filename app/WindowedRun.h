#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Input.h"

namespace scoop {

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
    int64_t frames = 0;
    std::string screenshot;
    int width = 540;
    int height = 960;
    bool showStats = false;
    // Edges covered as on a phone, in window points; none by default.
    ScreenInsets safeArea;
};

// 0 on success; 1 when the game cannot start (no display: a message says so).
int RunWindowed(const WindowedRunOptions& options);
// "WxH" as two positive numbers.
bool ParseWindowSize(const std::string& text, int& width, int& height);

}  // namespace scoop
