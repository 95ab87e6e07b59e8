/*
 * Binds text names to the members of three components, so that content can reach their fields and
 * methods by string. Each chain starts with the component's own name, then pairs strings with
 * pointers to members: Field for data, Action for methods. No component is created and no game
 * state is touched here; only the bindings are recorded.
 */
#include "state/StateComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Fields.h"
#include "state/GameController.h"
#include "state/GameDataField.h"
#include "state/NextLevelController.h"
#include "state/StarsController.h"
#include "upgrades/TruckIDChanger.h"
#include "upgrades/UiController.h"
#include "upgrades/UpdateSystem.h"

namespace scoop {

// The names can be found only after this has run, so it has to come before a scene that uses these
// components is loaded.
void RegisterStateComponents() {
    using G = GameController;
    // The compiler does not compare a string with the member beside it. Renaming a member can
    // leave its string as it is and content keeps working, while changing a string cuts off
    // whatever still uses the old one. Case matters too: money and Money are two separate fields.
    Define<G>("GameController")
        .Field("money", &G::money)
        .Field("level", &G::level)
        .Field("localLevel", &G::localLevel)
        .Field("gameData", &G::gameData)
        .Field("_UIController", &G::_UIController)
        .Field("CurrentTruckID", &G::CurrentTruckID)
        .Field("levelProgress", &G::levelProgress)
        .Field("currentProgress", &G::currentProgress)
        .Field("garbageParent", &G::garbageParent)
        .Field("updSystem", &G::updSystem)
        .Field("changes", &G::changes)
        .Field("stars", &G::stars)
        .Field("Player", &G::Player)
        .Field("speedLevel1", &G::speedLevel1)
        .Field("capacityLevel1", &G::capacityLevel1)
        .Field("incomeLevel1", &G::incomeLevel1)
        .Field("speedLevel2", &G::speedLevel2)
        .Field("capacityLevel2", &G::capacityLevel2)
        .Field("incomeLevel2", &G::incomeLevel2)
        .Field("maxReachedLvl", &G::maxReachedLvl)
        .Field("countofStars", &G::countofStars)
        .Field("isTutorialpasses", &G::isTutorialpasses)
        .Field("isClawBuyed", &G::isClawBuyed)
        .Field("clawRemaininPrice", &G::clawRemaininPrice)
        .Field("Money", &G::Money)
        .Field("Target", &G::Target)
        .Field("NextLevelText", &G::NextLevelText)
        .Field("GetTrash", &G::GetTrash)
        .Field("UpdateSound", &G::UpdateSound)
        .Field("CompleteLevelSound", &G::CompleteLevelSound)
        .Field("MoneySound", &G::MoneySound)
        .Field("ChestSound", &G::ChestSound)
        .Field("Sound", &G::Sound)
        .Field("Habtic", &G::Habtic)
        .Action("UpdateData", &G::UpdateData)
        .Action("AddMoney", &G::AddMoney)
        .Action("MinusMoney", &G::MinusMoney)
        .Action("ChangeTruckId", &G::ChangeTruckId)
        .Action("PayForClaw", &G::PayForClaw)
        .Action("BuyingClaw", &G::BuyingClaw)
        .Action("MoneyAnimation", &G::MoneyAnimation)
        .Action("SetSound", &G::SetSound)
        .Action("SetHabtic", &G::SetHabtic)
        .Action("DisableStars", &G::DisableStars)
        .Action("SetStars", &G::SetStars)
        .Action("PlayTakeSound", &G::PlayTakeSound)
        .Action("PlayUpdateSound", &G::PlayUpdateSound)
        .Action("PlayMoneySound", &G::PlayMoneySound)
        .Action("PlayChestSound", &G::PlayChestSound)
        .Action("PlayCompleSound", &G::PlayCompleSound)
        .Action("RecalculateProgress", &G::RecalculateProgress)
        .Action("UpdateLevel", &G::UpdateLevel)
        .Action("NextLevel", &G::NextLevel)
        .Action("LoadLevel", &G::LoadLevel);
    // StarsController compares desiredProggres with currentProgress times 100, so a scene gives 65
    // for 65 percent, not 0.65. Without a child its Update returns at once.
    Define<StarsController>("StarsController")
        .Field("desiredProggres", &StarsController::desiredProggres)
        .Field("child", &StarsController::child);
    Define<NextLevelController>("NextLevelController")
        .Field("NextLevelContainer", &NextLevelController::NextLevelContainer);
}

}  // namespace scoop
