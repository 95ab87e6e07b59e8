#include "bot/TutorialPlay.h"

#include "collection/SimpleTrashController.h"
#include "driving/PlayerController.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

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

}  // namespace scoop
