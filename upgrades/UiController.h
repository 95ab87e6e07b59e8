#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

class UiImage;
class UiText;

// The level HUD: money and level labels, progress bar, full indicator, money icon, and the
// upgrade panel with price, level bar, level number and a paid and a free button per kind.
// Presents only; all fields are set per scene.
class UiController : public Behaviour {
public:
    Ref<UiText> money;
    Ref<UiImage> progressBar;
    Ref<UiText> level;
    // Holder of the money icon; its animator has a state "Resize".
    Ref<Node> MoneyContainer;
    // A cost label's parent's parent is its kind's button group: child 0 paid, child 1 free.
    Ref<UiText> capacityCost;
    Ref<UiText> incomeCost;
    Ref<UiText> speedCost;
    // Level bars; each node carries an animation player with the clip "UpdateStripe".
    Ref<UiImage> capacityLevel;
    Ref<UiImage> incomeLevel;
    Ref<UiImage> speedLevel;
    Ref<UiText> capacityLevelText;
    Ref<UiText> incomeLevelText;
    Ref<UiText> speedLevelText;
    // The full indicator; its animator has a bool "Full".
    Ref<Node> FullTextCanva;

    void Start() override;

    void UpdateUI();
    void UpdateProggres();
    void ActivateFullTextCanva(bool _value);
    void UseMoneyAnim();
    void CheckFreeCapacity();
    void CheckFreeSpeed();
    void CheckFreeIncome();
    // 1 capacity, 2 income, 3 speed.
    void UpdateProgressBar(int type);
    void UpdateUpgradePanel();
};

}  // namespace scoop
