#pragma once

#include <vector>

namespace scoop {

class Node;
class Scene;

// What the bot needs to play a level with a tutorial: it goes only for what the level shows
// (the tutorial hides parts of it at first) and keeps its finger off while the truck is held
// for a camera flight.
class TutorialPlay {
public:
    TutorialPlay() = delete;

    // The trash pieces in view and not yet taken, wherever they lie in the scene.
    static void CollectLyingTrash(const Scene& scene, std::vector<Node*>& lying);
    // The truck is held (a camera flight shows a place): a player waits.
    static bool Halted(const Node& truck);
};

}  // namespace scoop
