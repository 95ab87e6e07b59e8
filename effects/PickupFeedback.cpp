#include "effects/PickupFeedback.h"

#include <algorithm>

#include "collection/ManipulatorController.h"
#include "collection/ShowelController.h"
#include "collection/TrashHolder.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiElements.h"
#include "state/GameController.h"
#include "upgrades/UpdateSystem.h"

namespace scoop {
namespace {

// The tool of the truck being driven: the shovel or the claw that is active now.
const Node* ActiveTool(const Scene& scene) {
    for (const ShowelController* s : scene.FindComponents<ShowelController>()) {
        if (s->Enabled()) return s->GetNode();
    }
    for (const ManipulatorController* m : scene.FindComponents<ManipulatorController>()) {
        if (m->Enabled()) return m->GetNode();
    }
    return nullptr;
}

int HeldPieces(const Node* model) {
    const auto* holder = model ? model->GetComponent<TrashHolder>() : nullptr;
    const Node* slots = holder ? holder->_parent.Get() : nullptr;
    if (!slots) return 0;
    int pieces = 0;
    for (const auto& slot : slots->Children()) pieces += slot->ChildCount();
    return pieces;
}

}  // namespace

void PickupFeedback::LateUpdate() {
    const GameController* gc = GameController::instance.Get();
    const UpdateSystem* upgrades = gc ? gc->updSystem.Get() : nullptr;
    Node* model = upgrades ? upgrades->ActiveContainerModel() : nullptr;
    const int now = HeldPieces(model);
    // Another container (an upgrade, the other truck) starts a new count.
    const int taken = model == container.Get() ? now - held : 0;
    container = model;
    held = now;
    if (taken <= 0) return;
    const Node* tool = ActiveTool(*GetScene());
    if (!tool) return;
    for (int k = 0; k < std::min(taken, 4); ++k) Pop(*tool, k);
    if (Node* puff = tool->Find("Puff")) {
        if (auto* emitter = puff->GetComponent<ParticleEmitter>())
            emitter->Emit(puffParticles * std::min(taken, 3));
    }
}

void PickupFeedback::Pop(const Node& tool, int k) {
    if (pops.empty()) return;
    Node* pop = pops[nextPop % pops.size()].Get();
    ++nextPop;
    if (!pop) return;
    auto* rect = pop->GetComponent<UiRect>();
    const Canvas* canvas = pop->GetComponentInParent<Canvas>();
    const Camera* camera = canvas ? canvas->worldCamera.Get() : nullptr;
    if (!rect || !camera || canvas->ScaleFactor() <= 0.0f) return;
    const Vec3 screen = camera->WorldToScreenPoint(tool.Position() + Vec3(0.0f, popHeight, 0.0f));
    if (screen.z <= 0.0f) return;
    // Pops of one frame stand side by side instead of on top of each other.
    const float spread = static_cast<float>(k % 2 == 0 ? k / 2 : -(k + 1) / 2) * 70.0f;
    rect->anchoredPosition = Vec2(screen.x, screen.y) / canvas->ScaleFactor() + Vec2(spread, 0.0f);
    // On for its pop only; its clip switches it off at the end.
    pop->SetActive(true);
    if (auto* animator = pop->GetComponent<Animator>()) animator->Play("Pop", 0, 0.0f);
}

}  // namespace scoop
