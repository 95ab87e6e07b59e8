#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// Developer spawner: holding the space key drops ten random trash pieces at its position.
class InstantiateT : public Behaviour {
public:
    std::vector<Ref<Node>> trash;  // set per scene: templates of the pieces
    Ref<Node> _target;
    // A spawn run has been started for the current press of the key.
    bool started = false;

    void Update() override;

    // The spawn run; started only by Update.
    Routine PUSH();
};

}  // namespace scoop
