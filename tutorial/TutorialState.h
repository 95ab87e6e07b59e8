#pragma once

#include <string>

namespace scoop {

class GameController;
class Scene;

// Where the player stands in the first level's tutorial, as the run summaries give it (the
// headless run's and a replay's): it reads the save and the level's hints, it plays nothing.
class TutorialState {
public:
    TutorialState() = delete;

    // "passed", "task N" while the level's tutorial runs, or "none".
    static std::string Describe(const Scene* scene, const GameController* gc);
};

}  // namespace scoop
