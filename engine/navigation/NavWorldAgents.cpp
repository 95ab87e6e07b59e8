/*
 * Keeps agents in a vector whose index is the agent's id. Entries are marked dead rather than
 * erased, so an id cannot come to mean another agent. Find turns an id into its entry and screens
 * out bad ones, while JoinCrowd and LeaveCrowd do the work in the crowd. Swapping the mesh saves
 * positions, drops the crowd, builds both anew and rejoins the enabled agents.
 */
#include "engine/navigation/NavWorld.h"

#include <cassert>
#include <cstdio>
#include <string>

#include "engine/core/Debug.h"

// The agent table of a navigation world.

namespace scoop {

// A bad id stops a build that has asserts on; with NDEBUG it gives null, so callers still test the
// result.
NavWorld::Agent* NavWorld::Find(int agent) {
    bool valid = IsValidAgent(agent);
    assert(valid && "not a live navigation agent");
    return valid ? &agents[static_cast<size_t>(agent)] : nullptr;
}

const NavWorld::Agent* NavWorld::Find(int agent) const {
    bool valid = IsValidAgent(agent);
    assert(valid && "not a live navigation agent");
    return valid ? &agents[static_cast<size_t>(agent)] : nullptr;
}

bool NavWorld::IsValidAgent(int agent) const {
    return agent >= 0 && static_cast<size_t>(agent) < agents.size() &&
           agents[static_cast<size_t>(agent)].alive;
}

int NavWorld::AddAgent(glm::vec3 pos, const NavAgentParams& params) {
    int id = static_cast<int>(agents.size());
    // Growing the vector may move every agent, so a pointer from Find must not be held across this
    // call.
    Agent& agent = agents.emplace_back();
    agent.params = params;
    agent.position = pos;
    JoinCrowd(agent);
    return id;
}

void NavWorld::SetAgentEnabled(int agent, bool enabled) {
    Agent* a = Find(agent);
    if (!a || a->enabled == enabled) return;
    a->enabled = enabled;
    if (enabled) {
        JoinCrowd(*a);
    } else {
        LeaveCrowd(*a);
    }
}

bool NavWorld::IsAgentEnabled(int agent) const {
    const Agent* a = Find(agent);
    return a && a->enabled;
}

void NavWorld::ReplaceMesh(const NavBuildResult& built) {
    // Each agent keeps where the old crowd had it.
    for (size_t i = 0; i < agents.size(); ++i) {
        Agent& a = agents[i];
        if (!a.alive) continue;
        // Position reads the old crowd and converts with the old mesh, so this comes before the
        // index is cleared and the crowd dropped.
        if (a.crowdIndex >= 0) a.position = Position(static_cast<int>(i));
        a.crowdIndex = -1;
        a.askedValid = false;
    }
    // The crowd holds the mesh: it goes first.
    DropCrowd();
    mesh = NavMesh(built);
    CreateCrowd();
    for (Agent& a : agents) {
        if (a.alive && a.enabled) JoinCrowd(a);
    }
}

bool NavWorld::IsOffMesh(int agent) const {
    const Agent* a = Find(agent);
    return a && a->offMesh;
}

void NavWorld::PlacedOffMesh(Agent& agent) {
    agent.offMesh = true;
    if (reportOffMesh)
        Debug::Log("navigation: agent placed off the mesh at " + Describe(agent.position) +
                   "; it cannot move");
}

std::string NavWorld::Describe(glm::vec3 p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return text;
}

bool NavWorld::HasDestination(int agent) const {
    const Agent* a = Find(agent);
    return a && a->hasDestination;
}

const NavAgentParams& NavWorld::Params(int agent) const {
    // Static, so the reference returned for a bad id outlives the call.
    static const NavAgentParams none;
    const Agent* a = Find(agent);
    return a ? a->params : none;
}

}  // namespace scoop
