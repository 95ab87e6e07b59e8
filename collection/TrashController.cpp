/*
 * Move sets the target and creates two control points, then Update advances the flight each frame
 * until the node arrives and is attached to the target. Both share t, moving and the node
 * references.
 */
#include "collection/TrashController.h"

#include "collection/Bezier.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace scoop {

void TrashController::Start() {
    secondSmooth = smoothness * 3.0f;
}

void TrashController::Update() {
    Node* own = GetNode();
    if (moving) {
        t += Time::DeltaTime() * smoothness;
        const Vec3 scale = own->LocalScale();
        // Only x is tested but all three axes shrink equally; the last step may end slightly below
        // 0.6.
        if (scale.x >= 0.6f) own->SetLocalScale(scale - Vec3(Time::DeltaTime() * secondSmooth));
        // Without its anchors the node stays where it is.
        if (p1 && p2 && _target) {
            // The curve starts from the current position each frame, and once t reaches 1 it
            // yields the target's position exactly.
            own->SetPosition(
                Bezier::GetPoint(own->Position(), p1->Position(), p2->Position(), _target->Position(), t));
        }
    }
    if (_target && math::Arrived(own->Position(), _target->Position())) {
        own->SetParent(_target.Get());
        collected = true;
        moving = false;
        // The control points are separate scene nodes made by Move, so they have to be destroyed
        // here.
        if (p1) p1->Destroy();
        if (p2) p2->Destroy();
    }
}

void TrashController::Move(Node* target) {
    if (!target) return;
    Node* own = GetNode();
    p0 = own;
    _target = target;
    Scene* scene = GetScene();
    Node* first = scene->CreateNode("BezierPoint1");
    Node* second = scene->CreateNode("BezierPoint2");
    p1 = first;
    p2 = second;
    const Vec3 s = own->Position();
    const Vec3 end = target->Position();
    // The full horizontal difference: a wider arc than the curve flights'.
    const float dx = s.x - end.x;
    const float dz = s.z - end.z;
    // With start x 10, end x 2 and the default factors, dx is 8, so the control points get x = 22
    // and x = 6.
    first->SetPosition({s.x + dx * firstArg, s.y + 6.0f, s.z + dz * firstArg});
    second->SetPosition({end.x + dx * secondArg, end.y + 4.0f, end.z + dz * secondArg});
    moving = true;
}

}  // namespace scoop
