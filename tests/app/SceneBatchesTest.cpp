// The scene renderer's kept batches (no GPU needed): what they hold each frame must be what
// gathering every renderer afresh would give, while a still scene costs no uploads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/SceneBatches.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace scoop::test {
namespace {

using Instance = SceneBatches::Instance;
// Gather builds its shadow blobs at this height and Frame passes the same value to Update. The
// instances are compared byte for byte, so the two must share it.
constexpr float kShadowHeight = 0.035f;
// One fixed camera serves both the reference gather and the batches; with two different ones the
// see-through order could differ for no real reason.
const Vec3 kCamPos(0.0f, 10.0f, -20.0f);
const Vec3 kCamForward = glm::normalize(Vec3(0.0f, -0.4f, 1.0f));

// The raw bytes as a string, so that instances can be sorted and compared without an ordering of
// their own. Equality is exact: a float off in its last bit, or 0.0 against -0.0, counts as a
// difference.
std::string Bytes(const Instance& i) { return std::string(reinterpret_cast<const char*>(&i), sizeof i); }

// What the renderer drew when it gathered every renderer each frame: per bucket, and the
// see-through ones farthest first.
struct Gathered {
    std::vector<std::vector<std::string>> buckets = std::vector<std::vector<std::string>>(SceneBatches::kBuckets);
    std::vector<std::string> transparent;
};

// The reference the batches are held to: it keeps nothing between calls and reads every value from
// the scene again. Only Enabled() is checked here, so whether a switched-off node's renderer
// counts is left to FindComponents.
Gathered Gather(Scene& scene) {
    Gathered g;
    struct Item {
        float depth;
        std::string bytes;
    };
    std::vector<Item> see;
    for (MeshRenderer* r : scene.FindComponents<MeshRenderer>()) {
        if (!r->Enabled()) continue;
        static const Material fallback;
        const Material& m = r->SharedMaterial() ? *r->SharedMaterial() : fallback;
        Instance inst;
        inst.model = r->GetNode()->LocalToWorld();
        inst.color = m.color;
        // The pattern number travels in the emission's fourth component, the same slot that marks
        // a shadow with kBlob below.
        const float pattern = m.texture == "stripes" ? 1.0f : m.texture == "road" ? 3.0f : 0.0f;
        inst.emission = Vec4(m.emission, pattern);
        inst.uv = Vec4(m.textureScale, m.GetTextureOffset("_MainTex"));
        const Vec3 pos(inst.model[3]);
        // Either sign is enough: the flag, or an alpha under 0.999. An unflagged material whose
        // alpha is set to 0.5 therefore leaves its mesh bucket for the sorted list.
        if (m.transparent || m.color.a < 0.999f) {
            // Depth is the distance along the view direction, not the straight-line distance. A
            // node at (0, 0, 10) is (0, -10, 30) from the camera, which gives 34 / 1.077, about
            // 31.6; one at (3, 0, 4) gives about 26.0 and is drawn after it.
            see.push_back({glm::dot(pos - kCamPos, kCamForward), Bytes(inst)});
        } else {
            g.buckets[static_cast<size_t>(r->mesh)].push_back(Bytes(inst));
        }
        // Outside the branch above, so a see-through caster still puts its shadow in the shadow
        // bucket.
        if (r->castShadow) {
            const Vec3 s = r->GetNode()->LossyScale();
            // The blob is round, sized by the wider horizontal side: a scale of (2, 1, 3) gives
            // 1.2 * 3 = 3.6. The node's own height plays no part, as the blob always lies at
            // kShadowHeight.
            const float d = 1.2f * std::max(std::abs(s.x), std::abs(s.z));
            Instance blob;
            blob.model = glm::scale(glm::translate(glm::mat4(1.0f), Vec3(pos.x, kShadowHeight, pos.z)), Vec3(d, 1.0f, d));
            blob.color = Vec4(0.05f, 0.08f, 0.12f, 0.32f);
            blob.emission = Vec4(0.0f, 0.0f, 0.0f, SceneBatches::kBlob);
            blob.uv = Vec4(1.0f, 1.0f, 0.0f, 0.0f);
            g.buckets[SceneBatches::kShadows].push_back(Bytes(blob));
        }
    }
    // Stable, so parts at equal depth stay in FindComponents order. The see-through lists are
    // compared in order, which means the batches must settle ties the same way.
    std::stable_sort(see.begin(), see.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    for (const Item& i : see) g.transparent.push_back(i.bytes);
    return g;
}

// What the batches draw: the static buckets without their holes, then what is streamed.
Gathered Drawn(const SceneBatches& b) {
    Gathered g;
    for (int k = 0; k < SceneBatches::kBuckets; ++k) {
        const auto& bucket = b.Static(k);
        for (size_t i = 0; i < bucket.instances.size(); ++i) {
            // A negative owner marks a hole: the slot still holds an old instance, which must not
            // count as drawn.
            if (bucket.owners[i] >= 0) g.buckets[static_cast<size_t>(k)].push_back(Bytes(bucket.instances[i]));
        }
        for (const Instance& i : b.Moving(k)) g.buckets[static_cast<size_t>(k)].push_back(Bytes(i));
    }
    for (const Instance& i : b.Transparent()) g.transparent.push_back(Bytes(i));
    return g;
}

// Tests fill `scene` through Add, call Start once, then alternate changes with Frame and compare.
// What matters is that `batches` lives through all the frames, while Gather starts from nothing
// each time.
class SceneBatchesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<Engine>(Engine::Options{SCOOP_SOURCE_DIR "/content"});
        scene = std::make_unique<Scene>("Batches");
        opaque = std::make_shared<Material>();
        opaque->color = Vec4(0.8f, 0.6f, 0.4f, 1.0f);
        road = std::make_shared<Material>();
        road->texture = "road";
        glass = std::make_shared<Material>();
        glass->color = Vec4(0.7f, 0.8f, 1.0f, 0.4f);
        glass->transparent = true;
    }

