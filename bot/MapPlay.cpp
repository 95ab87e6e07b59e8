/*
 * Plays the world map one frame at a time, with Step as a small state machine. It waits out the
 * level-end animation, steers the truck to the trigger while the panel is closed, and on an open
 * panel closes it, answers the pop-up or taps a level entry. Every tap goes through Tap, which
 * spaces them by a shared frame counter, so Step can ask for the same tap each frame until it goes
 * out.
 */
#include "bot/MapPlay.h"

#include "bot/BotFinger.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiElements.h"
#include "levels/LevelMapTrigger.h"
#include "levels/MapCallback.h"
#include "levels/MissionPanelController.h"
#include "levels/RestartLevelPanel.h"
#include "state/GameController.h"

namespace scoop {
namespace {

// The panel's opening animation plays before the first tap; taps leave the map time to redraw.
constexpr int kOpenFrames = 20;
constexpr int kTapGapFrames = 15;

// The first button under `root` (inactive ones included) bound to `action`.
Node* ButtonCalling(Node* root, const char* action) {
    for (UiButton* b : root->GetComponentsInChildren<UiButton>(true)) {
        for (const BoundAction& a : b->onClick) {
            if (a.action == action) return b->GetNode();
        }
    }
    return nullptr;
}

}  // namespace

MapPlay::MapPlay(BotFinger& f) : finger(f) {}

// Needed for each new level: a refusal kept from the last one would still bar that entry.
void MapPlay::Reset() {
    drive = false;
    openedFrame = -1;
    nextTapFrame = 0;
    refusedChoice = -1;
}

// With current 3, maxReached 3, stars {2, 1, 2, 0} and 5 entries, level 4 is locked, so the scan
// from 0 returns 1, the first with fewer than two stars. Entries beyond the end of the stars list
// are passed over.
int MapPlay::NextChoice(int current, int maxReached, const std::vector<int32_t>& stars, int entries) {
    if (current + 1 < entries && current + 1 <= maxReached) return current + 1;
    for (int i = 0; i < entries && i <= maxReached; ++i) {
        if (i != current && i < static_cast<int>(stars.size()) && stars[static_cast<size_t>(i)] < 2) return i;
    }
    return current;
}

// True only when a tap was really sent; a null, hidden or rectless control, or a gap still
// running, gives false.
bool MapPlay::Tap(Node* control, int64_t frame) {
    const UiRect* rect = control ? control->GetComponent<UiRect>() : nullptr;
    if (!rect || !control->ActiveInHierarchy() || frame < nextTapFrame) return false;
    finger.Tap(rect->ScreenCenter());
    nextTapFrame = frame + kTapGapFrames;
    return true;
}

bool MapPlay::Step(Scene& scene, GameController& gc, bool levelDone, int64_t frame) {
    drive = false;
    const MapCallback* map = MapCallback::instance.Get();
    // The level-end animation is playing: the chosen level is on its way.
    if (const Animator* a = map ? map->_animator.Get() : nullptr; a && a->CurrentStateIs("EndLevel")) {
        finger.Release();
        return true;
    }
    const LevelMapTrigger* trigger = scene.FindComponent<LevelMapTrigger>();
    Node* panel = trigger ? trigger->LevelsObject.Get() : nullptr;
    if (!panel) return false;
    if (!panel->ActiveInHierarchy()) {
        // Makes the next opening wait for its animation again.
        openedFrame = -1;
        if (!levelDone) return false;
        drive = true;
        target = trigger->GetNode()->Position();
        return true;
    }

    finger.Release();
    if (openedFrame < 0) openedFrame = frame;
    // A panel first seen open at frame 100 gets its first tap at frame 120 at the earliest.
    if (frame - openedFrame < kOpenFrames) return true;
    if (!levelDone) {
        Tap(ButtonCalling(panel, "EnableMove"), frame);
        return true;
    }
    // Looked at before the entries, so a pop-up on screen is answered before another level is
    // tapped.
    auto* popUp = panel->GetComponentInChildren<RestartLevelPanel>(true);
    if (popUp && popUp->GetNode()->ActiveInHierarchy()) {
        // The question: yes. The locked message has no answers: tap beside it to close it.
        Node* body = popUp->GetNode()->ChildCount() > 0 ? popUp->GetNode()->GetChild(0) : nullptr;
        Node* yes = body && body->ChildCount() > 1 ? body->GetChild(1) : nullptr;
        if (yes && yes->ActiveInHierarchy()) {
            Tap(yes, frame);
        } else if (Tap(popUp->GetNode(), frame) && map) {
            // Stored only once the closing tap has gone out; later frames then fall back to the
            // current level instead of asking for the locked one again.
            refusedChoice = map->globalIndex;
        }
        return true;
    }
    const auto* mission = panel->GetComponent<MissionPanelController>();
    if (!mission) return true;
    const int entries = static_cast<int>(mission->stars.size());
    const int current = scene.BuildIndex();
    int choice = NextChoice(current, gc.maxReachedLvl, gc.gameData.levelsStars, entries);
    if (choice == refusedChoice) choice = current;
    if (choice >= 0 && choice < entries) {
        // The list holds each entry's stars node; the control to tap is its parent.
        const Node* stars = mission->stars[static_cast<size_t>(choice)].Get();
        Tap(stars ? stars->Parent() : nullptr, frame);
    }
    return true;
}

}  // namespace scoop
