/*
 * Writes game state into the HUD's labels, bars and buttons, reading it from GameController at
 * each call and keeping no copy. UpdateUpgradePanel takes the longest path: it runs the three
 * CheckFree methods, then writes prices, bar fills and level numbers. Prices and bars follow the
 * upgrade system's working levels, while the level numbers come from the controller's own levels
 * for the current truck. A missing label or bar skips just that element.
 */
#include "upgrades/UiController.h"

#include <cstdint>
#include <string>

#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/ui/UiElements.h"
#include "sdk/PublisherSdk.h"
#include "state/GameController.h"
#include "upgrades/UpdateSystem.h"

namespace scoop {

namespace {

// A cost label's parent's parent holds the kind's buttons: child 0 paid, child 1 free.
Node* ButtonGroup(const Ref<UiText>& costLabel) {
    // The walk goes from label to button to group, so moving a cost label to another depth in the
    // scene makes the callers toggle the wrong children.
    Node* label = costLabel ? costLabel->GetNode() : nullptr;
    Node* parent = label ? label->Parent() : nullptr;
    return parent ? parent->Parent() : nullptr;
}

void SetChildActive(Node* group, int index, bool active) {
    if (!group) return;
    if (Node* child = group->GetChild(index)) child->SetActive(active);
}

// The two children get opposite values, so paid and free are not both left active by a call.
void ShowPaidButton(const Ref<UiText>& costLabel, bool paid) {
    Node* group = ButtonGroup(costLabel);
    SetChildActive(group, 0, paid);
    SetChildActive(group, 1, !paid);
}

void SetText(const Ref<UiText>& label, int64_t value) {
    if (label) label->text = std::to_string(value);
}

// The upgrade system's working levels; 0 when the scene has none.
struct Levels {
    int speed = 0;
    int capacity = 0;
    int income = 0;
};

Levels CurrentLevels(const GameController& gc) {
    const UpdateSystem* system = gc.updSystem.Get();
    if (!system) return {};
    // Values are matched to the fields of Levels by position; all are ints, so a swapped pair
    // would still compile.
    return {system->speedLevel, system->capacityLevel, system->incomeLevel};
}

// (L mod 4) quarters: empty at every multiple of 4, where the next part model appears.
float BarFill(int level) {
    // C++ gives a remainder the sign of the dividend, so 4 is added to keep negative levels in 0
    // to 3: level -1 gives -1, then 3, a fill of 0.75. Level 6 gives 2, a fill of 0.5.
    const int inFour = ((level % 4) + 4) % 4;
    return static_cast<float>(inFour) * 0.25f;
}

void SetFill(const Ref<UiImage>& bar, int level) {
    if (bar) bar->fillAmount = BarFill(level);
}

}  // namespace

// Once hidden here, a free button returns only through a CheckFree call that finds the money short
// and a rewarded video ready.
void UiController::Start() {
    SetChildActive(ButtonGroup(capacityCost), 1, false);
    SetChildActive(ButtonGroup(incomeCost), 1, false);
    SetChildActive(ButtonGroup(speedCost), 1, false);
}

void UiController::UpdateUI() {
    GameController* gc = GameController::instance.Get();
    if (!gc) return;
    SetText(money, gc->money);
    // Widened: the stored level may be any int32.
    SetText(level, static_cast<int64_t>(gc->level) + 1);
}

void UiController::UpdateProggres() {
    GameController* gc = GameController::instance.Get();
    if (!gc || !progressBar) return;
    progressBar->fillAmount = gc->currentProgress;
}

void UiController::ActivateFullTextCanva(bool _value) {
    if (!FullTextCanva) return;
    if (auto* animator = FullTextCanva->GetComponent<Animator>()) animator->SetBool("Full", _value);
}

void UiController::UseMoneyAnim() {
    if (!MoneyContainer) return;
    if (auto* animator = MoneyContainer->GetComponent<Animator>()) animator->Play("Resize");
}

// At a price of 100, money of 100 shows the paid button. Money of 99 shows the free one if a
// rewarded video is ready, else the paid one, so a button remains on show either way.
void UiController::CheckFreeCapacity() {
    GameController* gc = GameController::instance.Get();
    if (!gc || gc->maxReachedLvl < 1) return;
    const int64_t price = UpdateSystem::CapacityPriceWide(CurrentLevels(*gc).capacity);
    if (gc->money >= price) {
        ShowPaidButton(capacityCost, true);
        return;
    }
    ShowPaidButton(capacityCost, !PublisherSdk::Instance().IsRewardedVideoReady());
}

void UiController::CheckFreeSpeed() {
    // The first level keeps the free buttons hidden and the paid ones as the scene has them.
    GameController* gc = GameController::instance.Get();
    if (!gc || gc->maxReachedLvl < 1) return;
    const int64_t price = UpdateSystem::SpeedPriceWide(CurrentLevels(*gc).speed);
    if (gc->money >= price) {
        ShowPaidButton(speedCost, true);
        return;
    }
    Debug::Log("Call me");
    if (PublisherSdk::Instance().IsRewardedVideoReady()) {
        Debug::Log("Called");
        ShowPaidButton(speedCost, false);
    } else {
        ShowPaidButton(speedCost, true);
    }
}

void UiController::CheckFreeIncome() {
    GameController* gc = GameController::instance.Get();
    if (!gc || gc->maxReachedLvl < 1) return;
    const int64_t price = UpdateSystem::IncomePriceWide(CurrentLevels(*gc).income);
    if (gc->money >= price) {
        ShowPaidButton(incomeCost, true);
        return;
    }
    ShowPaidButton(incomeCost, !PublisherSdk::Instance().IsRewardedVideoReady());
}

// Plays the bar's animation without setting its fill, which UpdateUpgradePanel does. Other type
// values return with no effect.
void UiController::UpdateProgressBar(int type) {
    UiImage* bar = nullptr;
    switch (type) {
        case 3: bar = speedLevel.Get(); break;
        case 2: bar = incomeLevel.Get(); break;
        case 1: bar = capacityLevel.Get(); break;
        default: return;
    }
    if (!bar) return;
    if (auto* player = bar->GetComponent<AnimationPlayer>()) player->Play("UpdateStripe");
}

void UiController::UpdateUpgradePanel() {
    CheckFreeCapacity();
    CheckFreeIncome();
    CheckFreeSpeed();
    GameController* gc = GameController::instance.Get();
    if (!gc) return;
    // Without an upgrade system all three levels are 0, so the panel shows level 0 prices and
    // empty bars.
    const Levels levels = CurrentLevels(*gc);
    SetText(capacityCost, UpdateSystem::CapacityPriceWide(levels.capacity));
    SetText(incomeCost, UpdateSystem::IncomePriceWide(levels.income));
    SetText(speedCost, UpdateSystem::SpeedPriceWide(levels.speed));
    SetFill(capacityLevel, levels.capacity);
    SetFill(incomeLevel, levels.income);
    SetFill(speedLevel, levels.speed);
    // Every truck id other than 0 shows the second set of levels.
    if (gc->CurrentTruckID == 0) {
        SetText(capacityLevelText, gc->capacityLevel1);
        SetText(incomeLevelText, gc->incomeLevel1);
        SetText(speedLevelText, gc->speedLevel1);
    } else {
        SetText(capacityLevelText, gc->capacityLevel2);
        SetText(incomeLevelText, gc->incomeLevel2);
        SetText(speedLevelText, gc->speedLevel2);
    }
}

}  // namespace scoop
