/*
 * Teaches the scene format how to store the three part-list structs, then registers the upgrade
 * components under string names with their fields and actions. A shared codec does the work for
 * the part lists: each specialisation passes it a list member and a JSON key, and it hands the
 * references on to the vector codec. The specialisations stand above the registration function
 * because C++ requires them to be declared before anything instantiates them. They are visible
 * only in this source file, so fields holding these structs are registered here.
 */
#include "upgrades/UpgradesComponents.h"

#include <string>
#include <vector>

#include "driving/CameraFollow.h"
#include "engine/scene/Fields.h"
#include "engine/ui/UiElements.h"
#include "state/GameDataField.h"
#include "upgrades/BonusMoneyController.h"
#include "upgrades/BuyingClawZone.h"
#include "upgrades/CabinsArray.h"
#include "upgrades/ClawPayHandler.h"
#include "upgrades/ClawPriceText.h"
#include "upgrades/ContainersArray.h"
#include "upgrades/SecondSpecialMoneyController.h"
#include "upgrades/SetTruckForLevel.h"
#include "upgrades/SpecialMoneyController.h"
#include "upgrades/TruckIDChanger.h"
#include "upgrades/UiController.h"
#include "upgrades/UpdateSpotContainer.h"
#include "upgrades/UpdateSystem.h"
#include "upgrades/WheelsArray.h"

