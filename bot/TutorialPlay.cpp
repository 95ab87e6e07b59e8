#include "bot/TutorialPlay.h"

#include "collection/SimpleTrashController.h"
#include "driving/PlayerController.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "state/GameController.h"
#include "tutorial/GameHints.h"

namespace scoop {

void TutorialPlay::CollectLyingTrash(const Scene& scene, std::vector<Node*>& lying) {
    // Only pieces active in the hierarchy are found: hidden parts of the level are not seen.
    // From the scene's component index, not a walk over every node: the bot asks every frame.
    for (const SimpleTrashController* t : scene.FindComponents<SimpleTrashController>()) {
        Node* piece = t->GetNode();
        if (!t->collected && piece->tag == "Garbage") lying.push_back(piece);
    }
}

bool TutorialPlay::Halted(const Node& truck) {
    const auto* pc = truck.GetComponent<PlayerController>();
    return pc && !pc->canMove;
}

std::string TutorialPlay::State(const Scene* scene, const GameController* gc) {
    if (gc && gc->isTutorialpasses) return "passed";
    const GameHints* hints = scene ? scene->FindComponent<GameHints>() : nullptr;
    if (!hints || !hints->Enabled()) return "none";
    return "task " + std::to_string(hints->currentTask);
}

}  // namespace scoop
