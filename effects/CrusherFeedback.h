#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class AudioSource;

// The crusher's crunch: its work animation calls Crunch as its jaws close on a piece.
class CrusherFeedback : public Behaviour {
public:
    Ref<AudioSource> crunch;  // set per scene, under the game's sound players

    void Crunch();
};

}  // namespace scoop
