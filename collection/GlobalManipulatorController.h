#pragma once

#include "engine/scene/Behaviour.h"

namespace scoop {

// A part of the claw's node tree; it has no behaviour.
class GlobalManipulatorController : public Behaviour {};

}  // namespace scoop
