#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class AudioSource;

// Money coming in is felt: the money icon plays its "Resize" pulse (through the HUD's
// UseMoneyAnim) and a coin sounds, once for each frame in which money was credited, so a run
// of notes ticks along as they arrive one a frame.
class CashInFeedback : public Behaviour {
public:
    Ref<AudioSource> coin;  // set per scene, under the game's sound players

    void LateUpdate() override;

private:
    bool started = false;
    int64_t money = 0;
    unsigned coins = 0;  // for the coin's pitch, which steps up a little along a run
};

}  // namespace scoop
