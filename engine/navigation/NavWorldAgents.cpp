#include "engine/navigation/NavWorld.h"

#include <cassert>

// The agent table of a navigation world.

namespace scoop {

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

bool NavWorld::HasDestination(int agent) const {
    const Agent* a = Find(agent);
    return a && a->hasDestination;
}

const NavAgentParams& NavWorld::Params(int agent) const {
    static const NavAgentParams none;
    const Agent* a = Find(agent);
    return a ? a->params : none;
}

}  // namespace scoop
