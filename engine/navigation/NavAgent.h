#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

namespace scoop {

class NavWorld;
struct NavBuildInput;

// A piece of walkable ground: the top face of the node's box, `size` in x and z at the
// node's height, turned with the node's yaw and scaled with it.
class NavGround : public Behaviour {
public:
    Vec2 size{1.0f};
};

// A building footprint cut out of the walkable ground: a box of `size` around `center`
// in the node's space.
class NavObstacleBox : public Behaviour {
public:
    Vec3 center{0.0f};
    Vec3 size{1.0f};
};

// An agent on the scene's navigation mesh. Move slides along the mesh and never leaves it;
// SetDestination walks there. The node follows its agent.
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

    // Engine internals.
    int agent = -1;
    Vec3 lastSynced{0.0f};
    void SyncFromWorld(float dt);
    void SyncToWorld();

private:
    float SqrDistanceXZ(Vec3 p) const;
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
    void Add(NavAgent& a);
    void Remove(NavAgent& a);
    // The ground pieces and footprints of the scene's active nodes, as the mesh is built from.
    static NavBuildInput GatherSources(Scene& scene);

private:
    void Build(Scene& scene);
    std::unique_ptr<NavWorld> world;
    // What the mesh was made from, kept for building it after all; the baked file's name while
    // its mesh is in use.
    std::unique_ptr<NavBuildInput> sources;
    std::string bakedFile;
    std::vector<Ref<NavAgent>> agents;
};

}  // namespace scoop
