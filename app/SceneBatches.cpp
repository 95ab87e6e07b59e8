/*
 * Keeps the instances of a scene's mesh renderers from frame to frame, split into static buckets,
 * streamed lists and a depth-sorted see-through list. Update drives it all: it syncs the slots the
 * RenderList reports as changed, walks down to moved nodes, then settles, compacts and sorts. A
 * changed entry leaves the static buckets and joins movers, and it settles again after enough
 * quiet frames. Buckets and entries point at each other (owners against staticIndex and
 * shadowIndex), so both sides must change together. Changes to the static buckets pile up until
 * ClearChanges is called.
 */
#include "app/SceneBatches.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace scoop {
namespace {

// The result is stored in emission.w, hence a float. A texture name that is not listed draws
// plain, just as an empty one does.
float PatternOf(const Material& m) {
    if (m.texture.empty()) return SceneBatches::kPlain;
    if (m.texture == "stripes") return SceneBatches::kStripes;
    if (m.texture == "checker") return SceneBatches::kChecker;
    if (m.texture == "road") return SceneBatches::kRoad;
    if (m.texture == "outline") return SceneBatches::kOutline;
    // A soft disc of its colour, unlit, like the blob shadows: the light a lamp throws.
    if (m.texture == "glow") return SceneBatches::kBlob;
    return SceneBatches::kPlain;
}

// Clamped because the result indexes the buckets: a mesh value of 6 would land among the blob
// shadows, and instead becomes 5.
int MeshOf(const MeshRenderer& r) { return std::clamp(static_cast<int>(r.mesh), 0, SceneBatches::kMeshes - 1); }

// A compacted bucket keeps at least this many holes, so that a few movers do not make it
// rewrite itself over and over.
constexpr size_t kMinHolesToCompact = 64;

}  // namespace

// Every vertex at the origin: each triangle has no area and draws nothing.
const SceneBatches::Instance SceneBatches::kHole = [] {
    Instance i;
    i.model = glm::mat4(0.0f);
    // With w kept at 1 each vertex becomes (0, 0, 0, 1), a proper point, rather than a vector
    // whose w is 0.
    i.model[3][3] = 1.0f;
    i.color = Vec4(0.0f);
    i.emission = Vec4(0.0f);
    i.uv = Vec4(0.0f);
    return i;
}();

// Setting fresh sends the next Update through every slot of the list instead of only the changes.
// The refill marks each instance as changed through Append, so the emptied buckets need no flag of
// their own.
void SceneBatches::Reset() {
    entries.clear();
    movers.clear();
    seeThrough.clear();
    for (Bucket& b : statics) b = Bucket{};
    for (auto& m : moving) m.clear();
    transparent.clear();
    transparentMeshes.clear();
    serial = 0;
    fresh = true;
}

// To be called once the GPU holds the static buckets. Calling it earlier would lose the indexes
// still waiting to be sent, since nothing else remembers them.
void SceneBatches::ClearChanges() {
    for (Bucket& b : statics) {
        b.changed.clear();
        b.rewritten = false;
    }
}

size_t SceneBatches::InstanceCount() const {
    size_t n = transparent.size();
    for (size_t b = 0; b < statics.size(); ++b) n += statics[b].Live() + moving[b].size();
    return n;
}

// Needs a renderer that sits on a node; one without a material is read as if it had a default one.
void SceneBatches::Read(Entry& e, const MeshRenderer& r) const {
    static const Material fallback;
    const Material& mat = r.SharedMaterial() ? *r.SharedMaterial() : fallback;
    e.instance.color = mat.color;
    e.instance.emission = Vec4(mat.emission, PatternOf(mat));
    e.instance.uv = Vec4(mat.textureScale, mat.GetTextureOffset("_MainTex"));
    e.transparent = mat.transparent || mat.color.a < 0.999f;
    e.mesh = MeshOf(r);
    e.shadow = r.castShadow;
    // Comes after castShadow is read, because Locate fills the blob only for an entry whose shadow
    // flag is already set.
    Locate(e, *r.GetNode(), r.GetNode()->LocalToWorld());
}

