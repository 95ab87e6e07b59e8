#include "upgrades/BuyingClawZone.h"

#include "engine/physics/Collider.h"
#include "state/GameController.h"

namespace scoop {

namespace {

// The next instalment for the money and the price left now: 2 while both allow it, else 1;
// never more than is left to pay, and 0 when nothing can be paid.
int NextInstalment(int money, int remaining) {
    if (remaining <= 0 || money <= 0) return 0;
    if (money >= 3 && remaining > 1) return 2;
    return 1;
}

}  // namespace

void BuyingClawZone::Awake() { instance = this; }

void BuyingClawZone::Start() {
    GameController* gc = GameController::instance.Get();
    if (gc && gc->maxReachedLvl > 1) {
        ClawBuyCheker();
    } else if (Node* zone = GetNode()->Parent()) {
        // Not on offer before the third level is reached.
        zone->SetActive(false);
    }
}

void BuyingClawZone::OnTriggerEnter(Collider& other) {
    if (!other.GetNode()->CompareTag("Player")) return;
    GameController* gc = GameController::instance.Get();
    if (!gc) return;
    const int remaining = gc->clawRemaininPrice;
    if (remaining > 0) {
        // A routine pays nothing before its first wait, so money and price stay as they are
        // through these three tests and exactly one of them applies.
        if (gc->money >= 1 && gc->money > remaining) {
            payment = StartRoutine(PayMoney(remaining > 1 ? remaining / 2 : 1));
        }
        if (gc->money < gc->clawRemaininPrice) {
            payment = StartRoutine(PayMoney(gc->money / 2));
        }
        if (gc->money != gc->clawRemaininPrice) return;
        gc->PayForClaw(gc->money);
        gc->MoneyAnimation();
    }
    ClawBuyCheker();
}

void BuyingClawZone::OnTriggerExit(Collider&) {
    // Any collider leaving stops the payment, as the zone has always done.
    StopRoutine(payment);
}

void BuyingClawZone::ClawBuyCheker() {
    GameController* gc = GameController::instance.Get();
    if (!gc) return;
    isClawBuyed = gc->isClawBuyed;
    Node* zone = GetNode()->Parent();
    if (truckChenger) truckChenger->SetActive(isClawBuyed);
    if (zone) zone->SetActive(!isClawBuyed);
}

Routine BuyingClawZone::PayMoney(int counter) {
    int untilAnimation = 5;
    while (counter != 0) {
        GameController* gc = GameController::instance.Get();
        if (!gc) co_return;
        const int instalment = NextInstalment(gc->money, gc->clawRemaininPrice);
        // Nothing to pay with (or nothing left to pay): end rather than spin.
        if (instalment == 0) co_return;
        co_await WaitSeconds{0.005f};
        // The controller may have gone with its scene during the wait.
        gc = GameController::instance.Get();
        if (!gc) co_return;
        gc->PayForClaw(instalment);
        if (--untilAnimation == 0) {
            untilAnimation = 5;
            gc->MoneyAnimation();
        }
        --counter;
        if (gc->clawRemaininPrice == 0) {
            // Hides this zone, which stops the routine with it.
            ClawBuyCheker();
            if (!GetNode()->ActiveInHierarchy()) co_return;
        }
    }
}

}  // namespace scoop
