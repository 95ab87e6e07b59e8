/*
 * Plays the crunch sound on request, silently skipping an unset source.
 */
#include "effects/CrusherFeedback.h"

#include "engine/audio/AudioSource.h"

namespace scoop {

void CrusherFeedback::Crunch() {
    if (AudioSource* s = crunch.Get()) s->PlayOneShot(1.0f);
}

}  // namespace scoop