void SceneBatches::Locate(Entry& e, const Node& node, const glm::mat4& world) const {
    e.instance.model = world;
    if (e.shadow) {
        const Vec3 pos(world[3]);
        const Vec3 s = node.LossyScale();
        // The blob is a circle sized by the wider horizontal axis, and height plays no part: a
        // scale of (2, 5, 1) gives 1.2 * 2 = 2.4. It lies at shadowHeight however high the node
        // is.
        const float d = 1.2f * std::max(std::abs(s.x), std::abs(s.z));
        e.blob.model = glm::scale(glm::translate(glm::mat4(1.0f), Vec3(pos.x, shadowHeight, pos.z)), Vec3(d, 1.0f, d));
        e.blob.color = Vec4(0.05f, 0.08f, 0.12f, 0.32f);
        e.blob.emission = Vec4(0.0f, 0.0f, 0.0f, kBlob);
        e.blob.uv = Vec4(1.0f, 1.0f, 0.0f, 0.0f);
    }
}

// Blanks the place instead of erasing it, so the indexes held by other entries stay valid. The
// caller must forget its own index, as Unplace does.
void SceneBatches::Hole(int bucket, int32_t index) {
    Bucket& b = statics[static_cast<size_t>(bucket)];
    b.instances[static_cast<size_t>(index)] = kHole;
    b.owners[static_cast<size_t>(index)] = -1;
    ++b.holes;
    b.changed.push_back(static_cast<uint32_t>(index));
}

// The index parameter is the entry's own staticIndex or shadowIndex, written here so that entry
// and owner list agree from the start.
void SceneBatches::Append(int bucket, uint32_t slot, const Instance& instance, int32_t& index) {
    Bucket& b = statics[static_cast<size_t>(bucket)];
    index = static_cast<int32_t>(b.instances.size());
    b.instances.push_back(instance);
    b.owners.push_back(static_cast<int32_t>(slot));
    b.changed.push_back(static_cast<uint32_t>(index));
}

// Has to run while e.mesh still names the bucket the instance is in; with the new mesh already set
// it would blank another entry's place. For an entry that is not in the buckets both indexes are
// -1 and nothing happens.
void SceneBatches::Unplace(Entry& e) {
    if (e.staticIndex >= 0) Hole(e.mesh, e.staticIndex);
    if (e.shadowIndex >= 0) Hole(kShadows, e.shadowIndex);
    e.staticIndex = -1;
    e.shadowIndex = -1;
}

// A see-through entry puts only its shadow into the buckets. Its own instance needs a new depth
// order each frame, so it is drawn from the sorted list instead.
void SceneBatches::Settle(uint32_t slot) {
    Entry& e = entries[slot];
    if (!e.transparent) Append(e.mesh, slot, e.instance, e.staticIndex);
    if (e.shadow) Append(kShadows, slot, e.blob, e.shadowIndex);
}

// Closes the holes in place and keeps the order; the write position never passes the read
// position. Owners 4, -1, 7 become 4, 7, and the index stored in entry 7 goes from 2 to 1.
void SceneBatches::Compact(int bucket) {
    Bucket& b = statics[static_cast<size_t>(bucket)];
    size_t to = 0;
    for (size_t from = 0; from < b.instances.size(); ++from) {
        const int32_t owner = b.owners[from];
        if (owner < 0) continue;
        b.instances[to] = b.instances[from];
        b.owners[to] = owner;
        Entry& e = entries[static_cast<size_t>(owner)];
        (bucket == kShadows ? e.shadowIndex : e.staticIndex) = static_cast<int32_t>(to);
        ++to;
    }
    b.instances.resize(to);
    b.owners.resize(to);
    b.holes = 0;
    // The recorded indexes may now name other instances, so they are replaced by the flag that has
    // the whole bucket sent.
    b.changed.clear();
    b.rewritten = true;
}

// Callers have already taken the entry out of the buckets or know it was never there. The inMovers
// and inSeeThrough flags keep a slot from being listed twice, which would draw it twice.
void SceneBatches::Unsettle(uint32_t slot) {
    Entry& e = entries[slot];
    e.settled = false;
    e.quiet = 0;
    e.changedFrame = frameNumber;
    if (!e.inMovers) {
        e.inMovers = true;
        movers.push_back(slot);
        moversAdded = true;
    }
    if (e.transparent && !e.inSeeThrough) {
        e.inSeeThrough = true;
        seeThrough.push_back(slot);
    }
}

