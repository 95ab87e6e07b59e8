#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace scoop {

class MeshRenderer;
class Node;
class Scene;

// The scene renderer's instances, kept from one frame to the next instead of gathered anew,
// and apart from GL so they can be tested without a GPU. What lies still (most of a town:
// roads, houses, trees, fences) sits in static buckets the GPU keeps; only what changed in
// them is uploaded again. What moves is streamed every frame. A renderer that has not changed
// for kSettleFrames frames joins the static buckets; one that changes leaves a hole there (an
// instance drawn as nothing) until the bucket is compacted.
//
// A frame does not read every renderer: the scene's RenderList says which came, went or had
// their material changed, and the nodes' marks (Node::MovedSince) lead down to the subtrees
// where something moved; everything else is as it was.
class SceneBatches {
public:
    // One drawn instance, as the shader reads it.
    struct Instance {
        glm::mat4 model;
        Vec4 color;
        Vec4 emission;  // rgb emission, w: the pattern (see Pattern)
        Vec4 uv;        // xy scale, zw offset of "_MainTex"
    };
    enum Pattern { kPlain = 0, kStripes = 1, kChecker = 2, kRoad = 3, kBlob = 4, kParticle = 5, kOutline = 6 };

    static constexpr int kMeshes = 6;
    // The blob shadows' bucket, after one bucket per mesh.
    static constexpr int kShadows = kMeshes;
    static constexpr int kBuckets = kMeshes + 1;
    static constexpr int kSettleFrames = 30;

    struct Bucket {
        std::vector<Instance> instances;
        std::vector<int32_t> owners;  // the slot of each instance; -1 a hole
        size_t holes = 0;
        // Since the last ClearChanges: instances rewritten in place or appended, and whether
        // the whole bucket was (compacted, or made afresh).
        std::vector<uint32_t> changed;
        bool rewritten = false;
        size_t Live() const { return instances.size() - holes; }
    };

    // Brings everything up to the scene as it is now, seen from a camera at camPos looking
    // along camForward (the see-through instances are ordered by that).
    void Update(Scene& scene, Vec3 camPos, Vec3 camForward, float shadowHeight);
    // Forgets everything (a lost GL context keeps nothing).
    void Reset();
    void ClearChanges();

    const Bucket& Static(int bucket) const { return statics[static_cast<size_t>(bucket)]; }
    const std::vector<Instance>& Moving(int bucket) const { return moving[static_cast<size_t>(bucket)]; }
    // The see-through instances, farthest first, and the mesh of each.
    const std::vector<Instance>& Transparent() const { return transparent; }
    const std::vector<int>& TransparentMeshes() const { return transparentMeshes; }
    // Drawn instances, shadows included (holes are not).
    size_t InstanceCount() const;

    static const Instance kHole;

private:
    struct Entry {
        bool live = false;
        bool transparent = false;
        bool shadow = false;
        bool settled = false;      // in the static buckets (its shadow too), not streamed
        bool inMovers = false;
        bool inSeeThrough = false;
        int mesh = 0;
        int quiet = 0;  // frames without a change while not settled
        uint32_t generation = 0;
        uint64_t order = 0;
        uint64_t changedFrame = 0;
        int32_t staticIndex = -1;  // in Static(mesh), or -1
        int32_t shadowIndex = -1;  // in Static(kShadows), or -1
        Instance instance;
        Instance blob;
    };
    struct Sorted {
        float depth;
        uint64_t order;
        uint32_t slot;
    };
    // The material's part of an entry, then its placement from the node's world matrix.
    void Read(Entry& e, const MeshRenderer& r) const;
    void Locate(Entry& e, const Node& node, const glm::mat4& world) const;
    void Sync(uint32_t slot, const MeshRenderer* r, uint32_t generation, uint64_t order);
    void Refresh(uint32_t slot, const MeshRenderer& r);
    void Moved(uint32_t slot, const Node& node, const glm::mat4& world);
    // Takes next's instances if they differ; a changed entry is streamed again.
    void Take(uint32_t slot, const Entry& next);
    void Unsettle(uint32_t slot);
    void Walk(const Node& node);
    void RefreshTree(const Node& node, const glm::mat4* parentWorld);
    void Settle(uint32_t slot);
    void Unplace(Entry& e);
    void Hole(int bucket, int32_t index);
    void Append(int bucket, uint32_t slot, const Instance& instance, int32_t& index);
    void Compact(int bucket);

    uint64_t serial = 0;     // the RenderList's
    bool fresh = true;       // a new list: what is there at the start goes to the static buckets at once
    uint64_t lookedAt = 0;   // the node marks' clock at the last frame
    uint64_t frameNumber = 0;
    float shadowHeight = 0.0f;
    std::vector<Entry> entries;  // by slot
    std::array<Bucket, kBuckets> statics;
    std::array<std::vector<Instance>, kBuckets> moving;
    std::vector<uint32_t> movers;      // slots not settled (some may have settled or gone since)
    bool moversAdded = false;
    std::vector<uint32_t> seeThrough;  // slots drawn see-through (likewise)
    std::vector<Sorted> sorted;
    std::vector<Instance> transparent;
    std::vector<int> transparentMeshes;
    std::vector<uint32_t> freshOrder;
};

}  // namespace scoop
