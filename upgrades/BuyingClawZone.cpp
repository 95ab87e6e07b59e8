#include "upgrades/BuyingClawZone.h"

namespace scoop {

void BuyingClawZone::Awake() {}
void BuyingClawZone::Start() {}
void BuyingClawZone::OnTriggerEnter(Collider&) {}
void BuyingClawZone::OnTriggerExit(Collider&) {}
void BuyingClawZone::ClawBuyCheker() {}
Routine BuyingClawZone::PayMoney(int) { co_return; }

}  // namespace scoop
