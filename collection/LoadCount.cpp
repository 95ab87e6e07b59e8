/*
 * Walks each frame from the game controller to the active container model's slots, counts the
 * occupied ones and rewrites the label on its own node when either number has changed.
 */
#include "collection/LoadCount.h"

#include <string>

#include "collection/TrashHolder.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiElements.h"
#include "state/GameController.h"
#include "upgrades/UpdateSystem.h"

namespace scoop {

void LoadCount::Update() {
    // One missing link makes the later pointers null, and the label keeps its last text.
    const GameController* gc = GameController::instance.Get();
    const UpdateSystem* upgrades = gc ? gc->updSystem.Get() : nullptr;
    const Node* model = upgrades ? upgrades->ActiveContainerModel() : nullptr;
    const TrashHolder* holder = model ? model->GetComponent<TrashHolder>() : nullptr;
    const Node* slots = holder ? holder->_parent.Get() : nullptr;
    auto* label = GetComponent<UiText>();
    if (!slots || !label) return;
    int held = 0;
    // A slot with two children still adds one.
    for (const auto& slot : slots->Children()) held += slot->ChildCount() > 0 ? 1 : 0;
    const int room = slots->ChildCount();
    // Written only when it changes: the label's text is a string.
    if (held == shownHeld && room == shownRoom) return;
    // Both start at -1, which no count equals, so even 0/0 gets written once.
    shownHeld = held;
    shownRoom = room;
    label->text = std::to_string(held) + "/" + std::to_string(room);
}

}  // namespace scoop
