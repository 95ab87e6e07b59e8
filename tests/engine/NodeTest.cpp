// Node hierarchy operations: re-parenting keeps the world placement, Find's order.

#include <functional>
#include <vector>

#include "tests/engine/EngineFixture.h"

namespace scoop::enginetest {
namespace {

::testing::AssertionResult Near(Vec3 a, Vec3 b, float tol = 1e-4f) {
    // Measures straight-line distance, not each component, so the tolerance bounds the combined
    // error. The AssertionResult carries both vectors into the message when EXPECT_TRUE fails.
    if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

::testing::AssertionResult SameRotation(Quat a, Quat b) {
    const float angle = math::Angle(a, b);
    if (angle <= 1e-2f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

using Nodes = EngineTest;

TEST_F(Nodes, SetParentKeepsTheWorldPlacementUnderRotatedScaledParents) {
    struct Case {
        const char* name;
        Vec3 parentPosition;
        Vec3 parentEuler;
        float parentScale;
    };
    // Parent scales are uniform, as is the node's own. A rotated child under a non-uniform scale
    // would be sheared, which position, rotation and scale cannot express, so its world placement
    // could not be kept.
    const std::vector<Case> cases = {
        {"plain", {0, 0, 0}, {0, 0, 0}, 1.0f},
        {"moved", {10, -2, 4}, {0, 0, 0}, 1.0f},
        {"turned", {10, 0, 0}, {0, 90, 0}, 1.0f},
        {"turned and scaled", {10, 0, 0}, {30, 90, 10}, 2.0f},
        {"shrunk", {-3, 1, 2}, {0, 200, 0}, 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* outer = nullptr;
        Node* parent = nullptr;
        Node* node = nullptr;
        Adopt([&](Scene& s) {
            // Outer is turned and moved, so Parent's world placement differs from its local
            // values. A SetParent that looked only at the direct parent would fail even the
            // "plain" case.
            outer = s.CreateNode("Outer");
            outer->SetLocalRotation(math::Euler(0, -45, 0));
            outer->SetLocalPosition({1, 1, 1});
            parent = s.CreateNode("Parent", outer);
            parent->SetLocalPosition(c.parentPosition);
            parent->SetLocalRotation(math::Euler(c.parentEuler));
            parent->SetLocalScale(Vec3(c.parentScale));
            // An earlier child, so that the last-child check below can tell appending from
            // inserting at the front.
            s.CreateNode("First", parent);
            node = s.CreateNode("Node");
            node->SetLocalPosition({1, 2, 3});
            node->SetLocalRotation(math::Euler(10, 20, 30));
            node->SetLocalScale(Vec3(3.0f));
        });
        // Read while the node is still a root, where world and local values agree. That is why the
        // checks after detaching can compare LocalPosition with worldPos.
        const Vec3 worldPos = node->Position();
        const Quat worldRot = node->Rotation();
        const Vec3 worldScale = node->LossyScale();

        node->SetParent(parent);
        EXPECT_EQ(node->Parent(), parent);
        EXPECT_EQ(parent->GetChild(parent->ChildCount() - 1), node) << "appended as the last child";
        EXPECT_TRUE(Near(node->Position(), worldPos));
        EXPECT_TRUE(SameRotation(node->Rotation(), worldRot));
        // The local scale has to make up for the parent's: under "shrunk" (0.25) a world scale of
        // 3 needs a local scale of 12, under "turned and scaled" (2) it needs 1.5.
        EXPECT_TRUE(Near(node->LossyScale(), worldScale));

        // Back to the root: still in place, and a root again.
        node->SetParent(nullptr);
        EXPECT_EQ(node->Parent(), nullptr);
        // A node that becomes a root again goes to the end of the root list.
        EXPECT_EQ(engine->ActiveScene()->Roots().back().get(), node);
        EXPECT_TRUE(Near(node->LocalPosition(), worldPos));
        EXPECT_TRUE(SameRotation(node->LocalRotation(), worldRot));

        // Without keepWorld the local values stay and the world placement follows the parent.
        node->SetParent(parent, false);
        EXPECT_TRUE(Near(node->LocalPosition(), worldPos));
        // The local (1, 2, 3) is now read in Parent's space. In the "moved" case it lands at (11,
        // 0, 7) in Outer's space, and Outer then turns and shifts it.
        EXPECT_TRUE(Near(node->Position(), parent->TransformPoint(worldPos)));
    }
}

TEST_F(Nodes, SetParentRefusesADescendantAndFollowsTheNewParentsActivity) {
    Node* a = nullptr;
    Node* b = nullptr;
    Node* hidden = nullptr;
    Adopt([&](Scene& s) {
        a = s.CreateNode("A");
        b = s.CreateNode("B", a);
        hidden = s.CreateNode("Hidden");
        hidden->SetActive(false);
        Rec(b, "b");
    });
    {
        LogCapture log;
        // B is A's child, so accepting this would close a loop with no root. The call must leave A
        // where it was and log the refusal.
        a->SetParent(b);
        EXPECT_EQ(a->Parent(), nullptr);
        EXPECT_TRUE(log.Contains("under its own descendant"));
    }
    // Drops what b logged while the scene was set up, so the lists below hold only the effects of
    // re-parenting.
    HookLog().clear();
    b->SetParent(hidden);
    EXPECT_FALSE(b->ActiveInHierarchy());
    // No frame has run since SetParent, so OnDisable must come from within that call. b's own
    // active flag is untouched; only its new parent is inactive.
    EXPECT_EQ(HookLog(), (Log{"b.OnDisable"}));
    Step();
    EXPECT_EQ(CountOf("b.Update"), 0);
    b->SetParent(a);
    EXPECT_TRUE(b->ActiveInHierarchy());
    // The whole log is compared, so this also shows that b did nothing during the step under the
    // inactive parent and that no other hook ran again on its return.
    EXPECT_EQ(HookLog(), (Log{"b.OnDisable", "b.OnEnable"}));
}

TEST_F(Nodes, FindReturnsTheFirstActiveNodeInHierarchyOrder) {
    // Depth first: R1's inactive X is skipped, and Y's child comes before R1's later child X.
    const char* doc = R"({"nodes": [
        {"name": "R1", "children": [
            {"name": "X", "active": false, "tag": "inactive"},
            {"name": "Y", "children": [{"name": "X", "tag": "deep"}]},
            {"name": "X", "tag": "later"}]},
        {"name": "X", "tag": "root"}
    ]})";
    struct Case {
        std::vector<const char*> deactivate;  // "Y", "later", "R1", "root"
        const char* expectedTag;              // nullptr: none found
    };
    // With nothing switched off, the search enters Y before reaching R1's third child and finds
    // "deep". Switching off Y hides "deep" although that X is itself still active, leaving
    // "later". Switching off R1 hides its whole subtree, leaving "root".
    const std::vector<Case> cases = {
        {{}, "deep"},
        {{"Y"}, "later"},
        {{"Y", "later"}, "root"},
        {{"R1"}, "root"},
        {{"R1", "root"}, nullptr},
    };
    for (const auto& c : cases) {
        // Loaded afresh for each case, as the deactivations of the case before would otherwise
        // carry over.
        Scene* scene = Load(doc);
        ASSERT_TRUE(scene);
        Node* r1 = scene->FindPath("R1");
        // Chosen by index because three of R1's descendants share the name X. GetChild counts
        // inactive children too: index 0 is the inactive X, so Y is 1 and "later" is 2.
        auto pick = [&](const std::string& which) -> Node* {
            if (which == "Y") return r1->GetChild(1);
            if (which == "later") return r1->GetChild(2);
            if (which == "R1") return r1;
            return scene->Roots()[1].get();
        };
        for (const char* which : c.deactivate) pick(which)->SetActive(false);
        Node* found = scene->Find("X");
        if (!c.expectedTag) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_TRUE(found);
            // The nodes found are all named X, so only the tag tells which one it was.
            EXPECT_EQ(found->tag, c.expectedTag);
        }
    }
    // Still the scene of the last case, with R1 and the root X switched off. Y and its child are
    // active themselves, so it is the inactive R1 that keeps Find from reaching the path.
    Scene* scene = engine->ActiveScene();
    EXPECT_EQ(scene->Find("R1/Y/X"), nullptr) << "a path finds active nodes only";
    EXPECT_TRUE(scene->FindPath("R1/Y/X")) << "FindPath reaches inactive nodes";
}

TEST_F(Nodes, RotateTurnsAboutTheNodesOwnAxis) {
    Node* n = nullptr;
    Adopt([&](Scene& s) {
        n = s.CreateNode("N");
        n->SetLocalRotation(math::Euler(0, 90, 0));  // facing +x
    });
    n->Rotate(math::Right, 90.0f);  // own right axis is now -z: pitch down
    // A turn about the world's right axis would leave a node facing +x still facing +x, so this
    // result tells the two axes apart.
    EXPECT_TRUE(Near(n->Forward(), {0, -1, 0}));
    // Starts from the pitched-down pose, so LookAt has to replace the rotation rather than add to
    // it.
    n->LookAt(n->Position() + Vec3(0, 0, -5));
    EXPECT_TRUE(Near(n->Forward(), {0, 0, -1}));
}

// World placements are remembered between reads and angles are made into a rotation only when
// read: after any change anywhere on the way to the root, a read must give exactly (bit for bit)
// what the local values on the way give.
TEST_F(Nodes, RememberedWorldPlacementFollowsEveryChangeOnTheWayToTheRoot) {
    Node* chain[3] = {};
    Adopt([&](Scene& s) {
        chain[0] = s.CreateNode("Root");
        chain[1] = s.CreateNode("Mid", chain[0]);
        chain[2] = s.CreateNode("Leaf", chain[1]);
        chain[0]->SetLocalPosition({4, 0, -2});
        chain[1]->SetLocalPosition({0, 1, 3});
        chain[1]->SetLocalEulerAngles({0, 35, 0});
        chain[2]->SetLocalPosition({1, 0, 0});
    });
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The changes run in this order and build on each other. From "leaf moved under the root" on,
    // Leaf hangs directly from Root, which the step after it relies on.
    const std::vector<Step> steps = {
        {"root moved",
         [&] {
             chain[0]->SetLocalPosition({-1, 2, 5});
         }},
        {"root angles",
         [&] {
             chain[0]->SetLocalEulerAngles({10, 80, -5});
         }},
        {"mid angles twice, the first never read",
         [&] {
             chain[1]->SetLocalEulerAngles({90, 0, 0});
             // Only the second set of angles may count; nothing reads the rotation in between.
             chain[1]->SetLocalEulerAngles({0, -60, 20});
         }},
        {"mid angles then a rotation",
         [&] {
             chain[1]->SetLocalEulerAngles({45, 45, 45});
             // The rotation must win over angles that were set but never read. Turning those
             // angles into a rotation later would overwrite it.
             chain[1]->SetLocalRotation(math::Euler(0, 10, 0));
         }},
        {"mid scaled",
         [&] {
             // Moves the leaf without turning it: its offset (1, 0, 0) becomes (2, 0, 0) before
             // Mid's rotation is applied.
             chain[1]->SetLocalScale({2, 1, 0.5f});
         }},
        {"leaf angles",
         [&] {
             chain[2]->SetLocalEulerAngles({0, 0, 30});
         }},
        {"leaf moved under the root", [&] { chain[2]->SetParent(chain[0], false); }},
        {"old parent turned (no longer on the way)",
         [&] {
             chain[1]->SetLocalEulerAngles({0, 170, 0});
         }},
        {"world position set",
         [&] {
             // Sets a world position under a turned parent, so a new local position is worked out.
             // The check compares with what that local value gives back, which rounding may leave
             // slightly off (3, 3, 3).
             chain[2]->SetPosition({3, 3, 3});
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Read first, so that what is remembered is from before the change.
        (void)chain[2]->Position();
        (void)chain[2]->Rotation();
        (void)chain[1]->Rotation();
        step.change();

        // Worked out from the local values alone, as nothing is remembered.
        Vec3 wantPosition = chain[2]->LocalPosition();
        std::vector<const Node*> rootward;
        for (const Node* n = chain[2]->Parent(); n; n = n->Parent()) {
            // One level up per pass: scale, then rotate, then move. The order matters both for the
            // result and for matching it bit for bit.
            wantPosition = n->LocalPosition() + n->LocalRotation() * (n->LocalScale() * wantPosition);
            rootward.push_back(n);
        }
        // Multiplied from the root down, because rounding makes the grouping of quaternion
        // products show in the last bits. back() needs at least one ancestor, which Leaf has in
        // each step.
        Quat wantRotation = rootward.back()->LocalRotation();
        // Starts just below the root: for {Mid, Root} it visits index 0, Mid. With Root alone the
        // test sees 0 and the loop body does not run.
        for (size_t i = rootward.size() - 1; i-- > 0;)
            wantRotation = wantRotation * rootward[i]->LocalRotation();
        wantRotation = wantRotation * chain[2]->LocalRotation();
        EXPECT_EQ(chain[2]->Position(), wantPosition) << "remembered position stale";
        EXPECT_EQ(chain[2]->Rotation(), wantRotation) << "remembered rotation stale";
    }
}

TEST_F(Nodes, AnglesSetCountAsAMoveOnlyWhenTheyTurnTheNode) {
    Node* parent = nullptr;
    Node* child = nullptr;
    Adopt([&](Scene& s) {
        parent = s.CreateNode("Parent");
        child = s.CreateNode("Child", parent);
        parent->SetLocalEulerAngles({0, 30, 0});
    });
    const uint64_t seen = child->WorldStamp();
    // Reading the rotation turns the pending angles into one, so the next call sets the same
    // angles on a node whose rotation is already worked out.
    EXPECT_EQ(parent->LocalRotation(), math::Euler(0, 30, 0));
    parent->SetLocalEulerAngles({0, 30, 0});
    EXPECT_EQ(child->WorldStamp(), seen) << "the same angles again are no move";
    parent->SetLocalEulerAngles({0, 31, 0});
    // The child itself was not touched; its stamp must grow because of a change further up.
    EXPECT_GT(child->WorldStamp(), seen) << "a parent turned moves the child";
}

}  // namespace
}  // namespace scoop::enginetest