    // Takes the scene as an argument because it is used on both sides of Start: `*scene` before
    // it, `*live` after, when `scene` is empty.
    MeshRenderer* Add(Scene& s, Node* parent, Vec3 at, PrimitiveMesh mesh, const MaterialAsset& m, bool shadow = false) {
        Node* n = s.CreateNode("Part", parent);
        n->SetLocalPosition(at);
        auto* r = n->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->SetMaterial(m);
        r->castShadow = shadow;
        return r;
    }
    // Ownership passes to the engine here and `live` only points at the scene. Frame and
    // ExpectDrawnAsGathered dereference `live`, so this must come before them.
    Scene& Start() {
        live = engine->AdoptScene(std::move(scene));
        return *live;
    }
    // One frame: the game's step, then the renderer's look at the scene.
    void Frame() {
        // The step goes first, so that Update sees the scene as the step left it, the same state
        // Gather reads afterwards.
        engine->Step(1.0f / 60.0f);
        batches.Update(*live, kCamPos, kCamForward, kShadowHeight);
    }
    // Opaque buckets are sorted before comparing, since holes and streaming change their order
    // without changing the picture; see-through order is compared as it is. A failed ASSERT leaves
    // only this helper, so the calling test runs on.
    void ExpectDrawnAsGathered(const std::string& when) {
        Gathered want = Gather(*live);
        Gathered got = Drawn(batches);
        for (size_t k = 0; k < want.buckets.size(); ++k) {
            std::sort(want.buckets[k].begin(), want.buckets[k].end());
            std::sort(got.buckets[k].begin(), got.buckets[k].end());
            ASSERT_EQ(got.buckets[k], want.buckets[k]) << when << ", bucket " << k;
        }
        ASSERT_EQ(got.transparent, want.transparent) << when << ", see-through order";
    }
    // Counts the static entries marked as changed over all buckets. Tests call ClearChanges first,
    // so that the filling of the first frame is not counted.
    size_t Changed() const {
        size_t n = 0;
        for (int k = 0; k < SceneBatches::kBuckets; ++k) n += batches.Static(k).changed.size();
        return n;
    }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<Scene> scene;
    Scene* live = nullptr;
    SceneBatches batches;
    MaterialAsset opaque, road, glass;
};

TEST_F(SceneBatchesTest, AStillTownIsStaticFromTheFirstFrameAndSendsNothingAfter) {
    Node* houses = scene->CreateNode("Houses");
    for (int i = 0; i < 50; ++i) {
        // Every fifth box casts a shadow: i = 0, 5, ... 45, which makes the 10 shadows expected
        // below.
        Add(*scene, houses, Vec3(static_cast<float>(i), 0.0f, 5.0f), PrimitiveMesh::Box, opaque, i % 5 == 0);
        Add(*scene, houses, Vec3(static_cast<float>(i), 0.0f, 0.0f), PrimitiveMesh::Plane, road);
    }
    Start();
    Frame();
    ExpectDrawnAsGathered("first frame");
    EXPECT_EQ(batches.Static(static_cast<int>(PrimitiveMesh::Box)).Live(), 50u);
    EXPECT_EQ(batches.Static(SceneBatches::kShadows).Live(), 10u);
    for (int k = 0; k < SceneBatches::kBuckets; ++k) EXPECT_TRUE(batches.Moving(k).empty());
    batches.ClearChanges();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(Changed(), 0u) << "nothing moved, nothing to send";
}

