#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// A cheer zone: when the truck drives in, the listed people cheer, all but the residents who
// are running from it at that moment.
class CheerController : public Behaviour {
public:
    std::vector<Ref<Node>> nearPersons;  // set per scene

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace scoop
