/*
 * Registers the two components that play clips, exposing which controller an Animator uses, and
 * which clips an AnimationPlayer has and whether it plays automatically.
 */
#include "engine/animation/AnimationComponents.h"

#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Fields.h"

namespace scoop {

void RegisterAnimationComponents() {
    Define<Animator>("Animator").Field("controller", &Animator::controller);
    Define<AnimationPlayer>("AnimationPlayer")
        .Field("clips", &AnimationPlayer::clips)
        .Field("clip", &AnimationPlayer::clip)
        .Field("playAutomatically", &AnimationPlayer::playAutomatically);
}

}  // namespace scoop
