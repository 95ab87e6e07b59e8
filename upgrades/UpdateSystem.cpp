#include "upgrades/UpdateSystem.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "collection/TrashHolder.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/Animator.h"
#include "engine/ui/UiElements.h"
#include "sdk/PublisherSdk.h"
#include "state/GameController.h"
#include "state/RecordLimits.h"
#include "state/SaveSystem.h"
#include "upgrades/UiController.h"

namespace scoop {

namespace {

// Levels stop where no money can buy the next one (plus the bundle's reach), so that the save
// never holds a level that loading would take for damage.
int RaiseLevel(int level, int by, int cap) {
    const int64_t raised = static_cast<int64_t>(level) + by;
    if (level >= cap) return level;
    return raised > cap ? cap : static_cast<int>(raised);
}

// Shows the model at the level's part index; an empty list or a dead reference shows nothing.
void ShowModel(const std::vector<Ref<Node>>& models, int level) {
    if (models.empty()) return;
    int index = UpdateSystem::PartIndex(level, static_cast<int>(models.size()));
    if (index < 0) index = 0;  // a negative level shows the first model
    if (Node* model = models[static_cast<size_t>(index)].Get()) model->SetActive(true);
}

void HideAll(const std::vector<Ref<Node>>& models) {
    for (const Ref<Node>& model : models) {
        if (model) model->SetActive(false);
    }
}

UiController* Hud() {
    GameController* gc = GameController::instance.Get();
    return gc ? gc->_UIController.Get() : nullptr;
}

}  // namespace

void UpdateSystem::SetTruck() {
    ResetTruck();
    gameData = SaveSystem::Load();
    GameController* gc = GameController::instance.Get();
    if (!gc) return;
    const int truck = gc->CurrentTruckID;
    if (truck == 0) {
        speedLevel = gameData.speedLevel1;
        capacityLevel = gameData.capacityLevel1;
        incomeLevel = gameData.incomeLevel1;
    } else if (truck == 1) {
        speedLevel = gameData.speedLevel2;
        capacityLevel = gameData.capacityLevel2;
        incomeLevel = gameData.incomeLevel2;
    }
    if (const auto* wheels = ModelsOf(Kind::Speed, truck)) ShowModel(*wheels, speedLevel);
    if (const auto* cabins = ModelsOf(Kind::Income, truck)) ShowModel(*cabins, incomeLevel);
    if (const auto* containers = ModelsOf(Kind::Capacity, truck)) ShowModel(*containers, capacityLevel);
    if (Node* container = ActiveContainerModel()) {
        if (auto* holder = container->GetComponent<TrashHolder>()) {
            holder->RecalculateSpace();
            holder->CheckSpace(1);
        }
    }
    if (UiController* hud = Hud()) hud->UpdateUpgradePanel();
}

void UpdateSystem::ResetTruck() {
    for (const WheelsArray& truck : TruckIdWheels) HideAll(truck.wheelsArray);
    for (const CabinsArray& truck : TruckIdCabins) HideAll(truck.cabinsArray);
    for (const ContainersArray& truck : TruckIdContainers) HideAll(truck.containersArray);
}

void UpdateSystem::UpdateSpeed() { PaidLevelUp(Kind::Speed); }
void UpdateSystem::UpdateCapacity() { PaidLevelUp(Kind::Capacity); }
void UpdateSystem::UpdateIncome() { PaidLevelUp(Kind::Income); }

void UpdateSystem::TryFreeUpdateSpeed() { TryFreeLevelUp(Kind::Speed); }
void UpdateSystem::TryFreeUpdateCapacity() { TryFreeLevelUp(Kind::Capacity); }
void UpdateSystem::TryFreeUpdateIncome() { TryFreeLevelUp(Kind::Income); }

void UpdateSystem::FreeUpdateSpeed() { FreeLevelUp(Kind::Speed); }
void UpdateSystem::FreeUpdateCapacity() { FreeLevelUp(Kind::Capacity); }
void UpdateSystem::FreeUpdateIncome() { FreeLevelUp(Kind::Income); }

void UpdateSystem::UpdateAll() {
    // Four levels of each kind for the price of one; each kind sees the money the ones
    // before it left. The whole bundle reaches the file as one write.
    SaveSystem::Batch bundle;
    for (Kind kind : {Kind::Speed, Kind::Capacity, Kind::Income}) {
        GameController* gc = GameController::instance.Get();
        if (!gc) return;
        const int64_t price = PriceOf(kind, LevelOf(kind));
        if (gc->money >= price && !BarIsAnimating(kind)) {
            Bounce(kind);
            // Affordable, so the price fits in an int32.
            gc->MinusMoney(static_cast<int>(price));
            int& level = LevelOf(kind);
            level = RaiseLevel(level, 4, LevelCap(kind));
            UpdateData();
            SetTruck();
            if (LevelOf(kind) % 4 == 0) {
                if (UiController* hud = Hud()) hud->UpdateProgressBar(BarCode(kind));
            }
        }
        if (UiController* hud = Hud()) hud->UpdateUpgradePanel();
    }
}

void UpdateSystem::UpdateData() {
    GameController* gc = GameController::instance.Get();
    if (!gc) return;
    // The truck of the last SetTruck, not the controller's: a truck change files the
    // outgoing truck's levels under the outgoing truck.
    const int truck = gameData.CurrentTruckID;
    if (truck == 0) {
        gc->speedLevel1 = speedLevel;
        gc->capacityLevel1 = capacityLevel;
        gc->incomeLevel1 = incomeLevel;
    } else if (truck == 1) {
        gc->speedLevel2 = speedLevel;
        gc->capacityLevel2 = capacityLevel;
        gc->incomeLevel2 = incomeLevel;
    }
    gc->UpdateData();
}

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

int64_t WidePrice(int64_t factor, int64_t base, int level) {
    // level * level fits: |level| <= 2^31.
    const int64_t square = static_cast<int64_t>(level) * level;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    if (square > (kMax - base) / factor) return kMax;
    return factor * square + base;
}
}  // namespace

