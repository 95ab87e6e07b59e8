#pragma once

#include <string>

namespace scoop {

// Where scene files come from when some of them arrive only after the game has started: the
// browser build fetches a level's files when the world map chooses it. The engine asks before
// it builds a scene; an engine without one has every scene's files on hand.
class SceneFiles {
public:
    virtual ~SceneFiles() = default;

    struct Arrival {
        bool onHand = false;
        bool failed = false;
        float share = 0.0f;  // of the scene's files arrived so far, 0..1
        std::string error;   // why they could not be got, once failed
    };
    // Whether scene `index`'s files are on hand. When they are not, getting them starts (a
    // second request for the same scene joins the first) and the share arrived so far is given.
    virtual Arrival Request(int index) = 0;
};

}  // namespace scoop
