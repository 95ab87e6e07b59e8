#include "engine/navigation/NavAgent.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/Debug.h"
#include "engine/navigation/BakedNavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavWorld.h"
#include "engine/scene/Node.h"

namespace scoop {
namespace {

float YawOf(Vec3 forward) {
    return glm::degrees(std::atan2(forward.x, forward.z));
}

float Yaw(const Node* n) {
    return YawOf(n->Forward());
}

// Pushed out this little further than the footprint's edge, so rounding leaves it outside.
constexpr float kSkin = 0.01f;
constexpr int kPushes = 6;
// How far a body found overlapping may be pushed to get clear.
constexpr float kRecoveryPush = 4.0f;

Vec3 FlatForward(Quat q) {
    Vec3 f = q * math::Forward;
    f.y = 0.0f;
    const float length = glm::length(f);
    return length > 1e-6f ? f / length : math::Forward;
}

}  // namespace

// Defined here, where NavWorld is a complete type, as the unique_ptr member needs for its
// deletion.
NavigationSystem::NavigationSystem() = default;
NavigationSystem::~NavigationSystem() = default;

NavBuildInput NavigationSystem::GatherSources(Scene& scene) {
    NavBuildInput input;
    for (NavGround* g : scene.FindComponents<NavGround>()) {
        const Node* n = g->GetNode();
        const Vec3 s = n->LossyScale();
        input.ground.push_back({n->Position(), Vec2(g->size.x * std::abs(s.x), g->size.y * std::abs(s.z)), Yaw(n)});
        input.agentRadius = std::max(input.agentRadius, g->agentRadius);
    }
    for (NavObstacleBox* o : scene.FindComponents<NavObstacleBox>())
        input.obstacles.push_back(FootprintOf(*o));
    return input;
}

NavObstacle NavigationSystem::FootprintOf(const NavObstacleBox& o) {
    const Node* n = o.GetNode();
    const Vec3 s = n->LossyScale();
    const Vec3 size = o.size * glm::abs(s);
    const Vec3 centre = n->TransformPoint(o.center);
    return NavObstacle::Box(centre - Vec3(0.0f, size.y * 0.5f, 0.0f), Vec2(size.x, size.z), Yaw(n), size.y);
}

void NavigationSystem::GatherFootprints(Scene& scene) {
    // Those of hidden objects too: the mesh is cut once, from what shows when the scene loads,
    // but a body is held off whatever shows at the time (a truck bay shown once the claw truck
    // is bought).
    std::vector<NavObstacle> outlines;
    footprintOwners.clear();
    for (const auto& root : scene.Roots()) {
        for (NavObstacleBox* o : root->GetComponentsInChildren<NavObstacleBox>(true)) {
            outlines.push_back(FootprintOf(*o));
            footprintOwners.emplace_back(o);
        }
    }
    footprints = NavFootprints(outlines);
    RefreshFootprints();
}

void NavigationSystem::RefreshFootprints() {
    for (size_t i = 0; i < footprintOwners.size(); ++i) {
        const NavObstacleBox* o = footprintOwners[i].Get();
        footprints.SetShown(i, o && o->IsActiveAndEnabled());
    }
}

void NavigationSystem::Build(Scene& scene) {
    sources = std::make_unique<NavBuildInput>(GatherSources(scene));
    const NavBuildInput& input = *sources;
    const NavBuildSettings settings;
    GatherFootprints(scene);
    // A scene from a file has its mesh baked beside it; building is the fallback, for a scene
    // whose ground or footprints changed since the bake (or one built in code).
    if (!scene.SourceFile().empty() && !input.ground.empty()) {
        const auto file = BakedNavMesh::PathFor(scene.SourceFile());
        NavBuildResult baked;
        std::string why;
        if (BakedNavMesh::Read(file, BakedNavMesh::SourceHash(input, settings), settings, baked, why)) {
            world = std::make_unique<NavWorld>(baked);
            // Said once, by Placed, if the mesh is then built after all.
            world->ReportOffMesh(false);
            bakedFile = file.filename().string();
            return;
        }
        Debug::Log("Navigation: baked mesh " + file.filename().string() + ": " + why + "; building it instead");
    }
    NavBuildResult result = NavMeshBuilder::Build(input, settings);
    if (!result.Built()) Debug::Log("Navigation: " + result.message);
    world = std::make_unique<NavWorld>(result);
}

void NavigationSystem::Placed(int agent) {
    if (bakedFile.empty() || !world || !world->IsValidAgent(agent) || !world->IsOffMesh(agent)) return;
    Debug::Log("Navigation: baked mesh " + bakedFile + ": an agent starts off it at " +
               NavWorld::Describe(world->Position(agent)) + "; building it instead");
    bakedFile.clear();
    NavBuildResult result = NavMeshBuilder::Build(*sources, NavBuildSettings{});
    if (!result.Built()) Debug::Log("Navigation: " + result.message);
    world->ReportOffMesh(true);
    world->ReplaceMesh(result);
}

// Builds once. Ground or obstacles changed afterwards do not reach a world that already exists.
NavWorld& NavigationSystem::World(Scene& scene) {
    if (!world) Build(scene);
    return *world;
}

// Only looks; unlike World it never starts a build.
bool NavigationSystem::HasMesh() const { return world && !world->Mesh().IsEmpty(); }

void NavigationSystem::Add(NavAgent& a) {
    if (std::find(agents.begin(), agents.end(), Ref<NavAgent>(&a)) == agents.end()) agents.emplace_back(&a);
}

void NavigationSystem::Remove(NavAgent& a) {
    agents.erase(std::remove(agents.begin(), agents.end(), Ref<NavAgent>(&a)), agents.end());
}

void NavigationSystem::FixedStep(Scene&, float dt) {
    if (!world) return;
    for (auto& r : agents) {
        NavAgent* a = r.Get();
        if (!a || !a->IsActiveAndEnabled()) continue;
        a->SyncToWorld();
        if (a->HasBody()) a->SettleBody(*world, footprints);
    }
    world->Update(dt);
    for (auto& r : agents) {
        if (NavAgent* a = r.Get(); a && a->IsActiveAndEnabled()) a->SyncFromWorld(dt);
    }
    PushOutOfBodies();
    RefreshFootprints();
}

void NavigationSystem::PushOutOfBodies() {
    for (auto& b : agents) {
        NavAgent* body = b.Get();
        if (!body || !body->IsActiveAndEnabled() || !body->HasBody()) continue;
        body->BodyAt(body->GetNode()->Position(), body->GetNode()->Rotation(), bodyRects);
        for (auto& r : agents) {
            NavAgent* a = r.Get();
            if (!a || a == body || !a->GetNode()->ActiveInHierarchy() || a->HasBody() ||
                !world->IsValidAgent(a->agent)) {
                continue;
            }
            // Out through the nearest side first; a side against a wall leaves it where it was, so
            // the next nearest is tried.
            for (int attempt = 0; attempt < 4; ++attempt) {
                const Vec3 p = world->Position(a->agent);
                const NavRect* in = nullptr;
                Vec2 local(0.0f);
                for (const NavRect& rect : bodyRects) {
                    const float t = glm::radians(rect.yawDegrees);
                    const Vec2 ax(std::cos(t), -std::sin(t)), az(std::sin(t), std::cos(t));
                    const Vec2 d = Vec2(p.x, p.z) - rect.centre;
                    local = Vec2(glm::dot(d, ax), glm::dot(d, az));
                    if (std::abs(local.x) < rect.half.x + a->radius &&
                        std::abs(local.y) < rect.half.y + a->radius) {
                        in = &rect;
                        break;
                    }
                }
                if (!in) break;
                const float t = glm::radians(in->yawDegrees);
                const Vec2 ax(std::cos(t), -std::sin(t)), az(std::sin(t), std::cos(t));
                const float reachX = in->half.x + a->radius + kSkin, reachZ = in->half.y + a->radius + kSkin;
                struct Way {
                    float distance;
                    Vec2 direction;
                };
                Way ways[4] = {{reachX - local.x, ax},
                               {reachX + local.x, -ax},
                               {reachZ - local.y, az},
                               {reachZ + local.y, -az}};
                std::sort(std::begin(ways), std::end(ways),
                          [](const Way& l, const Way& r) { return l.distance < r.distance; });
                const Vec3 by =
                    Vec3(ways[attempt].direction.x, 0.0f, ways[attempt].direction.y) * ways[attempt].distance;
                // A person standing still with its agent switched off is put there instead.
                if (a->IsActiveAndEnabled()) {
                    world->Move(a->agent, by);
                } else {
                    world->Warp(a->agent, p + by);
                }
            }
            const Vec3 p = world->Position(a->agent);
            a->GetNode()->SetPosition(p);
            a->lastSynced = p;
        }
    }
}

void NavAgent::OnEnable() {
    Scene* s = GetScene();
    if (!s) return;
    auto& sys = s->GetSystem<NavigationSystem>();
    NavWorld& w = sys.World(*s);
    if (agent < 0 || !w.IsValidAgent(agent)) {
        agent = w.AddAgent(GetNode()->Position(), NavAgentParams{radius, height, speed, acceleration});
    } else {
        w.SetAgentEnabled(agent, true);
        SyncToWorld();
    }
    sys.Placed(agent);
    sys.Add(*this);
    if (w.IsValidAgent(agent)) {
        GetNode()->SetPosition(w.Position(agent));
        lastSynced = GetNode()->Position();
    }
}

void NavAgent::OnDisable() {
    Scene* s = GetScene();
    if (!s || agent < 0) return;
    // It stays listed: a person standing still with its agent off is still pushed out of the truck.
    if (auto* sys = s->FindSystem<NavigationSystem>()) sys->World(*s).SetAgentEnabled(agent, false);
}

void NavAgent::OnDestroy() {
    Scene* s = GetScene();
    if (!s || agent < 0) return;
    if (auto* sys = s->FindSystem<NavigationSystem>()) {
        sys->World(*s).RemoveAgent(agent);
        sys->Remove(*this);
    }
    // Marks the index as gone, so later calls return early instead of using a removed agent.
    agent = -1;
}

bool NavAgent::SyncToWorld() {
    // The node was placed by game code (a reset to the start): the agent follows it there.
    Scene* s = GetScene();
    if (!s || agent < 0) return false;
    const Vec3 p = GetNode()->Position();
    if (SqrDistanceXZ(p) <= 1e-8f) return false;
    s->GetSystem<NavigationSystem>().World(*s).Warp(agent, p);
    lastSynced = p;
    // A placed body is taken as it is placed, turn and all.
    bodyRotation = GetNode()->Rotation();
    bodyRotationSet = true;
    return true;
}

float NavAgent::SqrDistanceXZ(Vec3 p) const {
    const Vec3 d = p - lastSynced;
    // Height counts as well, so a purely vertical placement is noticed too.
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

void NavAgent::SyncFromWorld(float dt) {
    Scene* s = GetScene();
    NavWorld& w = s->GetSystem<NavigationSystem>().World(*s);
    if (!w.IsValidAgent(agent)) return;
    Node* n = GetNode();
    const Vec3 p = w.Position(agent);
    n->SetPosition(p);
    lastSynced = p;
    if (angularSpeed > 0.0f && w.HasDestination(agent)) {
        Vec3 v = w.Velocity(agent);
        v.y = 0.0f;
        // Below a speed of 0.1 the heading is kept, since a direction near zero says nothing and
        // LookRotation would turn a zero one to +z. At 360 degrees per second and a dt of 0.02,
        // one step turns at most 7.2 degrees.
        if (glm::dot(v, v) > 0.01f) {
            n->SetRotation(math::RotateTowards(n->Rotation(), math::LookRotation(v), angularSpeed * dt));
        }
    }
}

void NavAgent::Move(Vec3 offset) {
    if (!IsActiveAndEnabled() || agent < 0) return;
    Scene* s = GetScene();
    NavigationSystem& sys = s->GetSystem<NavigationSystem>();
    NavWorld& w = sys.World(*s);
    const bool placed = SyncToWorld();
    if (HasBody()) {
        MoveBody(w, sys.Footprints(), offset, placed);
    } else {
        w.Move(agent, offset);
    }
    const Vec3 p = w.Position(agent);
    GetNode()->SetPosition(p);
    lastSynced = p;
}

void NavAgent::FindBody() {
    bodyFound = true;
    bodyBoxes.clear();
    for (NavBodyBox* box : GetNode()->GetComponents<NavBodyBox>()) bodyBoxes.emplace_back(box);
}

bool NavAgent::HasBody() {
    if (!bodyFound) FindBody();
    return !bodyBoxes.empty();
}

void NavAgent::BodyAt(Vec3 position, Quat rotation, std::vector<NavRect>& out) {
    out.clear();
    if (!HasBody()) return;
    const Vec3 scale = glm::abs(GetNode()->LossyScale());
    const float yaw = YawOf(rotation * math::Forward);
    for (const Ref<NavBodyBox>& ref : bodyBoxes) {
        const NavBodyBox* box = ref.Get();
        if (!box || !box->Enabled()) continue;
        bool shown = box->parts.empty();
        for (const Ref<Node>& part : box->parts) shown = shown || (part && part->ActiveInHierarchy());
        if (!shown) continue;
        const Vec3 centre = position + rotation * (Vec3(box->center.x, 0.0f, box->center.z) * scale);
        out.push_back(
            {Vec2(centre.x, centre.z), Vec2(box->size.x * scale.x, box->size.z * scale.z) * 0.5f, yaw});
    }
}

std::optional<Vec3> NavAgent::Clear(const NavFootprints& prints, Vec3 at, Quat rotation, float maxPush) {
    float pushed = 0.0f;
    const int pushes = maxPush > kMovePush ? 4 * kPushes : kPushes;
    for (int i = 0; i < pushes; ++i) {
        BodyAt(at, rotation, scratch);
        const auto push = prints.DeepestPush(scratch);
        if (!push) return at;
        const float length = glm::length(*push);
        pushed += length;
        if (pushed > maxPush) return std::nullopt;
        at += Vec3(push->x, 0.0f, push->y) * ((length + kSkin) / length);
    }
    BodyAt(at, rotation, scratch);
    if (prints.Overlaps(scratch)) return std::nullopt;
    return at;
}

void NavAgent::MoveBody(NavWorld& w, const NavFootprints& prints, Vec3 offset, bool placed) {
    Node* n = GetNode();
    const Quat asked = n->Rotation();
    if (!bodyRotationSet || placed) {
        bodyRotation = asked;
        bodyRotationSet = true;
    }
    const Vec3 from = w.Position(agent);
    const float length = glm::length(Vec2(offset.x, offset.z));
    const Quat half = math::Slerp(bodyRotation, asked, 0.5f);
    const Vec3 ahead = FlatForward(bodyRotation);
    const bool turning = length > 0.0f && math::Angle(bodyRotation, asked) > 1.0f;
    if (!turning) backingOff = false;
    // Tried in turn, each pushed clear of the footprints: the turn as asked; half of it; no turn,
    // if that still gets it on; then, with a turn asked that does not fit, backing off as it turns
    // and backing off straight, so that a truck nosed into a corner it cannot turn in gets out
    // the way it came; last, standing as it was.
    struct Try {
        Quat rotation;
        Vec3 step;
        float minAhead;  // the move must carry it at least this far along its heading
        bool tried;
    };
    constexpr float kAny = -1e9f;
    // Straight on must get somewhere while a turn is asked, and is not tried once backing off.
    const float straightOn = turning ? 0.3f * length : kAny;
    const Try tries[] = {
        {asked, offset, kAny, true},
        {half, FlatForward(half) * length, kAny, true},
        {bodyRotation, ahead * length, straightOn, !backingOff},
        {half, -ahead * length, kAny, turning},
        {bodyRotation, -ahead * length, kAny, turning},
        {bodyRotation, Vec3(0.0f), kAny, true},
    };
    for (size_t k = 0; k < std::size(tries); ++k) {
        const Try& t = tries[k];
        if (!t.tried) continue;
        const auto at = Clear(prints, from + t.step, t.rotation);
        if (!at || glm::dot(*at - from, ahead) < t.minAhead) continue;
        w.Move(agent, *at - from);
        const Vec3 got = w.Position(agent);
        BodyAt(got, t.rotation, scratch);
        // The mesh turned the centre aside into a footprint, or stopped it short of getting on
        // (the end of a way too narrow for the mesh): not this way.
        if (prints.Overlaps(scratch) || glm::dot(got - from, ahead) < t.minAhead) {
            w.Warp(agent, from);
            continue;
        }
        n->SetRotation(t.rotation);
        bodyRotation = t.rotation;
        // Once backing off, it backs off until a turn fits: going on straight ahead again would
        // only nose it back into the corner.
        backingOff = turning && (k == 3 || k == 4 || (backingOff && k == 5));
        return;
    }
    // Nothing fits, not even standing: it was put overlapping a footprint (by game code, or
    // another truck's longer body came to show). Pushed clear as far as it takes, turned as asked
    // or as it was; put deep into a building, it may drive out as it likes.
    for (const Quat q : {asked, bodyRotation}) {
        const auto at = Clear(prints, from, q, kRecoveryPush);
        if (!at) continue;
        w.Move(agent, *at - from);
        BodyAt(w.Position(agent), q, scratch);
        if (prints.Overlaps(scratch)) {
            w.Warp(agent, from);
            continue;
        }
        n->SetRotation(q);
        bodyRotation = q;
        return;
    }
    w.Move(agent, offset);
    bodyRotation = asked;
}

void NavAgent::SettleBody(NavWorld& w, const NavFootprints& prints) {
    if (agent < 0 || !w.IsValidAgent(agent)) return;
    const Quat now = GetNode()->Rotation();
    BodyAt(w.Position(agent), now, scratch);
    const bool turned = !bodyRotationSet || now != bodyRotation;
    if (!turned && !prints.Overlaps(scratch)) return;
    MoveBody(w, prints, Vec3(0.0f), false);
    const Vec3 p = w.Position(agent);
    GetNode()->SetPosition(p);
    lastSynced = p;
}

bool NavAgent::SetDestination(Vec3 point) {
    if (!IsActiveAndEnabled() || agent < 0) return false;
    Scene* s = GetScene();
    // The walk has to start from the node's current place, not the last synced one.
    SyncToWorld();
    return s->GetSystem<NavigationSystem>().World(*s).SetDestination(agent, point);
}

void NavAgent::ResetPath() {
    if (agent < 0) return;
    Scene* s = GetScene();
    s->GetSystem<NavigationSystem>().World(*s).ClearDestination(agent);
}

bool NavAgent::HasPath() const {
    if (agent < 0) return false;
    Scene* s = GetScene();
    return s->GetSystem<NavigationSystem>().World(*s).HasDestination(agent);
}

Vec3 NavAgent::Velocity() const {
    if (agent < 0 || !IsActiveAndEnabled()) return Vec3(0.0f);
    Scene* s = GetScene();
    return s->GetSystem<NavigationSystem>().World(*s).Velocity(agent);
}

bool NavAgent::Warp(Vec3 position) {
    if (agent < 0) return false;
    Scene* s = GetScene();
    NavWorld& w = s->GetSystem<NavigationSystem>().World(*s);
    if (!w.Warp(agent, position)) return false;
    // The node gets the position the world settled on, which may differ from the requested one. If
    // the warp fails, the node stays put.
    GetNode()->SetPosition(w.Position(agent));
    lastSynced = GetNode()->Position();
    return true;
}

void NavAgent::SetSpeed(float v) {
    // Stored even without an agent, because OnEnable passes it on when it adds one.
    speed = v;
    if (agent < 0) return;
    Scene* s = GetScene();
    s->GetSystem<NavigationSystem>().World(*s).SetSpeed(agent, v);
}

void NavAgent::SetAcceleration(float a) {
    acceleration = a;
    if (agent < 0) return;
    Scene* s = GetScene();
    s->GetSystem<NavigationSystem>().World(*s).SetAcceleration(agent, a);
}

}  // namespace scoop
