#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class AudioSource;

// Stars earned are heard: the first and the third with a chime, the second, which wins the
// level and opens the next, with a fanfare. (The star marks and the "new level" banner pop by
// their own animators as they come on.)
class StarFanfare : public Behaviour {
public:
    Ref<AudioSource> chime;    // set per scene, under the game's sound players
    Ref<AudioSource> fanfare;  // set per scene

    void LateUpdate() override;

private:
    int stars = -1;  // -1 before the first frame
};

}  // namespace scoop
