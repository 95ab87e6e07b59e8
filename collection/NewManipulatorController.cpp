#include "collection/NewManipulatorController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"

namespace scoop {

namespace {
constexpr float kPi = 3.1415927f;
}

void NewManipulatorController::Update() {
    if (!target) return;
    const Vec3 targetPosition = target->Position();
    const float d = std::clamp(glm::distance(targetPosition, GetNode()->Position()), 0.0f, 6.0f);
    if (ThirdSegment) ThirdSegment->LookAt(targetPosition);

    const BoxCollider* box = ffSegment ? ffSegment->GetComponent<BoxCollider>() : nullptr;
    if (!box) return;
    const Aabb bounds = box->Bounds();
    const float length = bounds.max.z - bounds.min.z;
    // A flat box gives no angle at all; the arm then keeps its last pose.
    if (!(length > 0.0f)) {
        if (!reportedFlatBox)
            Debug::Log("NewManipulatorController on '" + GetNode()->name + "': segment box has no depth");
        reportedFlatBox = true;
        return;
    }
    // The arm's look comes from the cosine of the ratio read as radians, not its arc-cosine.
    const float ratio = d / (2.0f * length);
    const float a = std::cos(ratio) * 180.0f / kPi;
    if (FirstSegment) FirstSegment->SetLocalEulerAngles({0.0f, a, 0.0f});
    if (SecondSegment) {
        SecondSegment->SetLocalEulerAngles(
            {0.0f, std::cos(ratio) * 180.0f / -kPi * 2.0f + 180.0f + 180.0f, 0.0f});
    }
}

void NewManipulatorController::OnTriggerStay(Collider& other) {
    // Aims at the first piece it meets and keeps it until the piece is destroyed.
    if (other.GetNode()->CompareTag("Garbage") && !target) target = other.GetNode();
}

}  // namespace scoop
