#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// Keeps `target` shown exactly while `source` is active in the hierarchy: the arrow to the
// recycler comes with the HUD's full sign.
class ShowWhile : public Behaviour {
public:
    Ref<Node> source;  // set per scene
    Ref<Node> target;  // set per scene

    void LateUpdate() override;
};

}  // namespace scoop
