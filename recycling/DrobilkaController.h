#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class Animator;

// The crusher: plays its work animation when a trash piece enters it.
class DrobilkaController : public Behaviour {
public:
    Ref<Animator> _animator;  // set per scene

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace scoop
