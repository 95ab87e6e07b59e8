#include "upgrades/UpdateSpotContainer.h"

namespace scoop {

void UpdateSpotContainer::Start() {}
void UpdateSpotContainer::OnTriggerEnter(Collider&) {}
void UpdateSpotContainer::OnTriggerExit(Collider&) {}
void UpdateSpotContainer::EnableUI() {}
void UpdateSpotContainer::DisableUI() {}

}  // namespace scoop
