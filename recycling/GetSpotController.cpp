#include "recycling/GetSpotController.h"

#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "feedback/VibrationManager.h"
#include "recycling/Convertor.h"
#include "state/GameController.h"

namespace scoop {

void GetSpotController::Update() {
    Node* intake = GetNode();
    if (intake->ChildCount() == 0) return;
    // The child count is read anew each pass: taking a piece moves the next one into its
    // index, and that one waits for the next frame.
    for (int i = 0; i < intake->ChildCount(); ++i) {
        Node* piece = intake->GetChild(i);
        if (glm::distance(piece->Position(), intake->Position()) > 0.1f) continue;
        if (piece->GetComponent<Convertor>()) continue;
        // A template without its animator or converter cannot carry the piece; leave it.
        if (!itemContainer || !itemContainer->GetComponent<Animator>() || !itemContainer->GetComponent<Convertor>()) {
            if (!reportedBadContainer) {
                Debug::Log("GetSpotController: the item container of '" + intake->name +
                           "' needs an Animator and a Convertor");
                reportedBadContainer = true;
            }
            return;
        }
        if (counter > 0) {
            counter -= 1;
        } else {
            Debug::Log("Im count");
            if (GameController::instance) GameController::instance->PlayTakeSound(false);
            VibrationManager::Vibrate(15);
            counter = 3;
        }
        Node* start = startPosition ? startPosition.Get() : intake;
        Node* container = Instantiate(itemContainer.Get(), start->Position(), Quat{1.0f, 0.0f, 0.0f, 0.0f});
        if (!container) return;
        piece->SetParent(container, true);
        container->SetParent(start, true);
        container->GetComponent<Animator>()->Play("ItemRecycle");
        container->GetComponent<Convertor>()->stackSystem = ss;
    }
}

}  // namespace scoop
