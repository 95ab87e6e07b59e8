#include "upgrades/UpdateSystem.h"

#include <cmath>
#include <cstdint>

#include "state/GameController.h"

namespace scoop {

void UpdateSystem::SetTruck() {}
void UpdateSystem::ResetTruck() {}
void UpdateSystem::UpdateSpeed() {}
void UpdateSystem::UpdateCapacity() {}
void UpdateSystem::UpdateIncome() {}
void UpdateSystem::TryFreeUpdateSpeed() {}
void UpdateSystem::TryFreeUpdateCapacity() {}
void UpdateSystem::TryFreeUpdateIncome() {}
void UpdateSystem::FreeUpdateSpeed() {}
void UpdateSystem::FreeUpdateCapacity() {}
void UpdateSystem::FreeUpdateIncome() {}
void UpdateSystem::UpdateAll() {}
void UpdateSystem::UpdateData() {}

int UpdateSystem::PartIndex(int level, int modelCount) {
    // Every model covers four levels; past the last one the last stays shown. Widened so that
    // huge levels cannot overflow the comparison.
    if (static_cast<int64_t>(level) >= 4 * (static_cast<int64_t>(modelCount) - 1)) return modelCount - 1;
    return level / 4;
}

namespace {
// Prices are 32-bit and wrap on overflow rather than being undefined.
int Price(int factor, int base, int level) {
    const int64_t l = level;
    return static_cast<int32_t>(static_cast<uint32_t>(factor * l * l + base));
}
}  // namespace

int UpdateSystem::SpeedPrice(int level) { return Price(15, 10, level); }
int UpdateSystem::CapacityPrice(int level) { return Price(20, 15, level); }
int UpdateSystem::IncomePrice(int level) { return Price(25, 20, level); }

Node* UpdateSystem::ActiveContainerModel() const {
    if (!GameController::instance) return nullptr;
    const int truck = GameController::instance->CurrentTruckID;
    if (truck < 0 || truck >= static_cast<int>(TruckIdContainers.size())) return nullptr;
    const auto& models = TruckIdContainers[static_cast<size_t>(truck)].containersArray;
    if (models.empty()) return nullptr;
    const int index = PartIndex(capacityLevel, static_cast<int>(models.size()));
    if (index < 0) return nullptr;
    return models[static_cast<size_t>(index)].Get();
}

int UpdateSystem::IncomeValue() const {
    // Single precision throughout; an exact half goes to the even neighbour.
    // The levels come from the save file: level + 1 is taken wide, and a sum past the int
    // range (possible only for absurd levels) is held at its end instead of being undefined.
    const float sum = static_cast<float>(static_cast<int64_t>(capacityLevel) + 1) * 0.4f +
                      static_cast<float>(static_cast<int64_t>(incomeLevel) + 1) * 0.7f;
    const float rounded = std::nearbyint(sum);
    if (rounded >= 2147483648.0f) return INT32_MAX;
    if (rounded < -2147483648.0f) return INT32_MIN;
    return static_cast<int>(rounded);
}

}  // namespace scoop