int UpdateSystem::SpeedPrice(int level) { return Price(15, 10, level); }
int UpdateSystem::CapacityPrice(int level) { return Price(20, 15, level); }
int UpdateSystem::IncomePrice(int level) { return Price(25, 20, level); }

int64_t UpdateSystem::SpeedPriceWide(int level) { return WidePrice(15, 10, level); }
int64_t UpdateSystem::CapacityPriceWide(int level) { return WidePrice(20, 15, level); }
int64_t UpdateSystem::IncomePriceWide(int level) { return WidePrice(25, 20, level); }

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

int& UpdateSystem::LevelOf(Kind kind) {
    switch (kind) {
        case Kind::Speed: return speedLevel;
        case Kind::Capacity: return capacityLevel;
        case Kind::Income: break;
    }
    return incomeLevel;
}

int64_t UpdateSystem::PriceOf(Kind kind, int level) {
    switch (kind) {
        case Kind::Speed: return SpeedPriceWide(level);
        case Kind::Capacity: return CapacityPriceWide(level);
        case Kind::Income: break;
    }
    return IncomePriceWide(level);
}

int UpdateSystem::LevelCap(Kind kind) {
    switch (kind) {
        case Kind::Speed: return RecordLimits::MaxSpeedLevel;
        case Kind::Capacity: return RecordLimits::MaxCapacityLevel;
        case Kind::Income: break;
    }
    return RecordLimits::MaxIncomeLevel;
}

int UpdateSystem::BarCode(Kind kind) {
    switch (kind) {
        case Kind::Speed: return 3;
        case Kind::Capacity: return 1;
        case Kind::Income: break;
    }
    return 2;
}