TEST_F(SceneBatchesTest, AMoverLeavesAHoleIsStreamedAndSettlesBackWhenStill) {
    Node* truck = scene->CreateNode("Truck");
    Add(*scene, truck, Vec3(0.0f), PrimitiveMesh::Box, opaque, true);
    MeshRenderer* wheel = Add(*scene, truck, Vec3(1.0f, 0.0f, 0.0f), PrimitiveMesh::Cylinder, opaque);
    Add(*scene, nullptr, Vec3(5.0f, 0.0f, 0.0f), PrimitiveMesh::Box, opaque);
    Start();
    Frame();
    batches.ClearChanges();

    // The parent moves: both of its parts follow, the house stays where it was.
    truck->SetLocalPosition(Vec3(0.0f, 0.0f, 2.0f));
    Frame();
    ExpectDrawnAsGathered("after the move");
    const int box = static_cast<int>(PrimitiveMesh::Box);
    EXPECT_EQ(batches.Moving(box).size(), 1u);
    EXPECT_EQ(batches.Moving(static_cast<int>(PrimitiveMesh::Cylinder)).size(), 1u);
    EXPECT_EQ(batches.Moving(SceneBatches::kShadows).size(), 1u);
    // Two boxes were static, the truck's and the house's; only the truck's slot is emptied.
    EXPECT_EQ(batches.Static(box).holes, 1u);
    // A rotation set as angles counts as a move once it is made a rotation.
    wheel->GetNode()->SetLocalEulerAngles(Vec3(0.0f, 0.0f, 30.0f));
    Frame();
    ExpectDrawnAsGathered("after the wheel turned");

    batches.ClearChanges();
    // The wheel turned one frame after the truck moved, so it is the last to settle, and this many
    // still frames are enough for all three.
    for (int i = 0; i < SceneBatches::kSettleFrames; ++i) Frame();
    ExpectDrawnAsGathered("settled");
    for (int k = 0; k < SceneBatches::kBuckets; ++k) EXPECT_TRUE(batches.Moving(k).empty()) << k;
    EXPECT_EQ(Changed(), 3u) << "the box, the wheel and the shadow appended once";
}

// The steps build on each other in one scene: the house must be destroyed after the last step that
// uses it, and the shed must be active again before the lamp is moved under it.
TEST_F(SceneBatchesTest, MaterialsActivityAndDestructionShowAtTheNextFrame) {
    MeshRenderer* house = Add(*scene, nullptr, Vec3(0.0f, 0.0f, 10.0f), PrimitiveMesh::Box, opaque, true);
    MeshRenderer* shed = Add(*scene, nullptr, Vec3(3.0f, 0.0f, 4.0f), PrimitiveMesh::Box, opaque);
    MeshRenderer* lamp = Add(*scene, nullptr, Vec3(-3.0f, 0.0f, 4.0f), PrimitiveMesh::Sphere, opaque);
    Start();
    Frame();
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"a see-through material set", [&] { house->SetMaterial(glass); }},
        {"the shed see-through as well, nearer", [&] { shed->GetMaterial().color.a = 0.5f; }},
        {"a colour changed in place", [&] { lamp->GetMaterial().color = Vec4(1.0f, 0.0f, 0.0f, 1.0f); }},
        {"a texture offset", [&] { lamp->GetMaterial().SetTextureOffset("_MainTex", Vec2(0.25f, 0.5f)); }},
        {"opaque again", [&] { house->SetMaterial(opaque); }},
        {"the renderer disabled", [&] { lamp->SetEnabled(false); }},
        {"the renderer enabled", [&] { lamp->SetEnabled(true); }},
        {"the node switched off", [&] { shed->GetNode()->SetActive(false); }},
        {"the node switched on", [&] { shed->GetNode()->SetActive(true); }},
        {"a node destroyed", [&] { house->GetNode()->Destroy(); }},
        {"a node added", [&] { Add(*live, nullptr, Vec3(1.0f, 2.0f, 3.0f), PrimitiveMesh::Cone, opaque, true); }},
        {"a node moved under another", [&] { lamp->GetNode()->SetParent(shed->GetNode()); }},
        {"the new parent moved", [&] { shed->GetNode()->SetLocalPosition(Vec3(0.0f, 1.0f, 6.0f)); }},
    };
    for (const Step& s : steps) {
        s.change();
        // A single frame between change and check: a change picked up one frame late fails at its
        // own step, named in the message.
        Frame();
        ExpectDrawnAsGathered(s.what);
    }
}

