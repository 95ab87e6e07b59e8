#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// The money stack beside the recycler: each new note flies from the start point onto the next
// cell of a stack that grows in layers under the money spot.
class StackSystem : public Behaviour {
public:
    float modifier = 0.0f;    // set per scene: cell spacing of recalculatePosition
    float upModifier = 0.0f;  // set per scene: layer height of recalculatePosition
    Ref<Node> parent;         // set per scene: the stack parent, the money spot's node
    Ref<Node> money;          // set per scene: template of one note
    Ref<Node> StPoint;        // set per scene
    // Layout cells, local positions under parent.
    std::vector<Vec3> pos{
        {-2.5f, 0.0f, -2.5f}, {-2.5f, 0.0f, 0.0f}, {0.0f, 0.0f, -2.5f},
        {0.0f, 0.0f, 0.0f},   {2.5f, 0.0f, -2.5f}, {-2.5f, 0.0f, 2.5f},
        {2.5f, 0.0f, 2.5f},   {0.0f, 0.0f, 2.5f},  {2.5f, 0.0f, 0.0f},
    };

    void AddMoney();
    // Creates the next stack cell as the last child of parent.
    Node* GetPosition();
    void recalculatePosition();

private:
    // A short layout table is reported once.
    bool reportedShortTable = false;
};

}  // namespace scoop
