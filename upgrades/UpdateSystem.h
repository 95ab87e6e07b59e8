#pragma once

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
    // The active truck's container model chosen by its capacity level; nullptr when the
    // truck has no container list.
    Node* ActiveContainerModel() const;
    // Money credited per money note at the current capacity and income levels.
    int IncomeValue() const;
};

}  // namespace scoop
