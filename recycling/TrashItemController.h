#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// Moves a trash piece in a straight line to a recycler and hands it over there.
class TrashItemController : public Behaviour {
public:
    bool move = false;
    // The node carrying the SimpleRecycleController to hand the piece to.
    Ref<Node> Target;

    void Update() override;

    void MoveStarter(Node* obj);
};

}  // namespace scoop
