#pragma once

// The browser's navigation calls, implemented in web/nav-bridge.js over the navigation
// module. Vectors are three floats; handles are the bridge's, 0 for none.
extern "C" {
int scoop_nav_recast(const float* verts, int vertexCount, const int* tris, int triangleCount,
                     const float* obstacles, int obstacleCount, const float* configFloats,
                     const int* configInts, int* tileSize, int* polygonCount);
void scoop_nav_take_tile(unsigned char* destination);

int scoop_nav_mesh_create(const unsigned char* data, int size, int maxNodes);
void scoop_nav_mesh_destroy(int mesh);
unsigned int scoop_nav_nearest(int mesh, const float* centre, const float* halfExtents, float* nearest);
int scoop_nav_find_path(int mesh, unsigned int startRef, unsigned int endRef, const float* start,
                        const float* end, int maxPath, float* corners, int maxCorners);
unsigned int scoop_nav_move_along(int mesh, unsigned int ref, const float* pos, const float* target,
                                  float* result);

int scoop_nav_crowd_create(int mesh, int maxAgents, float maxAgentRadius);
void scoop_nav_crowd_destroy(int crowd);
// params: radius, height, acceleration, speed
int scoop_nav_crowd_add(int crowd, const float* pos, const float* params);
void scoop_nav_crowd_set_params(int crowd, int index, const float* params);
void scoop_nav_crowd_remove(int crowd, int index);
int scoop_nav_crowd_request(int crowd, int index, unsigned int ref, const float* pos);
void scoop_nav_crowd_reset_target(int crowd, int index);
// The agent's state (1 walking); position and velocity where the pointers are set.
int scoop_nav_crowd_agent(int crowd, int index, float* pos, float* vel);
void scoop_nav_crowd_place(int crowd, int index, unsigned int ref, const float* pos, const float* vel);
void scoop_nav_crowd_set_velocity(int crowd, int index, const float* vel);
void scoop_nav_crowd_update(int crowd, float dt);
}

namespace scoop {
inline constexpr int kNavAgentWalking = 1;
}
