#pragma once

#include <optional>
#include <string>

namespace scoop {

class Engine;

// How every runner of the game (headless, windowed, the tests) opens it: the content's scene
// list and materials, then the first scene. The persistent data directory and the game's
// components must be set up before.
class GameStart {
public:
    GameStart() = delete;

    // Opens `level` the way choosing it on the world map does (the save's level and scene
    // index become it before the scene loads, nothing else changes), or without one the scene
    // the save holds. False with a reason when the content does not load or the level is not
    // one of the scenes.
    static bool OpenFirstScene(Engine& engine, std::optional<int> level, std::string& error);
    // All of OpenFirstScene but the load itself: gives the scene to open, for a runner that
    // must wait for that scene's files before it opens it (the browser's).
    static bool PrepareFirstScene(Engine& engine, std::optional<int> level, int& scene, std::string& error);
};

}  // namespace scoop
