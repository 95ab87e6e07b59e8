/*
 * Draws the world map from the save file. Enabling the panel runs UpdateData, which sets the
 * looks, stars and current-level marker of the entries, and then freezes the truck through
 * MapCallback. Start takes the highest level from GameController instead and animates that entry.
 * The helpers accept null nodes, so a gap in the layout leaves the rest drawn.
 */
#include "levels/MissionPanelController.h"

#include <algorithm>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "levels/MapCallback.h"
#include "state/GameController.h"
#include "state/SaveSystem.h"

namespace scoop {
namespace {

constexpr int kMapEntries = 24;

Node* Child(Node* n, int i) { return n && i < n->ChildCount() ? n->GetChild(i) : nullptr; }

void SetActive(Node* n, bool active) {
    if (n) n->SetActive(active);
}

void EnableAnimator(Node* n) {
    if (Animator* a = n ? n->GetComponent<Animator>() : nullptr) a->SetEnabled(true);
}

}  // namespace

void MissionPanelController::OnEnable() {
    UpdateData();
    if (MapCallback* map = MapCallback::instance.Get()) map->DisableMove();
}

void MissionPanelController::Start() {
    const GameController* gc = GameController::instance.Get();
    // Entries run from 0 to 23; a level outside them has nothing to animate.
    if (!gc || gc->maxReachedLvl > kMapEntries - 1 || gc->maxReachedLvl < 0) return;
    EnableAnimator(Entry(gc->maxReachedLvl));
}

void MissionPanelController::UpdateData() {
    gameData = SaveSystem::Load();
    const int m = gameData.maxReachedLvl;
    for (int i = 0; i < kMapEntries; ++i) {
        Node* star = i < static_cast<int>(stars.size()) ? stars[static_cast<size_t>(i)].Get() : nullptr;
        Node* entry = Entry(i);
        if (!entry) continue;
        Node* look = Child(entry, 0);
        Node* unlocked = Child(look, 0);
        Node* locked = Child(look, 1);
        Node* marker = Child(entry, 2);
        // With m = 5, entries 0 to 5 are drawn unlocked and 6 to 23 locked.
        if (m < i) {
            SetActive(star, false);
            SetActive(unlocked, false);
            SetActive(locked, true);
            SetActive(marker, false);
            continue;
        }
        SetActive(unlocked, true);
        SetActive(locked, false);
        SetActive(marker, false);
        SetActive(star, true);
        const auto& earned = gameData.levelsStars;
        // A save with fewer counts than entries gives 0 stars for the rest. The star group can't
        // be null here, since Entry found the node through it.
        const int count = i < static_cast<int>(earned.size()) ? earned[static_cast<size_t>(i)] : 0;
        // A damaged count never reaches past the three stars an entry has.
        for (int j = 0; j < std::min(count, star->ChildCount()); ++j) SetActive(Child(star->GetChild(j), 0), true);
    }
    // With 10 scenes, m = 10 is one past the last index, and the redraw ends without marker or
    // unlock animation.
    if (m == SceneManager::SceneCount()) return;
    const Scene* scene = GetScene();
    const int current = scene ? scene->BuildIndex() : -1;
    // In scene 4 with m = 5, the look of entry 5 is animated as just unlocked.
    if (m == current + 1 && current + 1 < kMapEntries) EnableAnimator(Child(Entry(current + 1), 0));
    if (current >= 0 && current < kMapEntries) SetActive(Child(Entry(current), 2), true);
}

void MissionPanelController::Close() {
    if (Animator* a = GetComponent<Animator>()) a->Play("Close");
}

void MissionPanelController::DisableGO() { GetNode()->SetActive(false); }

// Goes through the star group's parent, so an empty slot in stars loses the whole entry.
Node* MissionPanelController::Entry(int i) {
    Node* star = i >= 0 && i < static_cast<int>(stars.size()) ? stars[static_cast<size_t>(i)].Get() : nullptr;
    Node* entry = star ? star->Parent() : nullptr;
    if (!entry) ReportOnce("map entry " + std::to_string(i) + " is missing");
    return entry;
}

// One flag covers the whole component: only the first missing entry is named in the log.
void MissionPanelController::ReportOnce(const std::string& what) {
    if (reported) return;
    reported = true;
    Debug::Log("MissionPanelController on '" + GetNode()->name + "': " + what);
}

}  // namespace scoop
