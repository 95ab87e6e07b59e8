// NavWorld over the browser's navigation module (the native one is NavWorld.cpp over
// DetourCrowd). The module has no path-corridor move, so Move slides with moveAlongSurface
// from the polygon this side keeps for the agent and puts the agent there.

#include <cassert>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/core/Debug.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavWorld.h"
#include "engine/navigation/web/NavBridge.h"

namespace scoop {
namespace {

// As native: moveAlongSurface records at most 16 visited polygons per call.
constexpr float kMaxMoveStep = 0.5f;

// Packs the parameters in the order the bridge reads them: acceleration comes before speed, the
// reverse of NavAgentParams.
struct CrowdParams {
    float values[4];
    explicit CrowdParams(const NavAgentParams& p) : values{p.radius, p.height, p.acceleration, p.speed} {}
};

}  // namespace

NavWorld::NavWorld(const NavBuildResult& built, NavWorldSettings s) : settings(s), mesh(built) {
    CreateCrowd();
}

void NavWorld::CreateCrowd() {
    // With no mesh handle the crowd stays 0, and JoinCrowd and Update then do nothing.
    if (mesh.handle != 0)
        crowd = scoop_nav_crowd_create(mesh.handle, settings.maxAgents, settings.maxAgentRadius);
    if (mesh.handle != 0 && crowd == 0) Debug::Log("navigation: could not create the crowd");
}

void NavWorld::DropCrowd() {
    if (crowd != 0) scoop_nav_crowd_destroy(crowd);
    crowd = 0;
}

// The body runs before the members are destroyed, so the crowd goes before the mesh it was created
// on.
NavWorld::~NavWorld() {
    if (crowd != 0) scoop_nav_crowd_destroy(crowd);
}

// The crowd handle is a plain number, so the source is set to 0; otherwise both destructors would
// destroy the same crowd.
NavWorld::NavWorld(NavWorld&& other) noexcept
    : settings(other.settings),
      reportOffMesh(other.reportOffMesh),
      mesh(std::move(other.mesh)),
      crowd(std::exchange(other.crowd, 0)),
      agents(std::move(other.agents)) {}

NavWorld& NavWorld::operator=(NavWorld&& other) noexcept {
    if (this != &other) {
        // The old crowd is destroyed while its mesh still exists, before the mesh is assigned
        // over.
        if (crowd != 0) scoop_nav_crowd_destroy(crowd);
        settings = other.settings;
        reportOffMesh = other.reportOffMesh;
        mesh = std::move(other.mesh);
        crowd = std::exchange(other.crowd, 0);
        agents = std::move(other.agents);
    }
    return *this;
}

void NavWorld::RemoveAgent(int agent) {
    Agent* a = Find(agent);
    if (!a) return;
    if (a->crowdIndex >= 0) scoop_nav_crowd_remove(crowd, a->crowdIndex);
    *a = Agent{};
    // A fresh Agent starts alive, so the flag is cleared after the reset. The entry stays in the
    // table and its id stays dead.
    a->alive = false;
}

// Expects an agent that is not in the crowd; it overwrites crowdIndex without removing an earlier
// entry.
void NavWorld::JoinCrowd(Agent& agent) {
    if (crowd == 0) return;  // an empty mesh: the agent stays where it was put
    NavMesh::Location at = mesh.Locate(agent.position, mesh.SearchExtents());
    // With no polygon in reach the agent is still added at its own position, so it holds a crowd
    // slot but does not walk.
    glm::vec3 meshPos = at.ref != 0 ? at.meshPos : mesh.ToMesh(agent.position);
    const CrowdParams params(agent.params);
    int index = scoop_nav_crowd_add(crowd, &meshPos.x, params.values);
    if (index < 0) {
        Debug::Log("navigation: the crowd is full; an agent stays still at " + Describe(agent.position));
        return;
    }
    agent.crowdIndex = index;
    glm::vec3 placed(0.0f);
    const int state = scoop_nav_crowd_agent(crowd, index, &placed.x, nullptr);
    // The place is read back from the crowd, which may differ from the one asked for. It is stored
    // before PlacedOffMesh, which logs it. Setting stepStart to the same point keeps the jump out
    // of the next manual velocity.
    agent.position = mesh.ToGround(placed);
    agent.stepStart = agent.position;
    agent.manualVelocity = glm::vec3(0.0f);
    agent.pinnedRef = at.ref;
    agent.pinnedMeshPos = placed;
    agent.offMesh = false;
    if (state != kNavAgentWalking) {
        if (!mesh.IsEmpty()) PlacedOffMesh(agent);
        return;
    }
    if (agent.hasDestination) RequestDestination(agent);
}

void NavWorld::LeaveCrowd(Agent& agent) {
    if (agent.crowdIndex < 0) return;
    glm::vec3 pos(0.0f);
    // The position is read before the removal, while the index still names this agent. From then
    // on the saved position is the true one.
    scoop_nav_crowd_agent(crowd, agent.crowdIndex, &pos.x, nullptr);
    agent.position = mesh.ToGround(pos);
    scoop_nav_crowd_remove(crowd, agent.crowdIndex);
    agent.crowdIndex = -1;
    agent.manualVelocity = glm::vec3(0.0f);
}

// Needs an agent with a crowd index. The destination is saved as a ground point, not a polygon, so
// it is located anew each time and still works after the mesh has been replaced.
bool NavWorld::RequestDestination(Agent& agent) {
    NavMesh::Location at = mesh.Locate(agent.destination, mesh.SearchExtents());
    if (at.ref == 0) return false;
    return scoop_nav_crowd_request(crowd, agent.crowdIndex, at.ref, &at.meshPos.x) != 0;
}

void NavWorld::Move(int agent, glm::vec3 offset) {
    Agent* a = Find(agent);
    if (!a || a->crowdIndex < 0) return;
    glm::vec3 pos(0.0f), vel(0.0f);
    if (scoop_nav_crowd_agent(crowd, a->crowdIndex, &pos.x, &vel.x) != kNavAgentWalking) return;
    float length = glm::length(glm::vec2(offset.x, offset.z));
    // Also keeps steps from being 0, which would divide by zero below.
    if (length <= 0.0f) return;
    // A steered agent's polygon is the crowd's; find it again where the agent stands.
    NavMesh::PolyRef ref = a->pinnedRef;
    // While the crowd steers an agent, pinnedRef is not kept up to date. The search box is small,
    // 0.1 to each side and the climb height plus 0.1 up and down, so that it finds the polygon
    // underfoot and not a neighbour's.
    if (a->hasDestination || ref == 0) {
        const float s = 0.1f;
        NavMesh::Location at = mesh.Locate(mesh.ToGround(pos), glm::vec3(s, mesh.climb + s, s));
        if (at.ref == 0) return;
        ref = at.ref;
    }
    // A length of 1.2 gives ceil(2.4) = 3 pieces of 0.4, each within the limit.
    int steps = static_cast<int>(std::ceil(length / kMaxMoveStep));
    glm::vec3 piece(offset.x / static_cast<float>(steps), 0.0f, offset.z / static_cast<float>(steps));
    for (int i = 0; i < steps; ++i) {
        glm::vec3 target = pos + piece;
        glm::vec3 next(0.0f);
        const NavMesh::PolyRef reached = scoop_nav_move_along(mesh.handle, ref, &pos.x, &target.x, &next.x);
        // Each piece starts from the polygon and point the last one reached, so height follows the
        // surface. If a piece fails, the progress made before it is kept.
        if (reached == 0) break;
        ref = reached;
        pos = next;
    }
    // The velocity read at the start is handed back, so a nudge does not stop a walking agent.
    scoop_nav_crowd_place(crowd, a->crowdIndex, ref, &pos.x, &vel.x);
    a->pinnedRef = ref;
    a->pinnedMeshPos = pos;
    // Placing restarts the corridor: a steered agent asks for its goal again from here.
    if (a->hasDestination) RequestDestination(*a);
}

bool NavWorld::Warp(int agent, glm::vec3 pos) {
    Agent* a = Find(agent);
    if (!a) return false;
    // The point is located before anything changes, so a failed warp leaves the agent, its crowd
    // slot and its destination as they were.
    NavMesh::Location at = mesh.Locate(pos, mesh.SearchExtents());
    if (at.ref == 0) return false;
    if (a->crowdIndex >= 0) {
        // Leaving and rejoining restarts the agent at the new place, and JoinCrowd asks for a kept
        // destination again from there. A disabled agent only has its saved position changed.
        scoop_nav_crowd_remove(crowd, a->crowdIndex);
        a->crowdIndex = -1;
    }
    a->position = mesh.ToGround(at.meshPos);
    a->stepStart = a->position;
    a->manualVelocity = glm::vec3(0.0f);
    if (a->enabled) JoinCrowd(*a);
    return true;
}

bool NavWorld::SetDestination(int agent, glm::vec3 point) {
    Agent* a = Find(agent);
    if (!a) return false;
    NavMesh::Location at = mesh.Locate(point, mesh.SearchExtents());
    if (at.ref == 0) return false;
    // An enabled agent must be walking to accept a destination. A disabled one just stores it, and
    // JoinCrowd requests it once the agent is enabled.
    if (a->enabled) {
        if (a->crowdIndex < 0) return false;
        if (scoop_nav_crowd_agent(crowd, a->crowdIndex, nullptr, nullptr) != kNavAgentWalking) return false;
    }
    a->hasDestination = true;
    a->destination = mesh.ToGround(at.meshPos);
    if (a->crowdIndex < 0) return true;
    return scoop_nav_crowd_request(crowd, a->crowdIndex, at.ref, &at.meshPos.x) != 0;
}

void NavWorld::ClearDestination(int agent) {
    Agent* a = Find(agent);
    if (!a) return;
    a->hasDestination = false;
    if (a->crowdIndex < 0) return;
    scoop_nav_crowd_reset_target(crowd, a->crowdIndex);
    glm::vec3 pos(0.0f);
    scoop_nav_crowd_agent(crowd, a->crowdIndex, &pos.x, nullptr);
    // From here Move drives it, starting from the polygon it walked to.
    const float s = 0.1f;
    NavMesh::Location at = mesh.Locate(mesh.ToGround(pos), glm::vec3(s, mesh.climb + s, s));
    // If nothing is found this is 0, and Move then looks for the polygon itself.
    a->pinnedRef = at.ref;
    a->pinnedMeshPos = pos;
    // Manual velocity is measured from here, so distance walked under steering does not count as a
    // manual move.
    a->stepStart = mesh.ToGround(pos);
    a->manualVelocity = glm::vec3(0.0f);
}

void NavWorld::SetSpeed(int agent, float speed) {
    Agent* a = Find(agent);
    if (!a) return;
    a->params.speed = speed;
    if (a->crowdIndex < 0) return;
    const CrowdParams params(a->params);
    // The crowd has its own parameters, so they are sent again; out of the crowd, the saved ones
    // are used by the next JoinCrowd.
    scoop_nav_crowd_set_params(crowd, a->crowdIndex, params.values);
}

void NavWorld::SetAcceleration(int agent, float acceleration) {
    Agent* a = Find(agent);
    if (!a) return;
    a->params.acceleration = acceleration;
    if (a->crowdIndex < 0) return;
    const CrowdParams params(a->params);
    scoop_nav_crowd_set_params(crowd, a->crowdIndex, params.values);
}

glm::vec3 NavWorld::Position(int agent) const {
    const Agent* a = Find(agent);
    if (!a) return glm::vec3(0.0f);
    // The saved position counts only out of the crowd; for an agent in it, that copy may be old.
    if (a->crowdIndex < 0) return a->position;
    glm::vec3 pos(0.0f);
    scoop_nav_crowd_agent(crowd, a->crowdIndex, &pos.x, nullptr);
    return mesh.ToGround(pos);
}

glm::vec3 NavWorld::Velocity(int agent) const {
    const Agent* a = Find(agent);
    if (!a || a->crowdIndex < 0) return glm::vec3(0.0f);
    // A manually driven agent reports the speed of its moves as measured by the last Update, not
    // the crowd's figure.
    if (!a->hasDestination) return a->manualVelocity;
    glm::vec3 vel(0.0f);
    scoop_nav_crowd_agent(crowd, a->crowdIndex, nullptr, &vel.x);
    return vel;
}

void NavWorld::Update(float dt) {
    // The manual velocity is divided by dt, so a zero step must not get past here.
    if (dt <= 0.0f || crowd == 0) return;
    // As native: agents without a destination show the crowd how they moved, then are put back.
    for (Agent& a : agents) {
        if (!a.alive || a.crowdIndex < 0 || a.hasDestination) continue;
        // Takes in the moves made since the last Update: going from x = 1.0 to 1.1 with dt = 0.02
        // gives a velocity of 5. The same point is where the agent is put back after the crowd
        // step.
        scoop_nav_crowd_agent(crowd, a.crowdIndex, &a.pinnedMeshPos.x, nullptr);
        a.manualVelocity = (mesh.ToGround(a.pinnedMeshPos) - a.stepStart) / dt;
        scoop_nav_crowd_set_velocity(crowd, a.crowdIndex, &a.manualVelocity.x);
    }
    scoop_nav_crowd_update(crowd, dt);
    for (Agent& a : agents) {
        if (!a.alive || a.crowdIndex < 0) continue;
        if (!a.hasDestination) {
            scoop_nav_crowd_place(crowd, a.crowdIndex, a.pinnedRef, &a.pinnedMeshPos.x, &a.manualVelocity.x);
        }
        glm::vec3 pos(0.0f);
        scoop_nav_crowd_agent(crowd, a.crowdIndex, &pos.x, nullptr);
        // Recorded for steered agents too, after the others are put back, so the next step
        // measures from where each one really stands.
        a.stepStart = mesh.ToGround(pos);
    }
}

}  // namespace scoop
