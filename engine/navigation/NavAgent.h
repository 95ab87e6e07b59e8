#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavFootprints.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

namespace scoop {

class Node;
class NavWorld;
struct NavBuildInput;
struct NavObstacle;

// A piece of walkable ground: the top face of the node's box, `size` in x and z at the
// node's height, turned with the node's yaw and scaled with it. `agentRadius`, when set, is how
// far the mesh keeps agents off every footprint (the largest of a scene's pieces counts; 0 leaves
// it to the build settings).
class NavGround : public Behaviour {
public:
    Vec2 size{1.0f};
    float agentRadius = 0.0f;
};

// A building footprint cut out of the walkable ground: a box of `size` around `center`
// in the node's space.
class NavObstacleBox : public Behaviour {
public:
    Vec3 center{0.0f};
    Vec3 size{1.0f};
};

// A part of an agent's body: a box in the agent node's own space, of which only the extent on
// the ground counts. It sits on the agent's node; while one of `parts` is active in the hierarchy
// (always, when none is given) the agent's Move keeps it off every footprint and other agents are
// pushed out of it. The truck has boxes for each of its two trucks, which count while one of that
// truck's cabin models shows (the claw truck's arm reaches further than the shovel).
class NavBodyBox : public Behaviour {
public:
    Vec3 center{0.0f};
    Vec3 size{0.0f};
    std::vector<Ref<Node>> parts;
};

// An agent on the scene's navigation mesh. Move slides along the mesh and never leaves it;
// SetDestination walks there. The node follows its agent.
//
// An agent with a body (NavBodyBox) moves as a solid: Move takes the node's rotation as the
// heading asked for and keeps every body box off the footprints, sliding along them; a turn that
// does not fit is made by half or not at all, and the node's rotation is set to the one taken.
class NavAgent : public Behaviour {
public:
    float speed = 3.5f;
    float acceleration = 8.0f;
    float radius = 0.6f;
    float height = 2.0f;
    // Degrees per second the node turns towards its walking direction (0 keeps the heading).
    float angularSpeed = 360.0f;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Move(Vec3 offset);
    bool SetDestination(Vec3 point);
    void ResetPath();
    bool HasPath() const;
    Vec3 Velocity() const;
    bool Warp(Vec3 position);
    void SetSpeed(float s);
    void SetAcceleration(float a);

    // The active body boxes as ground rectangles, were the node at `position` turned by
    // `rotation`; empty without a body.
    void BodyAt(Vec3 position, Quat rotation, std::vector<NavRect>& out);
    bool HasBody();

    // Engine internals.
    int agent = -1;
    Vec3 lastSynced{0.0f};
    void SyncFromWorld(float dt);
    // True when the node had been placed by game code and the agent was put there.
    bool SyncToWorld();
    // A body that came to overlap a footprint or was turned without a Move (another truck's
    // longer body shown, a turn while standing) is settled as a Move of nothing settles it.
    void SettleBody(NavWorld& w, const NavFootprints& prints);

private:
    float SqrDistanceXZ(Vec3 p) const;
    void FindBody();
    void MoveBody(NavWorld& w, const NavFootprints& prints, Vec3 offset, bool placed);
    // Where the body at `at`, turned by `rotation`, fits after pushes out of the footprints it
    // overlaps; empty when that takes more than maxPush (a short push when moving).
    std::optional<Vec3> Clear(const NavFootprints& prints, Vec3 at, Quat rotation, float maxPush = kMovePush);
    // The pushes that free a body add up to no more than this in one step: a turn whose nose
    // would swing deeper into a wall is refused rather than shoving the truck aside.
    static constexpr float kMovePush = 0.75f;

    std::vector<Ref<NavBodyBox>> bodyBoxes;
    bool bodyFound = false;
    // The rotation the body last moved with; a new one is a turn asked for.
    Quat bodyRotation = math::Identity;
    bool bodyRotationSet = false;
    bool backingOff = false;
    std::vector<NavRect> scratch;
};

// Makes the scene's navigation mesh from its ground pieces and obstacles on first use (from the
// mesh baked beside the scene file when it was baked from the same sources, else by building)
// and steps the crowd after every FixedUpdate. A baked mesh that an agent is put down off is not
// the scene's after all: the mesh is built from the same sources instead, under the same agents.
class NavigationSystem : public SceneSystem {
public:
    NavigationSystem();
    ~NavigationSystem() override;
    void FixedStep(Scene& scene, float dt) override;
    int Order() const override { return 50; }

    NavWorld& World(Scene& scene);
    bool HasMesh() const;
    // True while the mesh in use came from the baked file.
    bool MeshIsBaked() const { return !bakedFile.empty(); }
    // After an agent was put down (joined, enabled): off a baked mesh, the mesh is built instead.
    void Placed(int agent);
    // The footprints the mesh was cut from (built with the mesh).
    const NavFootprints& Footprints() const { return footprints; }
    void Add(NavAgent& a);
    void Remove(NavAgent& a);
    // The ground pieces and footprints of the scene's active nodes, as the mesh is built from.
    static NavBuildInput GatherSources(Scene& scene);
    static NavObstacle FootprintOf(const NavObstacleBox& box);

private:
    void Build(Scene& scene);
    void GatherFootprints(Scene& scene);
    // Which footprints hold bodies off: those whose objects show.
    void RefreshFootprints();
    // Other agents standing in a body's boxes are moved out along the mesh.
    void PushOutOfBodies();
    std::unique_ptr<NavWorld> world;
    // What the mesh was made from, kept for building it after all; the baked file's name while
    // its mesh is in use.
    std::unique_ptr<NavBuildInput> sources;
    std::string bakedFile;
    NavFootprints footprints;
    std::vector<Ref<NavObstacleBox>> footprintOwners;
    std::vector<NavRect> bodyRects;
    std::vector<Ref<NavAgent>> agents;
};

}  // namespace scoop
