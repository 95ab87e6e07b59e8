// The scene's component index: FindComponent(s) must answer exactly what a scan of every
// component in creation order, keeping those on active nodes, would.

#include <random>

#include "tests/engine/EngineFixture.h"

namespace scoop::enginetest {
namespace {

// A small family: Shape <- Round, Shape <- Boxy, and a stranger.
class Shape : public Behaviour {
public:
    // Tests give each tagged component its own number, rising with creation, so a list of tags
    // shows both which components came back and in what order.
    int tagValue = 0;
};
class Round : public Shape {};
class Boxy : public Shape {};
class Stranger : public Behaviour {};

using ComponentIndex = EngineTest;

// Keeps the order FindComponents returns, unsorted, so an exact list comparison also checks
// ordering. T must be Shape or derive from it, since tagValue is read.
template <class T>
std::vector<int> Tags(const Scene& s) {
    std::vector<int> out;
    for (T* t : s.FindComponents<T>()) out.push_back(t->tagValue);
    return out;
}

// The tag is set only once AddComponent has returned, so a hook run during the add would still
// read 0. The Shape family overrides no hooks, so nothing here sees that.
template <class T>
T* Add(Node* n, int tagValue) {
    T* t = n->AddComponent<T>();
    t->tagValue = tagValue;
    return t;
}

TEST_F(ComponentIndex, DerivedTypesComeBackMergedInCreationOrder) {
    Scene* s = Adopt([](Scene& sc) {
        Node* a = sc.CreateNode("A");
        Node* b = sc.CreateNode("B");
        // B gets its component before A although A is the older node, so the expected 1, 2, 3, 4
        // can only come from component creation order, not from walking node by node.
        Add<Round>(b, 1);
        a->AddComponent<Stranger>();
        Add<Boxy>(a, 2);
        Add<Shape>(b, 3);
        Add<Round>(a, 4);
    });
    EXPECT_EQ(Tags<Shape>(*s), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Tags<Round>(*s), (std::vector<int>{1, 4}));
    EXPECT_EQ(s->FindComponent<Shape>()->tagValue, 1);
    EXPECT_EQ(s->FindComponent<Boxy>()->tagValue, 2);
    EXPECT_EQ(s->FindComponents<Stranger>().size(), 1u);
    EXPECT_EQ(s->FindComponent<Recorder>(), nullptr);
}

TEST_F(ComponentIndex, FollowsActivationAddingAndEndOfFrameDestruction) {
    Node* parent = nullptr;
    Node* child = nullptr;
    Node* other = nullptr;
    Scene* s = Adopt([&](Scene& sc) {
        parent = sc.CreateNode("Parent");
        child = sc.CreateNode("Child", parent);
        other = sc.CreateNode("Other");
        Add<Round>(parent, 1);
        Add<Round>(child, 2);
        Add<Round>(other, 3);
    });
    // Hides tag 2 along with tag 1, because the child is inactive in the hierarchy while its own
    // flag is still on. Only tag 3 on the unrelated node remains.
    parent->SetActive(false);
    EXPECT_EQ(Tags<Round>(*s), (std::vector<int>{3}));
    EXPECT_EQ(s->FindComponent<Round>()->tagValue, 3);
    // Switched off under an already inactive parent, so nothing visible changes yet. When the
    // parent returns, the child's own flag still keeps tag 2 out.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(Tags<Round>(*s), (std::vector<int>{1, 3})) << "back in its place, the inactive child stays out";
    child->SetActive(true);
    EXPECT_EQ(Tags<Round>(*s), (std::vector<int>{1, 2, 3}));

    // Added at run time: found at once, after the older ones.
    Add<Round>(parent, 4);
    EXPECT_EQ(Tags<Round>(*s), (std::vector<int>{1, 2, 3, 4}));

    // A destroyed node and a destroyed component are found until the end of the frame.
    Round* alone = other->GetComponent<Round>();
    child->Destroy();
    s->RequestDestroy(alone);
    EXPECT_EQ(Tags<Round>(*s), (std::vector<int>{1, 2, 3, 4}));
    Step();
    EXPECT_EQ(Tags<Round>(*s), (std::vector<int>{1, 4}));
    // Tags 2 and 3 must have left the index itself, not merely be filtered out of the answers.
    // Tags 1 and 4 on the parent are what is left.
    EXPECT_EQ(s->IndexedCount(), 2u);
}

TEST_F(ComponentIndex, ATypeAskedForBeforeItExistsIsFoundOnceItDoes) {
    Scene* s = Adopt([](Scene& sc) { sc.CreateNode("Empty"); });
    // These lookups come before any Shape exists. An empty answer remembered for a type must not
    // hide components added later, including those of derived types.
    EXPECT_EQ(s->FindComponent<Shape>(), nullptr);
    EXPECT_TRUE(s->FindComponents<Round>().empty());
    Node* n = s->CreateNode("Late");
    Add<Round>(n, 7);
    Add<Boxy>(n, 8);
    EXPECT_EQ(Tags<Shape>(*s), (std::vector<int>{7, 8}));
    EXPECT_EQ(Tags<Round>(*s), (std::vector<int>{7}));
}

TEST_F(ComponentIndex, ASceneSwitchLeavesOnlyTheNewScenesComponents) {
    Scene* first = Adopt([](Scene& sc) { Add<Round>(sc.CreateNode("Old"), 1); });
    EXPECT_EQ(Tags<Round>(*first), (std::vector<int>{1}));
    Scene* second = Adopt([](Scene& sc) { Add<Boxy>(sc.CreateNode("New"), 2); });
    EXPECT_EQ(Tags<Shape>(*second), (std::vector<int>{2}));
    EXPECT_TRUE(second->FindComponents<Round>().empty());
}

// Random changes against a plain scan of everything made, in creation order.
TEST_F(ComponentIndex, MatchesAScanThroughRandomChanges) {
    std::vector<Ref<Node>> nodes;
    // Entries are never removed. A destroyed component's Ref reads null and is skipped, so the
    // survivors stay in creation order without sorting.
    std::vector<Ref<Shape>> made;  // creation order
    Scene* s = Adopt([](Scene& sc) { sc.CreateNode("Root"); });
    // The root seeds the list, so pick(nodes.size()) never divides by zero.
    nodes.emplace_back(s->Roots()[0].get());
    // The fixed seed replays the same changes on each run, so a failing round number can be
    // reproduced.
    std::mt19937 rng(12345);
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    int nextTag = 0;
    for (int round = 0; round < 60; ++round) {
        for (int op = 0; op < 40; ++op) {
            Node* n = nodes[pick(nodes.size())].Get();
            if (!n) continue;
            switch (pick(6)) {
                case 0: nodes.emplace_back(s->CreateNode("N", pick(3) == 0 ? nullptr : n)); break;
                // The casts give both branches one type, as Round* and Boxy* do not convert to
                // each other.
                case 1: made.emplace_back(pick(2) ? static_cast<Shape*>(Add<Round>(n, nextTag++))
                                                  : static_cast<Shape*>(Add<Boxy>(n, nextTag++)));
                    break;
                case 2: n->SetActive(!n->ActiveSelf()); break;
                case 3: if (pick(4) == 0) n->Destroy(); break;
                case 4:
                    if (auto* shape = n->GetComponent<Shape>(); shape && pick(3) == 0) s->RequestDestroy(shape);
                    break;
                case 5: {
                    Node* to = nodes[pick(nodes.size())].Get();
                    // The guards stop a node from going under itself or its own child. A move
                    // below an inactive node changes visibility without any SetActive call, and
                    // the index must follow that too.
                    if (to && to != n && !to->IsChildOf(n)) n->SetParent(to);
                    break;
                }
            }
        }
        // Steps run on rounds 0, 3, 6 and so on. In between, requested destructions stay pending
        // and those components still count as found if their nodes are active.
        if (round % 3 == 0) Step();
        std::vector<int> expectShapes, expectRounds;
        for (const auto& ref : made) {
            Shape* shape = ref.Get();
            if (!shape || !shape->GetNode()->ActiveInHierarchy()) continue;
            expectShapes.push_back(shape->tagValue);
            if (dynamic_cast<Round*>(shape)) expectRounds.push_back(shape->tagValue);
        }
        ASSERT_EQ(Tags<Shape>(*s), expectShapes) << "round " << round;
        ASSERT_EQ(Tags<Round>(*s), expectRounds) << "round " << round;
        Shape* first = s->FindComponent<Shape>();
        // Real tags start at 0, so -1 can stand for "none found" on both sides.
        ASSERT_EQ(first ? first->tagValue : -1, expectShapes.empty() ? -1 : expectShapes.front());
    }
}

}  // namespace
}  // namespace scoop::enginetest
