#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "state/GameData.h"
#include "upgrades/CabinsArray.h"
#include "upgrades/ContainersArray.h"
#include "upgrades/WheelsArray.h"

namespace scoop {

// The upgrade levels of the truck being driven: sells speed, capacity and income levels for
// money or a rewarded video, shows the part models that match them and files them with the
// game controller. One per level scene.
class UpdateSystem : public Behaviour {
public:
    // Per truck id, set per scene.
    std::vector<WheelsArray> TruckIdWheels;
    std::vector<CabinsArray> TruckIdCabins;
    std::vector<ContainersArray> TruckIdContainers;
    // Working copy of the active truck's levels; 0 until the first SetTruck.
    int speedLevel = 0;
    int capacityLevel = 0;
    int incomeLevel = 0;
    // The record read by the last SetTruck; only its CurrentTruckID is consulted.
    GameData gameData;

    void SetTruck();
    void ResetTruck();
    void UpdateSpeed();
    void UpdateCapacity();
    void UpdateIncome();
    void TryFreeUpdateSpeed();
    void TryFreeUpdateCapacity();
    void TryFreeUpdateIncome();
    void FreeUpdateSpeed();
    void FreeUpdateCapacity();
    void FreeUpdateIncome();
    void UpdateAll();
    void UpdateData();

    // Shared rules of the upgrade levels, used by the HUD, the collectors, the recycler and
    // the money pick-ups as well.
    // Index of the part model shown at `level` in a list of `modelCount` models.
    static int PartIndex(int level, int modelCount);
    // Price of the next level, from the level before the purchase (wraps like 32-bit ints).
    static int SpeedPrice(int level);
    static int CapacityPrice(int level);
    static int IncomePrice(int level);
    // The same prices without wrapping, for comparing with money and for display: a price no
    // int32 can hold stays above every balance. Saturates at the int64 maximum.
    static int64_t SpeedPriceWide(int level);
    static int64_t CapacityPriceWide(int level);
    static int64_t IncomePriceWide(int level);
    // The active truck's container model chosen by its capacity level; nullptr when the
    // truck has no container list.
    Node* ActiveContainerModel() const;
    // Money credited per money note at the current capacity and income levels.
    int IncomeValue() const;

private:
    enum class Kind { Speed, Capacity, Income };

    int& LevelOf(Kind kind);
    static int64_t PriceOf(Kind kind, int level);
    static int BarCode(Kind kind);
    // The highest level of the kind that play can reach.
    static int LevelCap(Kind kind);
    // The kind's part models of one truck; nullptr when the truck has no list.
    const std::vector<Ref<Node>>* ModelsOf(Kind kind, int truck) const;
    // Whether the kind's level bar in the HUD is playing a clip (the purchase guard).
    static bool BarIsAnimating(Kind kind);
    void Bounce(Kind kind);
    static void FreeCheck(Kind kind);
    void PaidLevelUp(Kind kind);
    void TryFreeLevelUp(Kind kind);
    void FreeLevelUp(Kind kind);
};

}  // namespace scoop