TEST_F(SceneBatchesTest, ManyHolesAreCompactedAway) {
    std::vector<MeshRenderer*> pieces;
    for (int i = 0; i < 200; ++i) {
        // Columns 0 to 19 and rows 0 to 9 give each box its own place, so losing the wrong one in
        // compaction shows in the comparison.
        pieces.push_back(Add(*scene, nullptr, Vec3(static_cast<float>(i % 20), 0.0f, static_cast<float>(i / 20)),
                             PrimitiveMesh::Box, opaque));
    }
    Start();
    Frame();
    for (int i = 0; i < 100; ++i) pieces[static_cast<size_t>(i)]->GetNode()->Destroy();
    Frame();
    const auto& bucket = batches.Static(static_cast<int>(PrimitiveMesh::Box));
    // Drawn skips holes, so the comparison alone would pass without compaction; the bucket itself
    // has to be looked at.
    EXPECT_EQ(bucket.holes, 0u);
    EXPECT_EQ(bucket.instances.size(), 100u);
    // Compaction shifts the surviving instances to new slots, so the bucket is flagged as a whole.
    EXPECT_TRUE(bucket.rewritten);
    ExpectDrawnAsGathered("after compaction");
}

// Many frames of everything a game does to its renderers, in a random order: every frame
// must draw what a full gather draws.
TEST_F(SceneBatchesTest, RandomPlayDrawsWhatAFullGatherDraws) {
    // Refs rather than plain pointers: entries are never removed from the list, and a destroyed
    // node's Ref has to read as null in pick.
    std::vector<Ref<Node>> nodes;
    for (int i = 0; i < 12; ++i) {
        Node* group = scene->CreateNode("Group");
        nodes.emplace_back(group);
        for (int j = 0; j < 6; ++j) {
            auto* r = Add(*scene, group, Vec3(static_cast<float>(j), 0.0f, static_cast<float>(i)),
                          static_cast<PrimitiveMesh>((i + j) % SceneBatches::kMeshes), j == 3 ? glass : opaque, j % 2 == 0);
            nodes.emplace_back(r->GetNode());
        }
    }
    Start();
    // A fixed seed lets a failing frame be reached again with the same build. Where one argument
    // list draws several numbers, their order is up to the compiler, so another compiler may play
    // a different game.
    std::mt19937 rng(29);
    auto pick = [&]() -> Node* {
        for (int tries = 0; tries < 10; ++tries) {
            if (Node* n = nodes[rng() % nodes.size()].Get()) return n;
        }
        // After ten dead draws the change is skipped, which keeps the loop finite when most of the
        // nodes are gone.
        return nullptr;
    };
    auto unit = [&] { return static_cast<float>(rng() % 1000) / 1000.0f; };
    for (int frame = 0; frame < 400; ++frame) {
        // From 0 to 3 changes; the quiet frames give moved parts a chance to settle back.
        const int changes = static_cast<int>(rng() % 4);
        for (int c = 0; c < changes; ++c) {
            Node* n = pick();
            if (!n) continue;
            // Null for the group nodes, which carry no renderer; hence the checks in cases 4 and
            // 5.
            MeshRenderer* r = n->GetComponent<MeshRenderer>();
            switch (rng() % 9) {
                case 0: n->SetLocalPosition(n->LocalPosition() + Vec3(unit() - 0.5f, 0.0f, unit() - 0.5f)); break;
                case 1: n->SetLocalEulerAngles(Vec3(0.0f, unit() * 360.0f, 0.0f)); break;
                case 2: n->SetLocalScale(Vec3(0.5f + unit())); break;
                case 3: n->SetActive(!n->ActiveSelf()); break;
                case 4:
                    if (r) r->SetEnabled(!r->Enabled());
                    break;
                case 5:
                    // About three in ten get alpha 0.5, so parts cross between the opaque buckets
                    // and the see-through list in both directions.
                    if (r) r->GetMaterial().color = Vec4(unit(), unit(), unit(), unit() < 0.3f ? 0.5f : 1.0f);
                    break;
                case 6:
                    // Moving a node under itself or one of its descendants would close a loop in
                    // the tree.
                    if (Node* p = pick(); p && p != n && !p->IsChildOf(n)) n->SetParent(p);
                    break;
                case 7: {
                    auto* added = Add(*live, rng() % 2 ? n : nullptr, Vec3(unit() * 10.0f, 0.0f, unit() * 10.0f),
                                      static_cast<PrimitiveMesh>(rng() % SceneBatches::kMeshes), opaque, rng() % 2 == 0);
                    // Added nodes join the list, so later frames can move, hide or destroy them
                    // too.
                    nodes.emplace_back(added->GetNode());
                    break;
                }
                case 8: n->Destroy(); break;
            }
        }
        Frame();
        // Checked on every frame, not just at the end, since a later change could cover up a stale
        // instance.
        ExpectDrawnAsGathered("frame " + std::to_string(frame));
    }
}

}  // namespace
}  // namespace scoop::test
