#include "collection/BezierMover.h"

#include "collection/Bezier.h"
#include "collection/SimpleTrashController.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace scoop {

namespace {

void DestroyIfAlive(Ref<Node>& node) {
    if (Node* n = node.Get()) n->Destroy();
}

}  // namespace

void BezierMover::Start() {
    startSize = GetNode()->LocalScale();
}

void BezierMover::Update() {
    Node* own = GetNode();
    if (moving) {
        t += Time::DeltaTime() * smoothness;
        if (_stage == 1) Shrink();
        // The curve starts where the node is now and ends where the target is now, so a
        // target on the driving truck is followed. Without its anchors the node stays put.
        if (p1 && p2 && _target) {
            own->SetPosition(
                Bezier::GetPoint(own->Position(), p1->Position(), p2->Position(), _target->Position(), t));
        }
    } else if (_target) {
        Move();
    }

    if (_target && math::Arrived(own->Position(), _target->Position())) {
        if (_stage == 1 || _stage == 2) {
            own->SetParent(_target.Get());
        } else if (_stage == 3) {
            _target->Destroy();
        } else if (_stage == 4) {
            own->Destroy();
        }
        GetScene()->RequestDestroy(this);
        moving = false;
        DestroyIfAlive(p1);
        DestroyIfAlive(p2);
    }
}

void BezierMover::OnDestroy() {
    // A flight that ends early (its node destroyed on the way, or a stage 4 flight that
    // starts at its second control point) would otherwise leave its control points behind.
    DestroyIfAlive(p1);
    DestroyIfAlive(p2);
}

void BezierMover::Move() {
    Node* own = GetNode();
    if (!_target) return;  // nothing to fly to; the mover stays idle
    p0 = own;
    Scene* scene = GetScene();
    Node* first = scene->CreateNode("BezierPoint1");
    Node* second = scene->CreateNode("BezierPoint2");
    p1 = first;
    p2 = second;

    const Vec3 s = own->Position();
    const Vec3 target = _target->Position();
    const float dx = (s.x - target.x) * 0.25f;
    const float dz = (s.z - target.z) * 0.25f;
    if (_stage == 1) {
        first->SetPosition({s.x + dx * firstArg, s.y + 6.0f, s.z + dz * firstArg});
        second->SetPosition({target.x + dx * secondArg, target.y + 6.0f, target.z + dz * secondArg});
    } else if (_stage == 2 || _stage == 3 || _stage == 4) {
        first->SetPosition({s.x + dx * firstArg, s.y + 5.0f, s.z + dz * firstArg});
        second->SetPosition({target.x + dx * secondArg, target.y + 4.0f, target.z + dz * secondArg});
    }

    if (_stage == 4 && math::Arrived(own->Position(), second->Position())) own->Destroy();
    moving = true;
}

void BezierMover::Shrink() {
    const SimpleTrashController* trash = GetComponent<SimpleTrashController>();
    // A node without the marker shrinks like a piece of normal size.
    const bool big = trash && trash->imBig;
    const bool veryBig = big && trash->imVERYBig;
    const float limit = veryBig ? startSize.x / 3.5f : big ? startSize.x / 4.2f : startSize.x / 2.2f;
    const float step = veryBig ? 2.0f * Time::DeltaTime() * secondSmooth : Time::DeltaTime() * secondSmooth;
    Node* own = GetNode();
    const Vec3 scale = own->LocalScale();
    if (scale.x >= limit) own->SetLocalScale(scale - Vec3(step));
}

}  // namespace scoop
