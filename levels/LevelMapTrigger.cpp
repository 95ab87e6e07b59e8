/*
 * Activates the bound panel when a collider tagged Player enters, ignoring other colliders and an
 * unbound panel.
 */
#include "levels/LevelMapTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"

namespace scoop {

void LevelMapTrigger::OnTriggerEnter(Collider& other) {
    if (!other.GetNode()->CompareTag("Player")) return;
    if (LevelsObject) LevelsObject->SetActive(true);
}

}  // namespace scoop
