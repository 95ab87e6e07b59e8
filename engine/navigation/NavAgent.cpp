#include "engine/navigation/NavAgent.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/navigation/BakedNavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavWorld.h"
#include "engine/scene/Node.h"

namespace scoop {
namespace {

float Yaw(const Node* n) {
    const Vec3 f = n->Forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace

NavigationSystem::NavigationSystem() = default;
NavigationSystem::~NavigationSystem() = default;

NavBuildInput NavigationSystem::GatherSources(Scene& scene) {
    NavBuildInput input;
    for (NavGround* g : scene.FindComponents<NavGround>()) {
        const Node* n = g->GetNode();
        const Vec3 s = n->LossyScale();
        input.ground.push_back({n->Position(), Vec2(g->size.x * std::abs(s.x), g->size.y * std::abs(s.z)), Yaw(n)});
    }
    for (NavObstacleBox* o : scene.FindComponents<NavObstacleBox>()) {
        const Node* n = o->GetNode();
        const Vec3 s = n->LossyScale();
        const Vec3 size = o->size * glm::abs(s);
        const Vec3 centre = n->TransformPoint(o->center);
        input.obstacles.push_back(
            NavObstacle::Box(centre - Vec3(0.0f, size.y * 0.5f, 0.0f), Vec2(size.x, size.z), Yaw(n), size.y));
    }
    return input;
}

void NavigationSystem::Build(Scene& scene) {
    sources = std::make_unique<NavBuildInput>(GatherSources(scene));
    const NavBuildInput& input = *sources;
    const NavBuildSettings settings;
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

NavWorld& NavigationSystem::World(Scene& scene) {
    if (!world) Build(scene);
    return *world;
}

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
        if (NavAgent* a = r.Get(); a && a->IsActiveAndEnabled()) a->SyncToWorld();
    }
    world->Update(dt);
    for (auto& r : agents) {
        if (NavAgent* a = r.Get(); a && a->IsActiveAndEnabled()) a->SyncFromWorld(dt);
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
    if (auto* sys = s->FindSystem<NavigationSystem>()) {
        sys->World(*s).SetAgentEnabled(agent, false);
        sys->Remove(*this);
    }
}

void NavAgent::OnDestroy() {
    Scene* s = GetScene();
    if (!s || agent < 0) return;
    if (auto* sys = s->FindSystem<NavigationSystem>()) {
        sys->World(*s).RemoveAgent(agent);
        sys->Remove(*this);
    }
    agent = -1;
}

void NavAgent::SyncToWorld() {
    // The node was placed by game code (a reset to the start): the agent follows it there.
    Scene* s = GetScene();
    if (!s || agent < 0) return;
    const Vec3 p = GetNode()->Position();
    if (SqrDistanceXZ(p) > 1e-8f) {
        s->GetSystem<NavigationSystem>().World(*s).Warp(agent, p);
        lastSynced = p;
    }
}

float NavAgent::SqrDistanceXZ(Vec3 p) const {
    const Vec3 d = p - lastSynced;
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
        if (glm::dot(v, v) > 0.01f) {
            n->SetRotation(math::RotateTowards(n->Rotation(), math::LookRotation(v), angularSpeed * dt));
        }
    }
}

void NavAgent::Move(Vec3 offset) {
    if (!IsActiveAndEnabled() || agent < 0) return;
    Scene* s = GetScene();
    NavWorld& w = s->GetSystem<NavigationSystem>().World(*s);
    SyncToWorld();
    w.Move(agent, offset);
    const Vec3 p = w.Position(agent);
    GetNode()->SetPosition(p);
    lastSynced = p;
}

bool NavAgent::SetDestination(Vec3 point) {
    if (!IsActiveAndEnabled() || agent < 0) return false;
    Scene* s = GetScene();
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
    GetNode()->SetPosition(w.Position(agent));
    lastSynced = GetNode()->Position();
    return true;
}

void NavAgent::SetSpeed(float v) {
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
