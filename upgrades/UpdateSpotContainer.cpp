/*
 * Opens and closes the upgrade panel as colliders tagged Player enter and leave. On entry the
 * panel's contents are refreshed before EnableUI makes it visible, so it does not appear with old
 * prices. The panel and the camera's move flag change together, and each is skipped if its
 * reference is missing.
 */
#include "upgrades/UpdateSpotContainer.h"

#include "driving/CameraFollow.h"
#include "engine/physics/Collider.h"
#include "sdk/PublisherSdk.h"
#include "state/GameController.h"
#include "upgrades/UiController.h"

namespace scoop {

void UpdateSpotContainer::Start() {
    if (updatePanel) updatePanel->SetActive(false);
}

void UpdateSpotContainer::OnTriggerEnter(Collider& other) {
    if (!other.GetNode()->CompareTag("Player")) return;
    GameController* gc = GameController::instance.Get();
    if (gc) {
        if (UiController* hud = gc->_UIController.Get()) hud->UpdateUpgradePanel();
        // No adverts on the first level.
        if (gc->maxReachedLvl >= 1) PublisherSdk::Instance().ShowInterstitial({}, -1, false);
    }
    // Placed outside the controller test, so the panel opens even without a controller.
    EnableUI();
}

void UpdateSpotContainer::OnTriggerExit(Collider& other) {
    if (other.GetNode()->CompareTag("Player")) DisableUI();
}

void UpdateSpotContainer::EnableUI() {
    if (camera) camera->move = true;
    if (updatePanel && !updatePanel->ActiveSelf()) updatePanel->SetActive(true);
}

void UpdateSpotContainer::DisableUI() {
    if (camera) camera->move = false;
    if (updatePanel && updatePanel->ActiveSelf()) updatePanel->SetActive(false);
}

}  // namespace scoop
