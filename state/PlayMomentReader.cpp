#include "state/PlayMomentReader.h"

#include "chests/ChestController.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"
#include "feedback/SettingsMenu.h"
#include "state/GameController.h"
#include "upgrades/UpdateSpotContainer.h"

namespace scoop {
namespace {

// Less than this between frames is standing still (the truck settles by hundredths at a wall).
constexpr float kStill = 0.01f;

bool Touch(const Aabb& a, const Aabb& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.z <= b.max.z && b.min.z <= a.max.z;
}

}  // namespace

PlayMomentReader::PlayMomentReader(Engine& e) : engine(e) {}

PlayMoment PlayMomentReader::Read() {
    PlayMoment m;
    m.gameSeconds = Time::SinceStart();
    Scene* scene = engine.ActiveScene();
    if (!scene) return m;
    if (const auto* ui = scene->FindSystem<UiSystem>()) m.fingerDown = ui->PointersDown() > 0;

    const GameController* gc = GameController::instance.Get();
    Node* now = gc ? gc->Player.Get() : nullptr;
    if (now) {
        const Vec3 p = now->Position();
        if (!(truck == Ref<Node>(now))) {
            truck = Ref<Node>(now);
            frame = Time::FrameCount();
            lastPosition = p;
            movedIntoFrame = false;
        } else if (Time::FrameCount() != frame) {
            movedIntoFrame = glm::distance(p, lastPosition) > kStill;
            frame = Time::FrameCount();
            lastPosition = p;
        }
        // A read inside the frame also sees how far the truck went in it so far.
        m.truckMoving = movedIntoFrame || glm::distance(p, lastPosition) > kStill;
    }

    const auto* chests = scene->FindComponent<ChestController>();
    const Node* reward = chests ? chests->rewardCanva.Get() : nullptr;
    m.panelOpen = (reward && reward->ActiveInHierarchy()) || scene->FindComponent<SettingsMenu>() != nullptr;

    const auto* area = scene->FindComponent<UpdateSpotContainer>();
    const auto* areaVolume = area ? area->GetComponent<BoxCollider>() : nullptr;
    const auto* truckBody = now ? now->GetComponent<BoxCollider>() : nullptr;
    m.inUpgradeArea = areaVolume && truckBody && areaVolume->IsActiveAndEnabled() &&
                      Touch(areaVolume->Bounds(), truckBody->Bounds());
    return m;
}

}  // namespace scoop