// Handles three cases: the slot is empty now, it still holds the renderer of the same generation,
// or it was taken over by another one, whose entry is then built from nothing.
void SceneBatches::Sync(uint32_t slot, const MeshRenderer* r, uint32_t generation, uint64_t order) {
    Entry& e = entries[slot];
    if (!r) {
        if (e.live) Unplace(e);
        e.live = false;
        return;
    }
    if (e.live && e.generation == generation) {
        Refresh(slot, *r);
        return;
    }
    if (e.live) Unplace(e);
    // Stale list memberships of the slot's last renderer are dropped where the lists are read.
    const bool inMovers = e.inMovers, inSeeThrough = e.inSeeThrough;
    // The two list flags survive the wipe because the slot may still stand in those lists; cleared
    // flags would let it be pushed again.
    e = Entry{};
    e.inMovers = inMovers;
    e.inSeeThrough = inSeeThrough;
    e.live = true;
    e.generation = generation;
    e.order = order;
    Read(e, *r);
    // At the start of a list everything settles at once, without first being streamed for
    // kSettleFrames frames.
    if (fresh) {
        e.settled = true;
        Settle(slot);
        if (e.transparent && !e.inSeeThrough) {
            e.inSeeThrough = true;
            seeThrough.push_back(slot);
        }
    } else {
        Unsettle(slot);
    }
}

// Works on a copy so that Take can compare old and new and leave an unchanged entry in its bucket.
void SceneBatches::Refresh(uint32_t slot, const MeshRenderer& r) {
    Entry& e = entries[slot];
    Entry next = e;
    Read(next, r);
    Take(slot, next);
}

// The material is not read again: a move changes only the model matrix and the blob, and whether
// there is a blob comes from the last Read.
void SceneBatches::Moved(uint32_t slot, const Node& node, const glm::mat4& world) {
    Entry& e = entries[slot];
    Entry next = e;
    Locate(next, node, world);
    Take(slot, next);
}

void SceneBatches::Take(uint32_t slot, const Entry& next) {
    Entry& e = entries[slot];
    // Instance holds nothing but floats, so bytes can be compared. Values that are equal but
    // stored differently, such as 0 and -0, merely cost a needless update.
    const auto same = [](const Instance& a, const Instance& b) { return std::memcmp(&a, &b, sizeof(Instance)) == 0; };
    if (next.mesh == e.mesh && next.shadow == e.shadow && next.transparent == e.transparent &&
        same(next.instance, e.instance) && (!e.shadow || same(next.blob, e.blob))) {
        return;
    }
    // Must precede the assignments below, since Unplace finds the old bucket through e.mesh.
    Unplace(e);
    e.mesh = next.mesh;
    e.shadow = next.shadow;
    e.transparent = next.transparent;
    e.instance = next.instance;
    e.blob = next.blob;
    Unsettle(slot);
}

// Below a node that moved everything may have: world matrices worked out top down, each the
// parent's times the node's own, as LocalToWorld works them out, without the walk up per node.
void SceneBatches::RefreshTree(const Node& node, const glm::mat4* parentWorld) {
    if (!node.ActiveInHierarchy()) return;
    const glm::mat4 world = parentWorld ? *parentWorld * node.LocalMatrix() : node.LocalMatrix();
    for (const auto& c : node.Components()) {
        // Only listed renderers are drawn; a renderer's type is exactly MeshRenderer.
        const Behaviour& b = *c;
        if (typeid(b) != typeid(MeshRenderer)) continue;
        const int32_t slot = static_cast<const MeshRenderer&>(b).renderSlot;
        if (slot >= 0 && static_cast<size_t>(slot) < entries.size() && entries[static_cast<size_t>(slot)].live) {
            Moved(static_cast<uint32_t>(slot), node, world);
        }
    }
    for (const auto& child : node.Children()) RefreshTree(*child, &world);
}

// A node that moved takes its whole subtree along, so RefreshTree covers it and the walk ends
// there. Otherwise only children with a newer mark somewhere below them are entered.
void SceneBatches::Walk(const Node& node) {
    if (!node.ActiveInHierarchy()) return;
    if (node.MovedSince(lookedAt)) {
        if (const Node* parent = node.Parent()) {
            const glm::mat4 parentWorld = parent->LocalToWorld();
            RefreshTree(node, &parentWorld);
        } else {
            RefreshTree(node, nullptr);
        }
        return;
    }
    for (const auto& child : node.Children()) {
        if (child->SubtreeMovedSince(lookedAt)) Walk(*child);
    }
}