const std::vector<Ref<Node>>* UpdateSystem::ModelsOf(Kind kind, int truck) const {
    if (truck < 0) return nullptr;
    const auto t = static_cast<size_t>(truck);
    switch (kind) {
        case Kind::Speed: return t < TruckIdWheels.size() ? &TruckIdWheels[t].wheelsArray : nullptr;
        case Kind::Capacity: return t < TruckIdContainers.size() ? &TruckIdContainers[t].containersArray : nullptr;
        case Kind::Income: break;
    }
    return t < TruckIdCabins.size() ? &TruckIdCabins[t].cabinsArray : nullptr;
}

bool UpdateSystem::BarIsAnimating(Kind kind) {
    UiController* hud = Hud();
    if (!hud) return false;
    UiImage* bar = nullptr;
    switch (kind) {
        case Kind::Speed: bar = hud->speedLevel.Get(); break;
        case Kind::Capacity: bar = hud->capacityLevel.Get(); break;
        case Kind::Income: bar = hud->incomeLevel.Get(); break;
    }
    if (!bar) return false;
    const auto* player = bar->GetComponent<AnimationPlayer>();
    return player && player->IsPlaying();
}

void UpdateSystem::Bounce(Kind kind) {
    // The models of a list share one parent, whose animator bounces whichever is shown.
    GameController* gc = GameController::instance.Get();
    if (!gc) return;
    const auto* models = ModelsOf(kind, gc->CurrentTruckID);
    if (!models || models->empty()) return;
    Node* first = models->front().Get();
    Node* parent = first ? first->Parent() : nullptr;
    if (!parent) return;
    if (auto* animator = parent->GetComponent<Animator>()) animator->Play("Bounce");
}

void UpdateSystem::FreeCheck(Kind kind) {
    UiController* hud = Hud();
    if (!hud) return;
    switch (kind) {
        case Kind::Speed: hud->CheckFreeSpeed(); return;
        case Kind::Capacity: hud->CheckFreeCapacity(); return;
        case Kind::Income: hud->CheckFreeIncome(); return;
    }
}

void UpdateSystem::PaidLevelUp(Kind kind) {
    GameController* gc = GameController::instance.Get();
    if (!gc) return;
    const int64_t price = PriceOf(kind, LevelOf(kind));
    // Money equal to the price is enough.
    if (gc->money >= price && !BarIsAnimating(kind)) {
        // The money and the level reach the file together.
        SaveSystem::Batch purchase;
        gc->PlayUpdateSound();
        Bounce(kind);
        // Affordable, so the price fits in an int32.
        gc->MinusMoney(static_cast<int>(price));
        int& level = LevelOf(kind);
        level = RaiseLevel(level, 1, LevelCap(kind));
        UpdateData();
        SetTruck();
        FreeCheck(kind);
        // A multiple of 4: a new part model has just appeared.
        if (LevelOf(kind) % 4 == 0) {
            if (UiController* hud = Hud()) hud->UpdateProgressBar(BarCode(kind));
        }
    }
    if (UiController* hud = Hud()) hud->UpdateUpgradePanel();
}

void UpdateSystem::TryFreeLevelUp(Kind kind) {
    // The video may end after this scene is gone; the action then finds the Ref empty.
    Ref<UpdateSystem> self(this);
    PublisherSdk::Instance().ShowRewardedVideo([self, kind](bool success) {
        if (!success) return;
        if (UpdateSystem* system = self.Get()) system->FreeLevelUp(kind);
    });
}

void UpdateSystem::FreeLevelUp(Kind kind) {
    // A bar still animating drops the granted level.
    if (BarIsAnimating(kind)) return;
    if (!GameController::instance) return;
    Bounce(kind);
    int& level = LevelOf(kind);
    level = RaiseLevel(level, 1, LevelCap(kind));
    UpdateData();
    SetTruck();
    FreeCheck(kind);
    if (LevelOf(kind) % 4 == 0) {
        if (UiController* hud = Hud()) hud->UpdateProgressBar(BarCode(kind));
    }
}

}  // namespace scoop
