#include "recycling/StackSystem.h"

#include <string>

#include "collection/BezierMover.h"
#include "engine/core/Debug.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace scoop {

void StackSystem::AddMoney() {
    if (!money || !StPoint || !parent) return;
    Node* note = Instantiate(money.Get(), StPoint.Get());
    if (!note) return;
    Node* cell = GetPosition();
    auto* mover = note->AddComponent<BezierMover>();
    // The cell only marks a place: the note flies to a stand-in at its world position, and
    // the cell itself goes at the end of the frame (until then it counts as a child).
    Node* target = GetScene()->CreateNode("MoneyTarget");
    target->SetPosition(cell->Position());
    mover->_target = target;
    cell->Destroy();
    mover->p0 = StPoint;
    mover->_stage = 3;
    note->SetParent(parent.Get(), true);
    mover->Move();
}

Node* StackSystem::GetPosition() {
    if (!parent) return nullptr;
    Node* cell = GetScene()->CreateNode("StackCell", parent.Get());
    const int k = parent->ChildCount();
    const int index = k >= 8 ? k % 9 : k;
    // A table shorter than the layout needs leaves the cell at the layer's centre.
    Vec3 local{0.0f};
    if (index < static_cast<int>(pos.size())) {
        local = pos[static_cast<size_t>(index)];
    } else if (!reportedShortTable) {
        Debug::Log("StackSystem: pos has " + std::to_string(pos.size()) + " cells; the stack needs 9");
        reportedShortTable = true;
    }
    if (k >= 8) local.y = static_cast<float>(k / 9) * 0.4f;
    cell->SetLocalPosition(local);
    return cell;
}

void StackSystem::recalculatePosition() {
    if (!parent) return;
    // Each note, in child order, takes the next cell of a three-by-three layer.
    static constexpr int kPattern[9][2] = {{0, 0}, {1, 0}, {0, 1}, {0, -1}, {-1, 0}, {-1, 1}, {1, -1}, {-1, -1}, {1, 1}};
    float height = 0.0f;
    const int count = parent->ChildCount();
    for (int n = 0; n < count; ++n) {
        const int cell = n % 9;
        if (n > 0 && cell == 0) height += upModifier;
        const Vec3 local{static_cast<float>(kPattern[cell][0]) * modifier, height,
                         static_cast<float>(kPattern[cell][1]) * modifier};
        parent->GetChild(n)->SetLocalPosition(local);
    }
}

}  // namespace scoop
