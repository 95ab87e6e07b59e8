#include "bot/ClawPlay.h"

#include <cmath>

#include "engine/scene/Node.h"
#include "state/GameController.h"
#include "upgrades/BuyingClawZone.h"

namespace scoop {
namespace {

// Money worth a trip to the purchase zone before the whole price is saved.
constexpr int kWorthATrip = 150;
// Standing in the zone this long without an instalment: the visit has paid what it can.
constexpr int kStalledFrames = 45;
constexpr int kLeaveFrames = 70;
constexpr float kLeaveDistance = 9.0f;

Node* OnOffer(const GameController& gc) {
    BuyingClawZone* zone = BuyingClawZone::instance.Get();
    if (!zone || gc.isClawBuyed || gc.clawRemaininPrice <= 0) return nullptr;
    Node* n = zone->GetNode();
    return n->ActiveInHierarchy() && n->GetScene() == gc.GetNode()->GetScene() ? n : nullptr;
}

Node* ClawBay(const GameController& gc) {
    BuyingClawZone* zone = BuyingClawZone::instance.Get();
    Node* bay = zone ? zone->truckChenger.Get() : nullptr;
    return bay && bay->ActiveInHierarchy() && bay->GetScene() == gc.GetNode()->GetScene() ? bay : nullptr;
}

float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

bool ClawPlay::SavingUp(const GameController& gc) const {
    // Bought but not yet driven: the claw truck's own upgrades come first.
    return OnOffer(gc) != nullptr || WantsEmptyContainer(gc);
}

bool ClawPlay::WantsEmptyContainer(const GameController& gc) const {
    return gc.isClawBuyed && gc.CurrentTruckID == 0 && ClawBay(gc);
}

std::optional<ClawPlay::Errand> ClawPlay::Next(const GameController& gc, Vec3 truck, int carried, int64_t frame) {
    if (Node* zone = OnOffer(gc)) {
        const Vec3 at = zone->Position();
        if (gc.clawRemaininPrice != lastRemaining) {
            lastRemaining = gc.clawRemaininPrice;
            lastPaidFrame = frame;
        }
        if (frame < leaveUntil) return Errand{at + Vec3(0.0f, 0.0f, -kLeaveDistance), 1.5f};
        const bool worth = gc.money >= gc.clawRemaininPrice || gc.money >= kWorthATrip;
        const bool inside = Flat(truck, at) < 2.0f;
        if (!worth && !inside) return std::nullopt;
        if (inside && gc.money >= 1 && frame - lastPaidFrame > kStalledFrames) {
            if (gc.money < 2 && gc.money < gc.clawRemaininPrice) return std::nullopt;  // nothing left to pay with
            leaveUntil = frame + kLeaveFrames;
            lastPaidFrame = frame + kLeaveFrames;
            return Errand{at + Vec3(0.0f, 0.0f, -kLeaveDistance), 1.5f};
        }
        if (inside && gc.money < 2 && gc.money < gc.clawRemaininPrice) return std::nullopt;
        return Errand{at, 0.8f};
    }
    // Bought: take the claw truck out of its bay, with nothing in the shovel truck's container.
    if (gc.isClawBuyed && gc.CurrentTruckID == 0 && carried == 0) {
        if (Node* bay = ClawBay(gc)) return Errand{bay->Position(), 0.5f};
    }
    return std::nullopt;
}

}  // namespace scoop
