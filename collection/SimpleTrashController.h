#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class ManipulatorController;

// Marks a trash piece: whether a tool has taken it, and how much it shrinks in flight.
// Fields set per template.
class SimpleTrashController : public Behaviour {
public:
    bool collected = false;
    Ref<ManipulatorController> _myManip;
    bool imBig = false;
    bool imVERYBig = false;
};

}  // namespace scoop