namespace scoop {

namespace {

// A list of part models in a scene file: {"<key>": [ref, ...]}.
template <class R, std::vector<Ref<Node>> R::*List>
struct PartListCodec {
    // The list is picked by the member pointer List, but the key arrives as an argument because a
    // string literal cannot be a template argument.
    static std::string Read(const Json& j, R& v, LoadContext& ctx, const char* key) {
        // The shape is strict: {"wheelsArray": []} passes, while {"wheelsArray": [], "x": 1} has
        // size 2 and is refused. An array or number fails is_object first, and v stays untouched
        // in all these cases.
        if (!j.is_object() || j.size() != 1 || !j.contains(key))
            return detail::Expect((std::string("{\"") + key + "\": [refs]}").c_str(), j);
        // The key is known to exist here, so the lookup cannot miss. Errors inside the list come
        // back from the vector codec unchanged.
        return FieldCodec<std::vector<Ref<Node>>>::Read(j[key], v.*List, ctx);
    }
    static Json Write(const R& v, const char* key) {
        // The doubled braces build an object with one member, the only shape Read accepts.
        return Json{{key, FieldCodec<std::vector<Ref<Node>>>::Write(v.*List)}};
    }
    // The list is the struct's only content, so remapping it covers the whole value.
    static void Remap(R& v, const CloneMap& map) { FieldCodec<std::vector<Ref<Node>>>::Remap(v.*List, map); }
};

}  // namespace

template <>
struct FieldCodec<WheelsArray> {
    using C = PartListCodec<WheelsArray, &WheelsArray::wheelsArray>;
    static std::string Read(const Json& j, WheelsArray& v, LoadContext& ctx) { return C::Read(j, v, ctx, "wheelsArray"); }
    // The key must match the one in Read, or written data could not be loaded again.
    static Json Write(const WheelsArray& v) { return C::Write(v, "wheelsArray"); }
    static void Remap(WheelsArray& v, const CloneMap& map) { C::Remap(v, map); }
};

template <>
struct FieldCodec<CabinsArray> {
    using C = PartListCodec<CabinsArray, &CabinsArray::cabinsArray>;
    static std::string Read(const Json& j, CabinsArray& v, LoadContext& ctx) { return C::Read(j, v, ctx, "cabinsArray"); }
    static Json Write(const CabinsArray& v) { return C::Write(v, "cabinsArray"); }
    static void Remap(CabinsArray& v, const CloneMap& map) { C::Remap(v, map); }
};

template <>
struct FieldCodec<ContainersArray> {
    using C = PartListCodec<ContainersArray, &ContainersArray::containersArray>;
    static std::string Read(const Json& j, ContainersArray& v, LoadContext& ctx) {
        return C::Read(j, v, ctx, "containersArray");
    }
    // An empty list is still written under its key, since Read refuses an object without it.
    static Json Write(const ContainersArray& v) { return C::Write(v, "containersArray"); }
    static void Remap(ContainersArray& v, const CloneMap& map) { C::Remap(v, map); }
};

// Nothing here registers itself; the names below exist only once this has run. The compiler does
// not check the strings against the members, so renaming a member leaves its string, and the data
// using it, as they were.
void RegisterUpgradesComponents() {
    using U = UpdateSystem;
    // List position is the truck id, so reordering the entries changes which truck gets which
    // parts. Level values set through these fields last until SetTruck finds a controller with
    // truck 0 or 1 and replaces them from the save.
    Define<U>("UpdateSystem")
        .Field("TruckIdWheels", &U::TruckIdWheels)
        .Field("TruckIdCabins", &U::TruckIdCabins)
        .Field("TruckIdContainers", &U::TruckIdContainers)
        .Field("speedLevel", &U::speedLevel)
        .Field("capacityLevel", &U::capacityLevel)
        .Field("incomeLevel", &U::incomeLevel)
        .Field("gameData", &U::gameData)
        .Action("SetTruck", &U::SetTruck)
        .Action("ResetTruck", &U::ResetTruck)
        .Action("UpdateSpeed", &U::UpdateSpeed)
        .Action("UpdateCapacity", &U::UpdateCapacity)
        .Action("UpdateIncome", &U::UpdateIncome)
        .Action("TryFreeUpdateSpeed", &U::TryFreeUpdateSpeed)
        .Action("TryFreeUpdateCapacity", &U::TryFreeUpdateCapacity)
        .Action("TryFreeUpdateIncome", &U::TryFreeUpdateIncome)
        .Action("FreeUpdateSpeed", &U::FreeUpdateSpeed)
        .Action("FreeUpdateCapacity", &U::FreeUpdateCapacity)
        .Action("FreeUpdateIncome", &U::FreeUpdateIncome)
        .Action("UpdateAll", &U::UpdateAll)
        .Action("UpdateData", &U::UpdateData);
    using Ui = UiController;
    // Here speedLevel, capacityLevel and incomeLevel refer to the bar images, not to numbers as in
    // UpdateSystem. UpdateProgressBar takes a bar code: UpdateSystem passes 1 for capacity, 2 for
    // income and 3 for speed.
    Define<Ui>("UiController")
        .Field("money", &Ui::money)
        .Field("progressBar", &Ui::progressBar)
        .Field("level", &Ui::level)
        .Field("MoneyContainer", &Ui::MoneyContainer)
        .Field("capacityCost", &Ui::capacityCost)
        .Field("incomeCost", &Ui::incomeCost)
        .Field("speedCost", &Ui::speedCost)
        .Field("capacityLevel", &Ui::capacityLevel)
        .Field("incomeLevel", &Ui::incomeLevel)
        .Field("speedLevel", &Ui::speedLevel)
        .Field("capacityLevelText", &Ui::capacityLevelText)
        .Field("incomeLevelText", &Ui::incomeLevelText)
        .Field("speedLevelText", &Ui::speedLevelText)
        .Field("FullTextCanva", &Ui::FullTextCanva)
        .Action("UpdateUI", &Ui::UpdateUI)
        .Action("UpdateProggres", &Ui::UpdateProggres)
        .Action("ActivateFullTextCanva", &Ui::ActivateFullTextCanva)
        .Action("UseMoneyAnim", &Ui::UseMoneyAnim)
        .Action("CheckFreeCapacity", &Ui::CheckFreeCapacity)
        .Action("CheckFreeSpeed", &Ui::CheckFreeSpeed)
        .Action("CheckFreeIncome", &Ui::CheckFreeIncome)
        .Action("UpdateProgressBar", &Ui::UpdateProgressBar)
        .Action("UpdateUpgradePanel", &Ui::UpdateUpgradePanel);
    Define<UpdateSpotContainer>("UpdateSpotContainer")
        .Field("updatePanel", &UpdateSpotContainer::updatePanel)
        .Field("camera", &UpdateSpotContainer::camera)
        .Action("EnableUI", &UpdateSpotContainer::EnableUI)
        .Action("DisableUI", &UpdateSpotContainer::DisableUI);
    using Z = TruckIDChanger;
    // The level names repeat those of UpdateSystem but bind this class's own members.
    Define<Z>("TruckIDChanger")
        .Field("_id", &Z::_id)
        .Field("wheels", &Z::wheels)
        .Field("cabin", &Z::cabin)
        .Field("container", &Z::container)
        .Field("gameData", &Z::gameData)
        .Field("speedLevel", &Z::speedLevel)
        .Field("capacityLevel", &Z::capacityLevel)
        .Field("incomeLevel", &Z::incomeLevel)
        .Field("isClawBuyed", &Z::isClawBuyed)
        .Action("ChangeParts", &Z::ChangeParts)
        .Action("Reset", &Z::Reset)
        .Action("ClawBuyCheker", &Z::ClawBuyCheker);
    Define<SetTruckForLevel>("SetTruckForLevel").Field("_truckID", &SetTruckForLevel::_truckID);
    // The running payment routine is private: entering and leaving the zone manage it.
    Define<BuyingClawZone>("BuyingClawZone")
        .Field("truckChenger", &BuyingClawZone::truckChenger)
        .Field("isClawBuyed", &BuyingClawZone::isClawBuyed)
        .Action("ClawBuyCheker", &BuyingClawZone::ClawBuyCheker);
    // Registered by name alone, with no field or action to set or call from data.
    Define<ClawPriceText>("ClawPriceText");
    Define<ClawPayHandler>("ClawPayHandler");
    Define<BonusMoneyController>("BonusMoneyController")
        .Field("_countOfMoney", &BonusMoneyController::_countOfMoney)
        .Field("_target", &BonusMoneyController::_target)
        .Field("_imTaked", &BonusMoneyController::_imTaked);
    Define<SpecialMoneyController>("SpecialMoneyController").Field("_target", &SpecialMoneyController::_target);
    Define<SecondSpecialMoneyController>("SecondSpecialMoneyController")
        .Field("_target", &SecondSpecialMoneyController::_target);
}

}  // namespace scoop
