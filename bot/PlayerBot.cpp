#include "bot/PlayerBot.h"

#include <algorithm>

#include "bot/TutorialPlay.h"
#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiElements.h"
#include "state/GameController.h"
#include "upgrades/SpecialMoneyController.h"
#include "upgrades/UpdateSpotContainer.h"
#include "upgrades/UpdateSystem.h"

namespace scoop {
namespace {

// In frames of the headless runner (60 a second).
// With two stars, pieces it has not got at for a minute are not worth more of the player's time.
constexpr int kGiveUpFrames = 3600;
constexpr int kNothingPaysFrames = 1800;

int CountChildren(const Node* n) { return n ? n->ChildCount() : 0; }

}  // namespace

PlayerBot::PlayerBot(Engine& e) : engine(e), finger(e) {}

void PlayerBot::BeforeFrame() {
    ++frame;
    finger.BeginFrame();
    BotView v;
    if (!v.Look(engine, recyclerNode)) {
        finger.Reset();
        return;
    }
    if (controller.Get() != v.gc) StartScene(v);
    // The title screen at launch: tap to play, as a player does.
    if (Node* start = startScreen.Get(); start && start->ActiveInHierarchy()) {
        if (auto* r = start->GetComponent<UiRect>(); r && finger.TapReady()) finger.PacedTap(r->ScreenCenter());
        return;
    }
    // The reward panel and the SDK's video cover the pad and the map alike: they come first.
    if (chests.BeforeFrame(*v.scene, finger, frame, v.gc->money)) return;
    if (!onMap && settings.BeforeFrame(*v.scene, finger, frame)) {
        // Standing while the settings are open is neither being stuck nor losing interest.
        steering.StoodStill(v.truck->Position(), frame);
        trash.KeepInterest(frame);
        steering.KeepHeadway(frame);
        return;
    }
    chestTarget = Ref<Node>(chests.NearChest(*v.scene, v.Mesh(), v.truck->Position()));
    const Goal next = Choose(v);
    // The open map holds the truck too: it is played before a halt is waited out.
    onMap = mapPlay.Step(*v.scene, *v.gc, LevelDone(v, next), frame);
    if (onMap && !mapPlay.WantsDrive()) return;
    if (TutorialPlay::Halted(*v.truck) || finger.Resting()) {
        // Waiting for the camera, or resting a hand: neither stuck nor losing interest in the piece ahead.
        finger.Release();
        steering.StoodStill(v.truck->Position(), frame);
        trash.KeepInterest(frame);
        return;
    }
    if (onMap) {
        steering.DriveTo(v, mapPlay.DriveTarget(), 0.0f, false, frame);
        return;
    }
    if (next != goal) {
        shopping.GoalChanged(goal == Goal::Upgrade);
        goal = next;
        steering.ForgetPath();
    }
    Act(v);
}

void PlayerBot::StartScene(const BotView& v) {
    controller = Ref<GameController>(v.gc);
    // Looked up once: the title screen only ever goes away.
    startScreen = Ref<Node>(v.scene->FindPath("HUD/StartScreen"));
    collectedBefore = stats.piecesCollected;
    initialTrash = CountChildren(v.gc->garbageParent.Get());
    levelSum = -1;
    levelTruck = -1;
    flyingNotes.clear();
    finger.Reset();
    mapPlay.Reset();
    goal = Goal::None;
    onMap = false;
    trash.StartScene(frame);
    steering.StartScene(v.truck->Position(), frame);
    lastMoney = v.gc->money;
    moneyFrame = frame;
    shopping.StartScene();
    chests.StartScene(*v.scene);
}

PlayerBot::Goal PlayerBot::Choose(const BotView& v) {
    const bool full = v.slots && v.freeSlots < 2;
    // Finish what was begun: an unloading, a payout, a round of shopping.
    if (goal == Goal::Recycler && v.carried > 0) return goal;
    if (goal == Goal::Money && (v.stackedNotes > 0 || v.converting)) return goal;
    if (goal == Goal::Upgrade && shopping.CheapestAffordable(v, claw) >= 0) return goal;
    if (chestTarget) return Goal::Chest;
    if (v.stackedNotes > 0 || (goal == Goal::Recycler && v.converting)) return Goal::Money;
    if (auto errand = claw.Next(*v.gc, v.truck->Position(), v.carried, frame)) {
        clawErrand = *errand;
        return Goal::Claw;
    }
    if (v.carried > 0 && (full || v.lying.empty() || claw.WantsEmptyContainer(*v.gc) ||
                          (shopping.NewContainerDue(v, claw) && v.upgradeArea))) {
        return Goal::Recycler;
    }
    if (v.upgradeArea && shopping.CheapestAffordable(v, claw) >= 0) return Goal::Upgrade;
    if (!v.lying.empty()) return Goal::Trash;
    if (v.carried > 0) return Goal::Recycler;
    return Goal::None;
}

bool PlayerBot::LevelDone(const BotView& v, Goal next) {
    trash.Watch(static_cast<int>(v.lying.size()), frame);
    if (v.gc->money != lastMoney) {
        lastMoney = v.gc->money;
        moneyFrame = frame;
    }
    if (v.gc->countofStars < 2) return false;
    if (v.lying.empty() && frame - moneyFrame > kNothingPaysFrames) return true;
    return next == Goal::None || (next == Goal::Trash && trash.SinceTaken(frame) > kGiveUpFrames);
}

void PlayerBot::Act(const BotView& v) {
    switch (goal) {
        case Goal::None:
            finger.Release();
            break;
        case Goal::Trash: {
            const TrashHunt::Aim aim = trash.Next(v, frame);
            if (aim.piece) {
                steering.DriveTo(v, aim.piece->Position(), 0.0f, false, frame);
            } else if (!aim.leftForLater) {
                finger.Release();
            }
            break;
        }
        case Goal::Recycler:
            // Not in view yet, the finger lifted (the tutorial shows it later).
            if (!v.recycler) {
                finger.Release();
            } else {
                steering.DriveTo(v, v.recycler->Position(), 1.0f, true, frame);
            }
            break;
        case Goal::Money:
            if (v.moneySpot) steering.DriveTo(v, v.moneySpot->Position(), 2.5f, true, frame);
            break;
        case Goal::Claw:
            steering.DriveTo(v, clawErrand.target, clawErrand.arriveRadius, true, frame);
            break;
        case Goal::Chest:
            steering.DriveTo(v, chestTarget->Position(), 0.0f, false, frame);
            break;
        case Goal::Upgrade:
            steering.DriveTo(v, v.upgradeArea->GetNode()->Position(), 1.2f, true, frame);
            if (!finger.Pressed()) shopping.Buy(v, finger, claw);
            break;
    }
}

void PlayerBot::AfterFrame() {
    GameController* gc = GameController::instance.Get();
    if (!gc || controller.Get() != gc) {
        // The level was left: notes still in flight are gone without pay.
        flyingNotes.clear();
        return;
    }
    chests.AfterFrame(frame, gc->money);
    if (Node* trashParent = gc->garbageParent.Get()) {
        const int64_t collected = collectedBefore + std::max(0, initialTrash - trashParent->ChildCount());
        if (gc->CurrentTruckID == 1) stats.piecesByClaw += collected - stats.piecesCollected;
        stats.piecesCollected = collected;
    }
    for (auto it = flyingNotes.begin(); it != flyingNotes.end();) {
        if (!it->Get()) {
            ++stats.notesCredited;
            it = flyingNotes.erase(it);
        } else {
            ++it;
        }
    }
    if (Scene* scene = engine.ActiveScene()) {
        for (SpecialMoneyController* note : scene->FindComponents<SpecialMoneyController>()) {
            const bool known = std::any_of(flyingNotes.begin(), flyingNotes.end(),
                                           [&](const Ref<SpecialMoneyController>& n) { return n.Get() == note; });
            if (!known) flyingNotes.emplace_back(note);
        }
    }
    if (const UpdateSystem* upd = gc->updSystem.Get()) {
        const int sum = upd->speedLevel + upd->capacityLevel + upd->incomeLevel;
        if (levelTruck == gc->CurrentTruckID && levelSum >= 0 && sum > levelSum) stats.upgradesBought += sum - levelSum;
        levelSum = sum;
        levelTruck = gc->CurrentTruckID;
    }
}

}  // namespace scoop
