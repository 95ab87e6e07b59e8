#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class AudioSource;

// The HUD's sounds: a tap for every button the player presses, and a whoosh when one of its
// panels opens or closes. It only listens: the buttons and panels work as they would without it.
class UiSounds : public Behaviour {
public:
    Ref<AudioSource> tap;    // set per scene, under the game's sound players
    Ref<AudioSource> open;   // set per scene
    Ref<AudioSource> close;  // set per scene
    // Panels whose coming and going is heard; set per scene.
    std::vector<Ref<Node>> panels;

    void LateUpdate() override;

private:
    bool primed = false;  // the first frame only takes the panels' states
    unsigned long long clicks = 0;
    std::vector<bool> shown;
};

}  // namespace scoop
