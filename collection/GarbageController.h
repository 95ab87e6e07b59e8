#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class ManipulatorController;

// A part of the claw's node tree; it has no behaviour.
class GarbageController : public Behaviour {
public:
    Ref<ManipulatorController> mpController;
};

}  // namespace scoop