void SceneBatches::Update(Scene& scene, Vec3 camPos, Vec3 camForward, float height) {
    RenderList& list = RenderList::Of(scene);
    // A new shadow height forces a full rebuild because it is baked into every blob's matrix. The
    // serial is stored after Reset, which zeroes it.
    if (list.Serial() != serial || height != shadowHeight) {
        Reset();
        serial = list.Serial();
        shadowHeight = height;
    }
    // Advanced before any syncing, as Unsettle stamps changed entries with this number.
    ++frameNumber;
    const auto& slots = list.Slots();
    if (entries.size() < slots.size()) entries.resize(slots.size());
    if (fresh) {
        // The static buckets start in the scene's creation order, as the scene was drawn when
        // everything was gathered each frame; what joins later is appended.
        freshOrder.clear();
        for (uint32_t i = 0; i < slots.size(); ++i) {
            if (slots[i].renderer) freshOrder.push_back(i);
        }
        std::sort(freshOrder.begin(), freshOrder.end(),
                  [&](uint32_t a, uint32_t b) { return slots[a].order < slots[b].order; });
        for (uint32_t i : freshOrder) Sync(i, slots[i].renderer, slots[i].generation, slots[i].order);
        fresh = false;
    } else {
        // Renderers that came, went or had their material changed; then whatever moved.
        for (uint32_t i : list.Changes()) Sync(i, slots[i].renderer, slots[i].generation, slots[i].order);
        for (const auto& root : scene.Roots()) {
            if (root->SubtreeMovedSince(lookedAt)) Walk(*root);
        }
    }
    list.TakeChanges();
    // Taken after the walk, which still had to compare against the previous frame's mark.
    lookedAt = Node::LookAtMarks();

    // What has been still long enough settles; the rest is streamed, in the scene's creation
    // order as the static buckets start out (so coplanar faces keep the same one on top).
    if (moversAdded) {
        std::sort(movers.begin(), movers.end(), [this](uint32_t a, uint32_t b) { return entries[a].order < entries[b].order; });
        moversAdded = false;
    }
    for (auto& m : moving) m.clear();
    size_t kept = 0;
    for (size_t k = 0; k < movers.size(); ++k) {
        const uint32_t slot = movers[k];
        Entry& e = entries[slot];
        if (!e.live || e.settled) {
            e.inMovers = false;
            continue;
        }
        // The count rises only in frames without a change: an entry changed in frame 100 has quiet
        // 1 in frame 101 and settles in frame 130. It is then skipped below, or it would be drawn
        // from both the bucket and the stream.
        if (e.changedFrame != frameNumber && ++e.quiet >= kSettleFrames) {
            e.settled = true;
            e.inMovers = false;
            Settle(slot);
            continue;
        }
        movers[kept++] = slot;
        if (!e.transparent) moving[static_cast<size_t>(e.mesh)].push_back(e.instance);
        if (e.shadow) moving[kShadows].push_back(e.blob);
    }
    movers.resize(kept);

    for (int b = 0; b < kBuckets; ++b) {
        const Bucket& bucket = statics[static_cast<size_t>(b)];
        // More than a quarter must be holes: 64 holes among 256 instances are left alone, among
        // 255 they are compacted.
        if (bucket.holes >= kMinHolesToCompact && bucket.holes * 4 > bucket.instances.size()) Compact(b);
    }

    // Farthest first, so see-through surfaces blend over what lies behind them; equal depths
    // keep the scene's order.
    sorted.clear();
    kept = 0;
    for (size_t k = 0; k < seeThrough.size(); ++k) {
        const uint32_t slot = seeThrough[k];
        Entry& e = entries[slot];
        // Settled entries stay in this list; only those that are gone or have turned opaque drop
        // out.
        if (!e.live || !e.transparent) {
            e.inSeeThrough = false;
            continue;
        }
        seeThrough[kept++] = slot;
        sorted.push_back(Sorted{glm::dot(Vec3(e.instance.model[3]) - camPos, camForward), e.order, slot});
    }
    seeThrough.resize(kept);
    std::sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    });
    transparent.clear();
    transparentMeshes.clear();
    for (const Sorted& s : sorted) {
        const Entry& e = entries[s.slot];
        transparent.push_back(e.instance);
        transparentMeshes.push_back(e.mesh);
    }
}

}  // namespace scoop
