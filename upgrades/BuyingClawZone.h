#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"

namespace scoop {

// The claw truck's purchase zone: while the truck stands in it, pays the claw truck's price
// off in instalments; once paid, gives way to the claw truck's switch zone.
class BuyingClawZone : public Behaviour {
public:
    Ref<Node> truckChenger;  // set per scene: the claw truck's switch zone
    bool isClawBuyed = false;
    // Registered when the zone wakes.
    static inline Ref<BuyingClawZone> instance;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void ClawBuyCheker();
    // The payment routine: `counter` instalments.
    Routine PayMoney(int counter);

private:
    // The payment routine started last, stopped when a collider leaves.
    RoutineHandle payment;
};

}  // namespace scoop
