/*
 * Moves the truck one fixed step at a time. A step reads the speed level from the upgrade system,
 * turns pad input into moveVector, rotates the truck towards it, pushes the navigation agent along
 * the truck's facing, then picks and spins a wheel set. Without an upgrade system the step ends at
 * once; other missing references are logged and only their part is skipped.
 */
#include "driving/PlayerController.h"

#include <string>

#include "driving/TouchPad.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavAgent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "state/GameController.h"
#include "upgrades/UpdateSystem.h"

namespace scoop {
namespace {

// Climbs the parents and puts each name in front, so Wheel under Truck under Root gives
// Root/Truck/Wheel. The node must not be null.
std::string NodePath(const Node* n) {
    std::string path = n->name;
    for (const Node* p = n->Parent(); p; p = p->Parent()) path = p->name + "/" + path;
    return path;
}

// Integer division adds 1 for each four levels: level 7 gives 13 + 1 = 14 and level 27 gives 13 +
// 6 = 19, then level 28 steps up to 22.
float SpeedFor(int level) {
    return level >= 28 ? 22.0f : static_cast<float>(13 + level / 4);
}

}  // namespace

void PlayerController::Start() {
    canMove = true;
    startPosition = GetNode()->Position();
}

void PlayerController::FixedUpdate() {
    GameController* game = GameController::instance.Get();
    UpdateSystem* upgrades = game ? game->updSystem.Get() : nullptr;
    if (!upgrades) {
        ReportOnce(kNoUpgrades, "no game controller with an upgrade system; the truck stands still");
        return;
    }
    const int level = upgrades->speedLevel;
    const float dt = Time::FixedDeltaTime();
    Node* truck = GetNode();
    TouchPad* pad = _touchPad.Get();

    // Clearing moveVector also stops the wheels further down, because their spin is taken from its
    // length.
    if (!canMove) {
        speed = 0.0f;
        moveVector = Vec3(0.0f);
    } else {
        speed = SpeedFor(level);
        if (!pad) ReportOnce(kNoPad, "no touch pad; the truck is not steered");
        const Vec2 d = pad ? pad->GetDirection() : Vec2(0.0f);
        moveVector = Vec3(d.x, 0.0f, d.y);
        const bool steering = moveVector != Vec3(0.0f);

        // Measured against world forward, not the truck's heading: a pad held within a degree
        // of straight up leaves the truck as it is, wherever it faces.
        const float angle = math::Angle(math::Forward, moveVector);
        if ((angle > 1.0f || angle == 0.0f) && steering) {
            truck->SetRotation(
                math::Slerp(truck->Rotation(), math::LookRotation(moveVector, math::Up), dt * 8.0f));
        }

        for (auto& emitterRef : WheelsParticles) {
            if (ParticleEmitter* emitter = emitterRef.Get()) emitter->emitting = steering;
        }

        if (pad && pad->GetTouch()) {
            if (NavAgent* agent = navMeshAgent.Get()) {
                // Drives along the current facing, not the pad direction, so the truck follows a
                // curve while the rotation above catches up.
                agent->Move(truck->Forward() * speed * dt);
            } else {
                ReportOnce(kNoAgent, "no navigation agent; the truck cannot drive");
            }
        }
    }

    // The wheel set follows the speed level; a scene with fewer sets than levels call for
    // shows its last one instead of reading past the list.
    const size_t truckId = static_cast<size_t>(game->CurrentTruckID);
    // Checked before any indexing: a negative id would turn into a huge size_t, and an empty set
    // list would make last -1.
    if (game->CurrentTruckID < 0 || truckId >= upgrades->TruckIdWheels.size() ||
        upgrades->TruckIdWheels[truckId].wheelsArray.empty()) {
        ReportOnce(kNoWheels, "no wheel sets for truck " + std::to_string(game->CurrentTruckID));
        return;
    }
    const auto& sets = upgrades->TruckIdWheels[truckId].wheelsArray;
    const int last = static_cast<int>(sets.size()) - 1;
    // Four levels share a set: level 7 picks set 1 and level 19 picks set 4, both capped at last.
    int index = level < 20 ? level / 4 : last;
    if (index < 0) index = 0;
    if (index > last) index = last;
    wheels = sets[static_cast<size_t>(index)];

    const float spin = glm::length(moveVector) * 1000.0f * dt;
    if (Node* set = wheels.Get()) {
        for (int i = 0; i < set->ChildCount(); ++i) set->GetChild(i)->Rotate(math::Right, spin);
    }
}

void PlayerController::MoveToStartPosition() {
    Node* truck = GetNode();
    truck->SetPosition(startPosition);
    truck->SetRotation(math::Identity);
}

// Each kind is its own bit in reported: after kNoPad (2) and kNoWheels (8) it holds 10, and both
// stay silent from then on.
void PlayerController::ReportOnce(Missing kind, const std::string& what) {
    if (reported & kind) return;
    reported |= kind;
    Debug::Log("PlayerController on " + NodePath(GetNode()) + ": " + what);
}

}  // namespace scoop
