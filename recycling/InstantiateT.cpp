#include "recycling/InstantiateT.h"

#include "collection/BezierMover.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"

namespace scoop {

void InstantiateT::Update() {
    if (Input::GetKey(Key::Space)) {
        if (!started) StartRoutine(PUSH());
    } else {
        // A run in progress goes on.
        started = false;
    }
}

Routine InstantiateT::PUSH() {
    started = true;
    for (int n = 0; n < 10; ++n) {
        co_await WaitSeconds{0.05f};
        // An empty list has nothing to draw from.
        if (trash.empty()) continue;
        const Node* original = trash[static_cast<size_t>(Random::Range(0, static_cast<int>(trash.size())))].Get();
        Node* piece = Instantiate(original, GetNode()->Position(), Quat{1.0f, 0.0f, 0.0f, 0.0f});
        if (!piece) continue;
        // No target: the mover stays idle and the piece stays where it fell.
        piece->AddComponent<BezierMover>()->p0 = GetNode();
    }
}

}  // namespace scoop
