/*
 * Sums up tutorial progress as one short text from the save flag and the live hints.
 */
#include "tutorial/TutorialState.h"

#include "engine/scene/Scene.h"
#include "state/GameController.h"
#include "tutorial/GameHints.h"

namespace scoop {

std::string TutorialState::Describe(const Scene* scene, const GameController* gc) {
    // Tested first: GameHints disables itself on finishing, which would otherwise give "none".
    if (gc && gc->isTutorialpasses) return "passed";
    const GameHints* hints = scene ? scene->FindComponent<GameHints>() : nullptr;
    if (!hints || !hints->Enabled()) return "none";
    return "task " + std::to_string(hints->currentTask);
}

}  // namespace scoop
