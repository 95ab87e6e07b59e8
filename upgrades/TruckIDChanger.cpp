#include "upgrades/TruckIDChanger.h"

namespace scoop {

void TruckIDChanger::Start() {}
void TruckIDChanger::OnTriggerEnter(Collider&) {}
void TruckIDChanger::ChangeParts() {}
void TruckIDChanger::Reset() {}
void TruckIDChanger::ClawBuyCheker() {}

}  // namespace scoop
