#include "bot/Shopping.h"

#include <algorithm>
#include <iterator>

#include "bot/BotFinger.h"
#include "bot/BotView.h"
#include "bot/ClawPlay.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiElements.h"
#include "state/GameController.h"
#include "upgrades/UiController.h"
#include "upgrades/UpdateSpotContainer.h"
#include "upgrades/UpdateSystem.h"

namespace scoop {
namespace {

constexpr int kRefusalsPerKind = 3;

}  // namespace

void Shopping::StartScene() {
    tappedKind = -1;
    std::fill(std::begin(refusals), std::end(refusals), 0);
}

int Shopping::CheapestAffordable(const BotView& v, const ClawPlay& claw) const {
    const int64_t prices[3] = {UpdateSystem::SpeedPrice(v.upd->speedLevel),
                               UpdateSystem::CapacityPrice(v.upd->capacityLevel),
                               UpdateSystem::IncomePrice(v.upd->incomeLevel)};
    int best = -1;
    if (claw.SavingUp(*v.gc)) return best;
    // Every fourth capacity level brings another container, and what the old one holds stays in
    // it, hidden, for good. So that one waits until the container is empty.
    const bool newContainer = (v.upd->capacityLevel + 1) % 4 == 0;
    for (int k = 0; k < 3; ++k) {
        if (refusals[k] >= kRefusalsPerKind || prices[k] <= 0 || prices[k] > v.gc->money) continue;
        if (k == 1 && newContainer && v.carried > 0) continue;
        if (best < 0 || prices[k] < prices[best]) best = k;
    }
    return best;
}

bool Shopping::NewContainerDue(const BotView& v, const ClawPlay& claw) const {
    return (v.upd->capacityLevel + 1) % 4 == 0 && !claw.SavingUp(*v.gc) && refusals[1] < kRefusalsPerKind &&
           UpdateSystem::CapacityPrice(v.upd->capacityLevel) <= v.gc->money;
}

void Shopping::Buy(const BotView& v, BotFinger& finger, const ClawPlay& claw) {
    UiController* ui = v.gc->_UIController.Get();
    Node* panel = v.upgradeArea->updatePanel.Get();
    if (!ui || !panel || !panel->ActiveInHierarchy() || !finger.TapReady()) return;
    const int sum = v.upd->speedLevel + v.upd->capacityLevel + v.upd->incomeLevel;
    if (tappedKind >= 0) {
        // The last tap bought nothing (the level bar still playing, say): count it against the kind.
        if (sum == tapLevelSum) ++refusals[tappedKind];
        tappedKind = -1;
    }
    const int kind = CheapestAffordable(v, claw);
    if (kind < 0) return;
    const UiText* cost = kind == 0 ? ui->speedCost.Get() : kind == 1 ? ui->capacityCost.Get() : ui->incomeCost.Get();
    // The cost label sits on the paid button.
    Node* button = cost ? cost->GetNode()->Parent() : nullptr;
    const UiRect* rect = button ? button->GetComponent<UiRect>() : nullptr;
    if (!rect || !button->ActiveInHierarchy()) {
        // The panel offers this kind's free button (a video) instead, drawn before the money
        // came in and not redrawn since: a player takes the video.
        Node* group = button ? button->Parent() : nullptr;
        Node* free = group ? group->GetChild(1) : nullptr;
        const UiRect* freeRect = free ? free->GetComponent<UiRect>() : nullptr;
        if (freeRect && free->ActiveInHierarchy()) {
            finger.PacedTap(freeRect->ScreenCenter());
            Tapped(kind, sum);
            return;
        }
        ++refusals[kind];
        return;
    }
    finger.PacedTap(rect->ScreenCenter());
    Tapped(kind, sum);
}

void Shopping::Tapped(int kind, int levelSum) {
    tappedKind = kind;
    tapLevelSum = levelSum;
}

void Shopping::GoalChanged(bool leftArea) {
    if (leftArea) std::fill(std::begin(refusals), std::end(refusals), 0);
    tappedKind = -1;
}

}  // namespace scoop
