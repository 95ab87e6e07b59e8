/*
 * Moves agents over a navigation mesh with a Detour crowd. An agent's record outlives its place in
 * the crowd: while crowdIndex is negative the record holds the position, otherwise the crowd's
 * npos does, and joining or leaving carries it across. Agents with a destination are steered by
 * the crowd; the others go only where Move puts them, and Update pins them there while the crowd
 * steps. Positions inside the crowd are in mesh space, so they pass through ToGround on the way
 * out.
 */
#include "engine/navigation/NavWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <cassert>
#include <cmath>
#include <cstdio>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Debug.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavPolyFlags.h"

namespace scoop {
namespace {

// moveAlongSurface records at most 16 visited polygons per call; long offsets are split so the
// last one recorded is really the polygon the agent ends on.
constexpr float kMaxMoveStep = 0.5f;

dtCrowdAgentParams CrowdParams(const NavAgentParams& params) {
    dtCrowdAgentParams p{};
    p.radius = params.radius;
    p.height = params.height;
    p.maxAcceleration = params.acceleration;
    p.maxSpeed = params.speed;
    // Both ranges scale with the radius: 0.6 gives a neighbour search of 4.8 and path shortcuts
    // looked for up to 18 away.
    p.collisionQueryRange = params.radius * 8.0f;
    p.pathOptimizationRange = params.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // Slot 0 for both avoidance and filter: these are the slots CreateCrowd sets up.
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

}  // namespace

NavWorld::NavWorld(const NavBuildResult& built, NavWorldSettings s) : settings(s), mesh(built) {
    CreateCrowd();
}

void NavWorld::CreateCrowd() {
    crowd = std::make_unique<dtCrowd>();
    // The crowd keeps a bare pointer to the Detour mesh, so the mesh must be built first and must
    // outlive the crowd.
    if (!crowd->init(settings.maxAgents, settings.maxAgentRadius, mesh.mesh.get())) {
        Debug::Log("navigation: could not create the crowd");
    }
    dtQueryFilter* filter = crowd->getEditableFilter(0);
    filter->setIncludeFlags(kNavPolyWalk);
    filter->setExcludeFlags(0);
    // RecastDemo's medium avoidance quality: a quarter of the default's samples, still smooth.
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
}

// Agents keep their crowdIndex here, and LeaveCrowd reads positions through the crowd, so agents
// have to leave before it is dropped.
void NavWorld::DropCrowd() {
    crowd.reset();
}

// Defaulted here, where the Detour headers make dtCrowd a complete type that its owner can delete.
NavWorld::~NavWorld() = default;
NavWorld::NavWorld(NavWorld&&) noexcept = default;
NavWorld& NavWorld::operator=(NavWorld&&) noexcept = default;

void NavWorld::RemoveAgent(int agent) {
    Agent* a = Find(agent);
    if (!a) return;
    // Must come before the record is reset, which loses the index the crowd knows the agent by.
    if (a->crowdIndex >= 0) crowd->removeAgent(a->crowdIndex);
    *a = Agent{};
    a->alive = false;
}

void NavWorld::JoinCrowd(Agent& agent) {
    NavMesh::Location at = mesh.Locate(agent.position, mesh.SearchExtents());
    // With no polygon in reach the agent is still added, at its own position. It then holds a
    // crowd slot without walking, which is why Move and SetDestination check the state as well as
    // the index.
    glm::vec3 meshPos = at.ref != 0 ? at.meshPos : mesh.ToMesh(agent.position);
    dtCrowdAgentParams params = CrowdParams(agent.params);
    int index = crowd->addAgent(&meshPos.x, &params);
    if (index < 0) {
        Debug::Log("navigation: the crowd is full; an agent stays still at " + Describe(agent.position));
        return;
    }
    agent.crowdIndex = index;
    const dtCrowdAgent* placed = crowd->getAgent(index);
    // The crowd may have snapped the agent onto the mesh, so the record takes the placed position.
    // Starting stepStart there too keeps the snap from counting as movement in the next Update.
    agent.position = mesh.ToGround(glm::make_vec3(placed->npos));
    agent.stepStart = agent.position;
    agent.manualVelocity = glm::vec3(0.0f);
    agent.offMesh = false;
    if (placed->state != DT_CROWDAGENT_STATE_WALKING) {
        // An empty mesh was reported when it was built; say nothing more per agent.
        if (!mesh.IsEmpty()) PlacedOffMesh(agent);
        return;
    }
    // A destination set while the agent was outside the crowd, or kept through a Warp, is
    // requested now.
    if (agent.hasDestination) RequestDestination(agent);
}

void NavWorld::LeaveCrowd(Agent& agent) {
    if (agent.crowdIndex < 0) return;
    // Read before removeAgent, while the slot is still this agent's. hasDestination stays set, so
    // JoinCrowd can resume the journey.
    agent.position = mesh.ToGround(glm::make_vec3(crowd->getAgent(agent.crowdIndex)->npos));
    crowd->removeAgent(agent.crowdIndex);
    agent.crowdIndex = -1;
    agent.manualVelocity = glm::vec3(0.0f);
}

// The agent must already be in the crowd, since its crowdIndex is used unchecked. The stored
// destination is a ground point, so its polygon is looked up again.
bool NavWorld::RequestDestination(Agent& agent) {
    NavMesh::Location at = mesh.Locate(agent.destination, mesh.SearchExtents());
    if (at.ref == 0) return false;
    return crowd->requestMoveTarget(agent.crowdIndex, at.ref, &at.meshPos.x);
}

void NavWorld::Move(int agent, glm::vec3 offset) {
    Agent* a = Find(agent);
    if (!a || a->crowdIndex < 0) return;
    dtCrowdAgent* ag = crowd->getEditableAgent(a->crowdIndex);
    if (ag->state != DT_CROWDAGENT_STATE_WALKING) return;
    float length = glm::length(glm::vec2(offset.x, offset.z));
    if (length <= 0.0f) return;

    // The corridor does moveAlongSurface from its first polygon, keeps the last visited one and
    // takes the height with getPolyHeight; it also trims a steered agent's path to match.
    int steps = static_cast<int>(std::ceil(length / kMaxMoveStep));
    // The offset's y is ignored, as the surface sets the height. An x offset of 1.2 makes ceil(1.2
    // / 0.5) = 3 steps of 0.4 each.
    glm::vec3 piece(offset.x / static_cast<float>(steps), 0.0f, offset.z / static_cast<float>(steps));
    const dtQueryFilter* filter = crowd->getFilter(ag->params.queryFilterType);
    for (int i = 0; i < steps; ++i) {
        // Each step starts from where the corridor really ended, so a step cut short by a wall
        // carries over into the next. A failed step ends the move but keeps the ground already
        // gained.
        glm::vec3 target = glm::make_vec3(ag->corridor.getPos()) + piece;
        if (!ag->corridor.movePosition(&target.x, mesh.query.get(), filter)) break;
    }
    // Position and Update read npos, not the corridor, so the two must agree after a move.
    dtVcopy(ag->npos, ag->corridor.getPos());
}

bool NavWorld::Warp(int agent, glm::vec3 pos) {
    Agent* a = Find(agent);
    if (!a) return false;
    // Looked up before anything changes, so a warp to a point off the mesh returns false and
    // leaves the agent as it was.
    NavMesh::Location at = mesh.Locate(pos, mesh.SearchExtents());
    if (at.ref == 0) return false;
    // The crowd has no teleport; leaving and joining again resets the corridor and velocity.
    if (a->crowdIndex >= 0) {
        crowd->removeAgent(a->crowdIndex);
        a->crowdIndex = -1;
    }
    a->position = mesh.ToGround(at.meshPos);
    a->stepStart = a->position;
    a->manualVelocity = glm::vec3(0.0f);
    // JoinCrowd starts from the position set above and asks for any kept destination again. A
    // disabled agent only has its record moved.
    if (a->enabled) JoinCrowd(*a);
    return true;
}

bool NavWorld::SetDestination(int agent, glm::vec3 point) {
    Agent* a = Find(agent);
    if (!a) return false;
    // The last lookup is remembered, failures included, and reused while exactly the same point is
    // asked for. A point that finds no polygon leaves the earlier destination in force.
    if (!a->askedValid || point != a->askedPoint) {
        a->askedAt = mesh.Locate(point, mesh.SearchExtents());
        a->askedPoint = point;
        a->askedValid = true;
    }
    const NavMesh::Location at = a->askedAt;
    if (at.ref == 0) return false;
    if (a->enabled) {
        if (a->crowdIndex < 0) return false;
        if (crowd->getAgent(a->crowdIndex)->state != DT_CROWDAGENT_STATE_WALKING) return false;
    }
    const glm::vec3 destination = mesh.ToGround(at.meshPos);
    // The same point asked for again (people re-aim at their goal every frame) keeps the path
    // already planned or being planned instead of searching it anew.
    if (a->hasDestination && a->crowdIndex >= 0 && destination == a->destination) {
        const dtCrowdAgent* ag = crowd->getAgent(a->crowdIndex);
        // A target that is missing, failed or velocity-driven has no path worth keeping, so it
        // falls through to a new request.
        if (ag->targetRef == at.ref && ag->targetState != DT_CROWDAGENT_TARGET_NONE &&
            ag->targetState != DT_CROWDAGENT_TARGET_FAILED && ag->targetState != DT_CROWDAGENT_TARGET_VELOCITY) {
            return true;
        }
    }
    a->hasDestination = true;
    a->destination = destination;
    // A disabled agent asks when it is enabled again.
    if (a->crowdIndex < 0) return true;
    return crowd->requestMoveTarget(a->crowdIndex, at.ref, &at.meshPos.x);
}

void NavWorld::ClearDestination(int agent) {
    Agent* a = Find(agent);
    if (!a) return;
    a->hasDestination = false;
    if (a->crowdIndex < 0) return;
    crowd->resetMoveTarget(a->crowdIndex);
    // From here on Update derives the velocity from movement since stepStart, so it begins at the
    // current position, and the velocity reads zero until the next step.
    a->stepStart = Position(agent);
    a->manualVelocity = glm::vec3(0.0f);
}

void NavWorld::SetSpeed(int agent, float speed) {
    Agent* a = Find(agent);
    if (!a) return;
    a->params.speed = speed;
    if (a->crowdIndex < 0) return;
    // updateAgentParameters replaces the whole set, so it is rebuilt from the stored parameters.
    // An agent outside the crowd gets the new speed when it joins.
    dtCrowdAgentParams params = CrowdParams(a->params);
    crowd->updateAgentParameters(a->crowdIndex, &params);
}

void NavWorld::SetAcceleration(int agent, float acceleration) {
    Agent* a = Find(agent);
    if (!a) return;
    a->params.acceleration = acceleration;
    if (a->crowdIndex < 0) return;
    dtCrowdAgentParams params = CrowdParams(a->params);
    crowd->updateAgentParameters(a->crowdIndex, &params);
}

glm::vec3 NavWorld::Position(int agent) const {
    const Agent* a = Find(agent);
    if (!a) return glm::vec3(0.0f);
    if (a->crowdIndex < 0) return a->position;
    return mesh.ToGround(glm::make_vec3(crowd->getAgent(a->crowdIndex)->npos));
}

glm::vec3 NavWorld::Velocity(int agent) const {
    const Agent* a = Find(agent);
    if (!a || a->crowdIndex < 0) return glm::vec3(0.0f);
    if (!a->hasDestination) return a->manualVelocity;
    return glm::make_vec3(crowd->getAgent(a->crowdIndex)->vel);
}

void NavWorld::Update(float dt) {
    // dt divides the distance moved below, so a zero step must not get through.
    if (dt <= 0.0f) return;
    // Agents without a destination are driven by Move alone. Show the crowd how they moved
    // since the last step so the others avoid them, then undo whatever the crowd did to them.
    for (Agent& a : agents) {
        if (!a.alive || a.crowdIndex < 0 || a.hasDestination) continue;
        dtCrowdAgent* ag = crowd->getEditableAgent(a.crowdIndex);
        a.pinnedRef = ag->corridor.getFirstPoly();
        a.pinnedMeshPos = glm::make_vec3(ag->npos);
        // Distance over time since the last step: 0.1 units moved with a dt of 0.05 shows the
        // crowd a velocity of 2.
        a.manualVelocity = (mesh.ToGround(a.pinnedMeshPos) - a.stepStart) / dt;
        dtVcopy(ag->vel, &a.manualVelocity.x);
        dtVcopy(ag->dvel, &a.manualVelocity.x);
    }
    crowd->update(dt, nullptr);
    for (Agent& a : agents) {
        if (!a.alive || a.crowdIndex < 0) continue;
        dtCrowdAgent* ag = crowd->getEditableAgent(a.crowdIndex);
        if (!a.hasDestination) {
            // Position, corridor and velocity go back together; restoring npos alone would leave
            // the corridor where the crowd pushed it, and the next Move would start from there.
            ag->corridor.reset(a.pinnedRef, &a.pinnedMeshPos.x);
            dtVcopy(ag->npos, &a.pinnedMeshPos.x);
            dtVcopy(ag->vel, &a.manualVelocity.x);
        }
        // Recorded for steered agents too, so one that loses its destination is measured from its
        // latest place.
        a.stepStart = mesh.ToGround(glm::make_vec3(ag->npos));
    }
}

}  // namespace scoop
