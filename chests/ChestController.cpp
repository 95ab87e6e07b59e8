#include "chests/ChestController.h"

#include <string>

#include "chests/RewardAmounts.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiElements.h"
#include "sdk/PublisherSdk.h"
#include "state/GameController.h"

namespace scoop {

void ChestController::Start() {
    freeClaimed = false;
    freePr = false;
    Node* group = GetNode();
    // The last child is not a chest: the draw leaves it as the scene set it.
    for (int i = 0; i < group->ChildCount() - 1; ++i) {
        const int draw = Random::Range(0, 15);
        group->GetChild(i)->SetActive(draw == chancec);
    }
}

void ChestController::Update() {
    GameController* gc = GameController::instance.Get();
    if (!gc || freeClaimed) return;
    // Double precision: with one piece of ten left the float progress is just under 0.9.
    if (static_cast<double>(gc->currentProgress) >= 0.9) {
        freePr = true;
        ShowReward(RewardAmounts::FreeReward(gc->maxReachedLvl));
    }
}

void ChestController::ShowReward(int rew) {
    UpdateUI();
    if (Node* panel = rewardCanva.Get()) panel->SetActive(true);
    if (UiText* label = reward.Get()) label->text = " " + std::to_string(rew) + "$";
    tReward = rew;
}

void ChestController::UpdateUI() {
    if (Node* free = g1.Get()) free->SetActive(freePr);
    if (Node* video = g2.Get()) video->SetActive(!freePr);
}

void ChestController::ClaimReward() {
    GameController* gc = GameController::instance.Get();
    if (!gc) return;
    if (freePr) {
        gc->PlayCompleSound();
        freeClaimed = true;
        gc->AddMoney(RewardAmounts::FreeReward(gc->maxReachedLvl));
        freePr = false;
        gc->PlayMoneySound();
        return;
    }
    // The video may end after this scene is gone; the action then finds both Refs empty.
    Ref<ChestController> self(this);
    PublisherSdk::Instance().ShowRewardedVideo([self](bool success) {
        if (!success) return;
        ChestController* chests = self.Get();
        GameController* game = GameController::instance.Get();
        if (!chests || !game) return;
        game->AddMoney(chests->tReward);
        game->PlayMoneySound();
    });
}

}  // namespace scoop
