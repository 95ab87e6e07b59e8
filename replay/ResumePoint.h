#pragma once

#include <string>
#include <vector>

#include "replay/Recording.h"

namespace scoop {

class Scene;

// The state a game carries from one level into the next besides its data folder, taken where
// a recording may start over (between two scenes: the old one gone, the new one not yet woken)
// and put back where a replay of it starts. Only a quiet moment will do: no SDK screen up or
// request waiting, the save file holding the live record, no save faults.
class ResumePoint {
public:
    ResumePoint() = delete;

    // The game-wide part: the scene to open, random numbers, the engine's clock, the screen, the
    // scene transition's flag, the SDK's pacing; and the data folder's files. False (with why)
    // when the moment is not quiet.
    static bool Take(const Scene& next, bool saveFaults, Recording::Resume& resume,
                     std::vector<Recording::File>& files, std::string& why);
    // Before anything of the game runs: random numbers, screen, the scene transition's flag.
    static void PutBackGame(const Recording::Resume& resume);
    // Once the engine and the SDK exist, before the scene opens: the engine's clock and the
    // SDK's pacing.
    static void PutBackEngine(const Recording::Resume& resume);
};

}  // namespace scoop
