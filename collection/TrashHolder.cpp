#include "collection/TrashHolder.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Debug.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "state/GameController.h"
#include "state/RecordLimits.h"
#include "upgrades/UiController.h"
#include "upgrades/UpdateSystem.h"

namespace scoop {

namespace {

// Counted anew at every call: collectors and the unloading change slots between calls, and a
// piece whose destruction is pending still counts as a child until the frame ends.
int FreeChildren(const Node& parent) {
    int free = 0;
    for (int i = 0; i < parent.ChildCount(); ++i) {
        if (parent.GetChild(i)->ChildCount() == 0) ++free;
    }
    return free;
}

int SaturatedDifference(int a, int b) {
    const int64_t d = static_cast<int64_t>(a) - static_cast<int64_t>(b);
    if (d > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (d < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}

void ShowFull(bool full) {
    if (!GameController::instance) return;
    if (UiController* ui = GameController::instance->_UIController.Get()) ui->ActivateFullTextCanva(full);
}

}  // namespace

void TrashHolder::FixedUpdate() {
    // The claw truck warns early: its claw keeps collecting while the label already shows.
    const bool claw = GameController::instance && GameController::instance->CurrentTruckID == 1;
    isSpace = CheckSpace(claw ? 10 : 1);
}

bool TrashHolder::CheckSpace(int count) {
    const int free = _parent ? FreeChildren(*_parent) : 0;
    if (static_cast<int64_t>(count) - free < 0) {
        ShowFull(false);
        return true;
    }
    ShowFull(true);
    return false;
}

int TrashHolder::CheckSpaceCount(int count) {
    const int free = _parent ? FreeChildren(*_parent) : 0;
    return SaturatedDifference(count, free);
}

Node* TrashHolder::FindFreeSpace() {
    if (!_parent) return nullptr;
    for (int i = 0; i < _parent->ChildCount(); ++i) {
        Node* slot = _parent->GetChild(i);
        if (slot->ChildCount() == 0) return slot;
    }
    return nullptr;
}

Node* TrashHolder::GetPosition() {
    if (!_parent || !EmptyNode) {
        Debug::Log("TrashHolder on '" + GetNode()->name + "': slot parent or slot template not set");
        return nullptr;
    }
    Node* slot = Instantiate(EmptyNode.Get(), GetNode());
    if (!slot) return nullptr;
    slot->SetParent(_parent.Get());
    const int k = _parent->ChildCount();
    // Layers of 12 cells, 0.4 apart; the ground layer starts at cell 1 and uses cells 1 to 11.
    const int cell = k >= 11 ? k % 12 : k;
    if (cell >= static_cast<int>(pos.size())) {
        // A table too short for this slot: the slot stays where it was made and filling stops.
        Debug::Log("TrashHolder on '" + GetNode()->name + "': no layout cell " + std::to_string(cell) +
                   " (the table has " + std::to_string(pos.size()) + ")");
        return nullptr;
    }
    Vec3 local = pos[static_cast<size_t>(cell)];
    if (k >= 11) local.y = static_cast<float>(k / 12) * 0.4f;
    slot->SetLocalPosition(local);
    return slot;
}

void TrashHolder::Fill() {
    if (!_parent) {
        Debug::Log("TrashHolder on '" + GetNode()->name + "': slot parent not set");
        return;
    }
    int64_t i = static_cast<int64_t>(_parent->ChildCount()) - 2;
    while (true) {
        ++i;
        // Read anew each round, as the description of the capacity rule asks.
        const UpdateSystem* upgrades =
            GameController::instance ? GameController::instance->updSystem.Get() : nullptr;
        if (!upgrades) {
            Debug::Log("TrashHolder on '" + GetNode()->name +
                       "': no upgrade system to read the capacity from");
            return;
        }
        // Held to what play can reach, so no level, however it got here, makes slots without end.
        const int64_t c = std::min<int64_t>(upgrades->capacityLevel, RecordLimits::MaxCapacityLevel);
        if (i >= 2 * c + 40) return;
        if (!GetPosition()) return;
    }
}

void TrashHolder::RecalculateSpace() {
    Ready = false;
    Fill();
    space = _parent ? _parent->ChildCount() : 0;
}

void TrashHolder::ClearSpace() {
    if (!_parent) return;
    if (_parent->ChildCount() == 0) {
        Ready = true;
        Fill();
    } else if (Ready) {
        Fill();
    }
}

}  // namespace scoop
