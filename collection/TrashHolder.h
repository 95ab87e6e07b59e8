#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// The slots of one container model of the truck: empty nodes under a slot parent, created to
// match the capacity level and laid out in layers. A piece is in the container exactly when
// it is a slot's child. Also drives the HUD's full indicator.
class TrashHolder : public Behaviour {
public:
    Ref<Node> _parent;    // set per scene: the slot parent
    Ref<Node> EmptyNode;  // set per scene: template of one slot
    int space = 0;
    bool Ready = false;
    // Layout cells, local positions under the slot parent; scenes supply at least 12.
    std::vector<Vec3> pos{
        {-2.5f, 0.0f, -2.5f}, {-2.5f, 0.0f, 0.0f}, {0.0f, 0.0f, -2.5f},
        {0.0f, 0.0f, 0.0f},   {2.5f, 0.0f, -2.5f}, {-2.5f, 0.0f, 2.5f},
        {2.5f, 0.0f, 2.5f},   {0.0f, 0.0f, 2.5f},  {2.5f, 0.0f, 0.0f},
    };
    bool isSpace = false;

    void FixedUpdate() override;

    bool CheckSpace(int count);
    int CheckSpaceCount(int count);
    // The first free slot in child order; nullptr when every slot is occupied.
    Node* FindFreeSpace();
    // Creates and places one slot.
    Node* GetPosition();
    void Fill();
    void RecalculateSpace();
    void ClearSpace();
};

}  // namespace scoop
