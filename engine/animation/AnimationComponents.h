#pragma once

namespace scoop {

// Registers Animator and AnimationPlayer with the registry (fields for scene files). Safe to
// call more than once.
void RegisterAnimationComponents();

}  // namespace scoop
