/*
 * Gathers one frame's picture of the level from the live scene. Look first resolves what play
 * depends on, the controller, upgrade system, truck and drag pad, and gives up if one is missing.
 * The rest is optional: its pointers may still be null when Look returns true.
 */
#include "bot/BotView.h"

#include "bot/TutorialPlay.h"
#include "collection/TrashHolder.h"
#include "driving/PlayerController.h"
#include "driving/TouchPad.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiElements.h"
#include "recycling/GetSpotController.h"
#include "recycling/MoneySpotController.h"
#include "state/GameController.h"
#include "upgrades/UpdateSpotContainer.h"
#include "upgrades/UpdateSystem.h"

namespace scoop {

// Needs a freshly made BotView, because the slot counts are added to and pointers not found keep
// their old values.
bool BotView::Look(Engine& engine, Ref<Node>& recyclerSeen) {
    scene = engine.ActiveScene();
    gc = GameController::instance.Get();
    if (!scene || !gc) return false;
    upd = gc->updSystem.Get();
    truck = gc->Player.Get();
    if (!upd || !truck) return false;
    if (auto* pc = truck->GetComponent<PlayerController>(); pc && pc->_touchPad) {
        pad = pc->_touchPad->GetComponent<UiRect>();
    }
    if (!pad) return false;
    if (Node* model = upd->ActiveContainerModel()) {
        if (auto* holder = model->GetComponent<TrashHolder>()) slots = holder->_parent.Get();
    }
    if (slots) {
        // A slot with no child is free: ten slots, three of them filled, give freeSlots 7 and
        // carried 3.
        for (const auto& s : slots->Children()) (s->ChildCount() == 0 ? freeSlots : carried) += 1;
    }
    TutorialPlay::CollectLyingTrash(*scene, lying);
    if (Node* r = recyclerSeen.Get(); !r || !r->ActiveInHierarchy()) {
        recyclerSeen = Ref<Node>(scene->FindWithTag("Recycle"));
    }
    recycler = recyclerSeen.Get();
    if (auto* spot = scene->FindComponent<MoneySpotController>()) {
        moneySpot = spot->GetNode();
        stackedNotes = moneySpot->ChildCount();
    }
    if (auto* spot = scene->FindComponent<GetSpotController>()) {
        intake = spot->GetNode();
        converting = intake->ChildCount() > 0;
    }
    upgradeArea = scene->FindComponent<UpdateSpotContainer>();
    return true;
}

// Call only after Look has set the scene, which is dereferenced unchecked.
const NavMesh& BotView::Mesh() const {
    return scene->GetSystem<NavigationSystem>().World(*scene).Mesh();
}

}  // namespace scoop
