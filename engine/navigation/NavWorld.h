#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/navigation/NavMesh.h"

class dtCrowd;

namespace scoop {

struct NavBuildResult;

struct NavAgentParams {
    float radius = 0.6f;
    float height = 2.0f;
    float speed = 3.5f;
    float acceleration = 8.0f;
};

struct NavWorldSettings {
    // Room for the busiest level's townsfolk and the truck, with a margin.
    int maxAgents = 256;
    // The largest agent radius; sizes the crowd's neighbour grid.
    float maxAgentRadius = 2.0f;
};

// The navigation mesh of a scene and the agents walking on it (a Detour crowd).
//
// An agent with a destination is steered by the crowd. An agent without one is driven by Move
// and Warp only: the crowd does not push it (its position is put back after each Update), but
// its velocity from the last step is shown to the others so that they steer around it. Move
// goes through the agent's own path corridor, the same call the crowd moves agents with, so a
// manual nudge of a steered agent keeps its path instead of fighting it.
//
// Agent ids stay valid until RemoveAgent and are never reused. Positions are at ground height.
class NavWorld {
public:
    explicit NavWorld(const NavBuildResult& built, NavWorldSettings settings = {});
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;
    NavWorld(NavWorld&&) noexcept;
    NavWorld& operator=(NavWorld&&) noexcept;

    const NavMesh& Mesh() const { return mesh; }
    NavMesh& Mesh() { return mesh; }

    // Places the agent at the mesh point nearest pos. Off the mesh (or on an empty mesh) the
    // agent still exists where it was put, but cannot move.
    int AddAgent(glm::vec3 pos, const NavAgentParams& params);
    // The agent was last put down off the mesh (not on an empty one) and cannot move.
    bool IsOffMesh(int agent) const;
    // Whether an agent put down off the mesh is logged (on by default); whoever may replace the
    // mesh because of it says so itself instead.
    void ReportOffMesh(bool report) { reportOffMesh = report; }

    // Swaps in another mesh under the same agents: each keeps its id, place, destination and
    // enabled flag, and is put down on the new mesh as AddAgent would.
    void ReplaceMesh(const NavBuildResult& built);
    void RemoveAgent(int agent);
    bool IsValidAgent(int agent) const;

    // A disabled agent leaves the crowd and keeps its position and destination; enabling puts
    // it back there with zero velocity and asks for the destination again.
    void SetAgentEnabled(int agent, bool enabled);
    bool IsAgentEnabled(int agent) const;

    // Slides along the mesh surface by the horizontal part of offset; never leaves the mesh.
    void Move(int agent, glm::vec3 offset);
    // Teleports to the mesh point nearest pos; false when there is none (the agent stays put).
    bool Warp(int agent, glm::vec3 pos);
    // Walks to the mesh point nearest point; false when there is none or the agent cannot move.
    // Asking again for the destination it already walks to keeps the path planned for it.
    bool SetDestination(int agent, glm::vec3 point);
    void ClearDestination(int agent);
    bool HasDestination(int agent) const;

    void SetSpeed(int agent, float speed);
    void SetAcceleration(int agent, float acceleration);
    const NavAgentParams& Params(int agent) const;

    glm::vec3 Position(int agent) const;
    glm::vec3 Velocity(int agent) const;

    void Update(float dt);

    // A point for a log line: "(x, y, z)" to two places.
    static std::string Describe(glm::vec3 p);

private:
    struct Agent {
        bool alive = true;
        bool enabled = true;
        int crowdIndex = -1;  // -1 while disabled or when the crowd had no free slot
        NavAgentParams params;
        glm::vec3 position{0.0f};  // ground height; the truth while out of the crowd
        bool hasDestination = false;
        glm::vec3 destination{0.0f};  // ground height, on the mesh
        glm::vec3 stepStart{0.0f};    // position at the last Update, for manual velocity
        glm::vec3 manualVelocity{0.0f};
        // Where Update puts an agent without a destination back after the crowd step.
        NavMesh::PolyRef pinnedRef = 0;
        glm::vec3 pinnedMeshPos{0.0f};
        // The last point asked for as a destination and where it lies on the (unchanging)
        // mesh: people re-aim at the same walk point every frame, and finding the polygon
        // under it is the dearer half of the request.
        bool askedValid = false;
        glm::vec3 askedPoint{0.0f};
        NavMesh::Location askedAt;
        bool offMesh = false;  // put down off a mesh that has polygons
    };

    Agent* Find(int agent);
    const Agent* Find(int agent) const;
    // Joins the crowd at the agent's saved position and asks for its destination again.
    void JoinCrowd(Agent& agent);
    void LeaveCrowd(Agent& agent);
    bool RequestDestination(Agent& agent);
    void CreateCrowd();
    void DropCrowd();
    // Marks the agent as off the mesh, saying so unless told not to.
    void PlacedOffMesh(Agent& agent);

    NavWorldSettings settings;
    bool reportOffMesh = true;
    NavMesh mesh;
    std::unique_ptr<dtCrowd> crowd;
    std::vector<Agent> agents;
};

}  // namespace scoop
