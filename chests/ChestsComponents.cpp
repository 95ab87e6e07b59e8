/*
 * Gives the chest and reward classes string names and lists which of their fields and methods can
 * be reached by name. Each name repeats the spelling of its C++ member, and nothing here runs
 * component logic.
 */
#include "chests/ChestsComponents.h"

#include "chests/Chest.h"
#include "chests/ChestController.h"
#include "chests/ChestUIController.h"
#include "chests/ConfettiController.h"
#include "chests/UIOpenCloser.h"
#include "engine/scene/Fields.h"
#include "engine/ui/UiElements.h"

namespace scoop {

void RegisterChestsComponents() {
    Define<Chest>("Chest").Field("reward", &Chest::reward);
    using C = ChestController;
    Define<C>("ChestController")
        .Field("chancec", &C::chancec)
        .Field("rewardCanva", &C::rewardCanva)
        .Field("g1", &C::g1)
        .Field("g2", &C::g2)
        .Field("reward", &C::reward)
        .Field("tReward", &C::tReward)
        .Field("freeClaimed", &C::freeClaimed)
        .Field("freePr", &C::freePr)
        .Action("ShowReward", &C::ShowReward)
        .Action("UpdateUI", &C::UpdateUI)
        .Action("ClaimReward", &C::ClaimReward);
    // DisableGO has to stay reachable by this exact name, because the "Close" clip calls it when
    // it ends.
    Define<ChestUIController>("ChestUIController")
        .Action("Open", &ChestUIController::Open)
        .Action("Close", &ChestUIController::Close)
        .Action("DisableGO", &ChestUIController::DisableGO);
    Define<UIOpenCloser>("UIOpenCloser")
        .Action("Close", &UIOpenCloser::Close)
        .Action("DisableGO", &UIOpenCloser::DisableGO);
    // Start assigns this field from the node's first child, so a value set before then is
    // replaced.
    Define<ConfettiController>("ConfettiController").Field("Confetti", &ConfettiController::Confetti);
}

}  // namespace scoop
