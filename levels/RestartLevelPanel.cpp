/*
 * Decides what follows the choice of a map entry, reading checker and globalIndex from
 * MapCallback. ResetIndex must therefore have run for the new choice before Open is called. Open
 * shows the locked text, asks the question, or goes straight on to LoadLevel. LoadLevel loads no
 * scene itself: it closes the map panel, sends the truck to its start position and starts the
 * map's EndLevel animation.
 */
#include "levels/RestartLevelPanel.h"

#include "driving/PlayerController.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiElements.h"
#include "levels/MapCallback.h"
#include "levels/MissionPanelController.h"
#include "state/GameController.h"

namespace scoop {

void RestartLevelPanel::Start() {
    _animator = GetComponent<Animator>();
    const MapCallback* map = MapCallback::instance.Get();
    if (map && map->checker) {
        Show(kQuestion, true);
    } else {
        Show(kLockedAtStart, false);
    }
}

void RestartLevelPanel::Open() {
    const MapCallback* map = MapCallback::instance.Get();
    if (!map || !map->checker) {
        Show(kLocked, false);
        return;
    }
    Show(kQuestion, true);
    const GameController* gc = GameController::instance.Get();
    const Scene* scene = GetScene();
    const int chosen = map->globalIndex;
    const bool current = scene && chosen == scene->BuildIndex();
    // Pairing the stored vector with a temporary makes the conditional yield a copy, and the
    // reference keeps that copy alive until Open returns.
    const auto& stored = gc ? gc->gameData.levelsStars : std::vector<int32_t>{};
    // A count of 2 asks first; 1, 0 or an index without a stored count does not.
    const bool starred =
        chosen >= 0 && chosen < static_cast<int>(stored.size()) && stored[static_cast<size_t>(chosen)] > 1;
    if (current || starred) return;
    // The pop-up is deactivated and not destroyed, since LoadLevel still climbs from this node to
    // the map panel.
    GetNode()->SetActive(false);
    LoadLevel();
}

void RestartLevelPanel::LoadLevel() {
    Node* parent = GetNode()->Parent();
    Node* grandparent = parent ? parent->Parent() : nullptr;
    auto* panel = grandparent ? grandparent->GetComponent<MissionPanelController>() : nullptr;
    if (panel) panel->Close();
    const GameController* gc = GameController::instance.Get();
    Node* truck = gc ? gc->Player.Get() : nullptr;
    auto* pc = truck ? truck->GetComponent<PlayerController>() : nullptr;
    if (pc) pc->MoveToStartPosition();
    const MapCallback* map = MapCallback::instance.Get();
    // globalIndex must stay unchanged until the clip ends, because NextLevel reads it only then.
    if (Animator* a = map ? map->_animator.Get() : nullptr) a->Play("EndLevel");
}

void RestartLevelPanel::Close() {
    if (Animator* a = _animator.Get()) a->Play("PopUpClose");
}

void RestartLevelPanel::DisablePanel() { GetNode()->SetActive(false); }

void RestartLevelPanel::Show(const char* message, bool answers) {
    Node* body = GetNode()->ChildCount() > 0 ? GetNode()->GetChild(0) : nullptr;
    if (!body) return;
    if (body->ChildCount() > 0) {
        if (UiText* label = body->GetChild(0)->GetComponent<UiText>()) label->text = message;
    }
    // The answer controls appear only with the question; a body with fewer than three children is
    // accepted.
    for (int i = 1; i <= 2 && i < body->ChildCount(); ++i) body->GetChild(i)->SetActive(answers);
}

}  // namespace scoop
