#include "state/PlayMomentReader.h"

#include <cmath>
#include <vector>

#include "chests/ChestController.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavFootprints.h"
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

// The truck's box, turned with it, against the area's volume on the ground, as the trigger
// step finds them: the truck's bounds would reach past a corner when it drives in slanted.
bool Overlap(const Node& truck, const BoxCollider& body, const BoxCollider& area) {
    const Vec3 f = truck.Forward();
    const Vec3 centre = truck.TransformPoint(body.center);
    const NavRect rect{Vec2(centre.x, centre.z), Vec2(body.size.x, body.size.z) * 0.5f,
                       glm::degrees(std::atan2(f.x, f.z))};
    const Aabb b = area.Bounds();
    const std::vector<Vec2> outline{
        {b.min.x, b.min.z}, {b.max.x, b.min.z}, {b.max.x, b.max.z}, {b.min.x, b.max.z}};
    float depth = 0.0f;
    return PushOut(rect, outline, depth).has_value();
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
    m.inUpgradeArea =
        areaVolume && truckBody && areaVolume->IsActiveAndEnabled() && Overlap(*now, *truckBody, *areaVolume);
    return m;
}

}  // namespace scoop
