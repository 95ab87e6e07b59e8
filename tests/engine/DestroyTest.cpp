// Deferred destruction and what references read before and after it.

#include "tests/engine/EngineFixture.h"

namespace scoop::enginetest {
namespace {

using Destroy = EngineTest;

TEST_F(Destroy, DestroyedChildCountsUntilTheEndOfTheFrameThenReadsEmpty) {
    Node* parent = nullptr;
    Ref<Node> doomed;
    Ref<Recorder> doomedComponent;
    // The starting values of -1 and false would fail the checks below if the LateUpdate script
    // never ran.
    int childCountInLateUpdate = -1;
    bool refAliveInLateUpdate = false;
    Adopt([&](Scene& s) {
        parent = s.CreateNode("Parent");
        Node* a = s.CreateNode("A", parent);
        s.CreateNode("B", parent);
        doomed = a;
        doomedComponent = Rec(a, "a");
        Rec(parent, "parent", [&](Recorder& r) {
            // The request is made in Update and the readings are taken in LateUpdate of the same
            // frame, between the request and the end-of-frame destruction.
            r.onUpdate = [&](Recorder&) {
                if (Time::FrameCount() == 1) doomed->Destroy();
            };
            r.onLateUpdate = [&](Recorder&) {
                if (Time::FrameCount() != 1) return;
                childCountInLateUpdate = parent->ChildCount();
                refAliveInLateUpdate = static_cast<bool>(doomed);
            };
        });
    });
    HookLog().clear();
    Step();
    EXPECT_EQ(childCountInLateUpdate, 2);
    EXPECT_TRUE(refAliveInLateUpdate);
    // The rest of the frame still ran on the doomed node (it was ticked after the request).
    EXPECT_EQ(HookLog(), (Log{"a.Update", "parent.Update", "a.LateUpdate", "parent.LateUpdate", "a.OnDisable",
                              "a.OnDestroy"}));
    EXPECT_FALSE(doomed);
    EXPECT_TRUE(doomed == nullptr);
    EXPECT_FALSE(doomedComponent);
    EXPECT_EQ(parent->ChildCount(), 1);
    // B moves from index 1 to index 0 once A has left the child list.
    EXPECT_EQ(parent->GetChild(0)->name, "B");
    HookLog().clear();
    Step();
    // FixedUpdate appears only now: one frame of 1/60 s is about 0.0167, short of the 0.02 fixed
    // step, while two add up to about 0.033 and allow one tick.
    EXPECT_EQ(HookLog(), (Log{"parent.FixedUpdate", "parent.Update", "parent.LateUpdate"}));
}

TEST_F(Destroy, DestroyingAParentTakesItsSubtreeChildrenFirst) {
    Node* root = nullptr;
    Ref<Node> child, grandchild;
    Ref<Recorder> childComponent;
    Adopt([&](Scene& s) {
        root = s.CreateNode("Root");
        Node* c = s.CreateNode("Child", root);
        Node* g = s.CreateNode("Grandchild", c);
        // Recorders are attached from the top down, so an OnDestroy order that starts at the
        // grandchild comes from the tree and not from the order of attachment.
        Rec(root, "root");
        childComponent = Rec(c, "child");
        Rec(g, "grandchild");
        child = c;
        grandchild = g;
    });
    // Taken while the whole subtree is alive. Comparing the difference makes the check independent
    // of other live objects.
    const size_t liveBeforeDestroy = ObjectTable::LiveCount();
    HookLog().clear();
    root->Destroy();
    EXPECT_TRUE(child && grandchild && childComponent);
    EXPECT_TRUE(HookLog().empty()) << "destruction is deferred to the end of the frame";
    Step();
    // Disabling walks down from the top; OnDestroy runs children first.
    EXPECT_EQ(LifecycleLog(), (Log{"root.OnDisable", "child.OnDisable", "grandchild.OnDisable", "grandchild.OnDestroy",
                                   "child.OnDestroy", "root.OnDestroy"}));
    EXPECT_FALSE(child);
    EXPECT_FALSE(grandchild);
    EXPECT_FALSE(childComponent);
    EXPECT_EQ(engine->ActiveScene()->Roots().size(), 0u);
    EXPECT_EQ(ObjectTable::LiveCount(), liveBeforeDestroy - 6);  // three nodes, three recorders
}

TEST_F(Destroy, RepeatedAndOverlappingRequestsDestroyEachObjectOnce) {
    // Every order of asking for a parent and its child, and asking twice, ends the same way.
    struct Case {
        const char* name;
        // "P" stands for the root node, and the other value used, "C", for its child at P/C.
        std::vector<std::string> requests;
    };
    const std::vector<Case> cases = {
        {"twice", {"P", "P"}},
        {"child then parent", {"C", "P"}},
        {"parent then child", {"P", "C"}},
        {"child twice then parent twice", {"C", "C", "P", "P"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Adopting a new scene unloads the previous case's scene, which can log hooks of its own.
        // The log is therefore cleared after this call, not before it.
        Scene* scene = Adopt([&](Scene& s) {
            Node* p = s.CreateNode("P");
            Rec(p, "p");
            Rec(s.CreateNode("C", p), "c");
            s.CreateNode("Other");
        });
        HookLog().clear();
        // The path is looked up again for each request, so a node already asked to go must still
        // be findable when it is requested a second time.
        for (const auto& r : c.requests) scene->FindPath(r == "P" ? "P" : "P/C")->Destroy();
        Step();
        EXPECT_EQ(CountOf("p.OnDestroy"), 1);
        EXPECT_EQ(CountOf("c.OnDestroy"), 1);
        EXPECT_EQ(CountOf("p.OnDisable"), 1);
        EXPECT_EQ(scene->Roots().size(), 1u);
        // Duplicate requests must not stay queued after the flush, where they would refer to
        // objects already gone.
        EXPECT_EQ(scene->PendingDestroyCount(), 0u);
    }
}

TEST_F(Destroy, DestroyRequestedFromOnDestroyTakesEffectInTheSameFlush) {
    Ref<Node> second;
    Adopt([&](Scene& s) {
        Node* first = s.CreateNode("First");
        second = s.CreateNode("Second");
        Rec(second.Get(), "second");
        Rec(first, "first", [&](Recorder& r) {
            // Runs while the end-of-frame flush is already under way. Second is still alive here,
            // since only First was requested from outside.
            r.onDestroy = [&](Recorder&) { second->Destroy(); };
        });
    });
    engine->ActiveScene()->Find("First")->Destroy();
    Step();
    // A single Step has run, so a flush that left late requests for the next frame would fail
    // here.
    EXPECT_FALSE(second);
    EXPECT_EQ(CountOf("second.OnDestroy"), 1);
    EXPECT_TRUE(engine->ActiveScene()->Roots().empty());
}

TEST_F(Destroy, DestroyingOneComponentKeepsItsNodeAndSiblings) {
    Node* node = nullptr;
    Ref<Recorder> doomed, kept;
    Adopt([&](Scene& s) {
        node = s.CreateNode("N");
        doomed = Rec(node, "doomed");
        kept = Rec(node, "kept");
    });
    HookLog().clear();
    engine->ActiveScene()->RequestDestroy(doomed.Get());
    // The repeated request must be harmless: each hook of the doomed recorder is expected once,
    // and the node still holds both components until the frame ends.
    engine->ActiveScene()->RequestDestroy(doomed.Get());
    EXPECT_EQ(node->Components().size(), 2u);
    Step();
    EXPECT_EQ(LifecycleLog(), (Log{"doomed.OnDisable", "doomed.OnDestroy"}));
    EXPECT_FALSE(doomed);
    ASSERT_TRUE(kept);
    EXPECT_EQ(node->Components().size(), 1u);
    EXPECT_EQ(node->GetComponent<Recorder>(), kept.Get());
    HookLog().clear();
    Step();
    EXPECT_EQ(HookLog(), (Log{"kept.FixedUpdate", "kept.Update", "kept.LateUpdate"}));
}

TEST_F(Destroy, NodeThatNeverWokeIsDestroyedWithoutHooks) {
    Ref<Node> hidden;
    Adopt([&](Scene& s) {
        hidden = s.CreateNode("Hidden");
        // Switched off before the recorder is attached, so the recorder never gets its Awake.
        hidden->SetActive(false);
        Rec(hidden.Get(), "hidden");
    });
    hidden->Destroy();
    Step();
    EXPECT_FALSE(hidden);
    // The log has not been cleared since the fixture's set-up, so this also shows that no Awake or
    // OnEnable ran, not just that the teardown hooks were skipped.
    EXPECT_TRUE(HookLog().empty());
}

TEST_F(Destroy, WhatOnDisableOrOnDestroyAddsToADyingNodeDiesWithIt) {
    // Additions to a node that is being destroyed never wake and never tick after it is gone.
    for (const char* hook : {"OnDisable", "OnDestroy"}) {
        SCOPED_TRACE(hook);
        Ref<Node> doomed;
        Adopt([&](Scene& s) {
            doomed = s.CreateNode("Doomed");
            Rec(s.CreateNode("Bystander"), "bystander");
            // Captures nothing and reaches the node and scene through the recorder it is handed,
            // so it can run long after the build function has returned. It adds both a component
            // on the dying node and a new child below it.
            auto addMore = [](Recorder& self) {
                Rec(self.GetNode(), "addedComponent");
                Rec(self.GetScene()->CreateNode("AddedChild", self.GetNode()), "addedChild");
            };
            Rec(doomed.Get(), "doomed", [&](Recorder& r) {
                (std::string(hook) == "OnDisable" ? r.onDisable : r.onDestroy) = addMore;
            });
        });
        doomed->Destroy();
        Step();
        EXPECT_FALSE(doomed);
        // Cleared once the node is gone, so the checks below cover only the three frames that
        // follow.
        HookLog().clear();
        Step(3);
        EXPECT_EQ(LifecycleLog(), Log{});
        // Three bystander updates prove the frames really ran, which gives the zero counts after
        // it their meaning.
        EXPECT_EQ(CountOf("bystander.Update"), 3);
        EXPECT_EQ(CountOf("addedChild.Update"), 0);
        EXPECT_EQ(CountOf("addedComponent.Update"), 0);
    }
}

// A component with a static singleton reference, as the game's controllers have.
class Singleton : public Behaviour {
public:
    // Shared by all scenes and overwritten by each Awake. Nothing here resets it, so it reads
    // empty only because a Ref does so once its object is destroyed.
    static inline Ref<Singleton> instance;
    int id = 0;
    void Awake() override { instance = this; }
};

TEST_F(Destroy, StaticInstanceReadsEmptyOnceItsSceneIsReplaced) {
    Adopt([](Scene& s) { s.CreateNode("Controller")->AddComponent<Singleton>()->id = 1; });
    ASSERT_TRUE(Singleton::instance);
    EXPECT_EQ(Singleton::instance->id, 1);
    Step();

    Adopt([](Scene& s) { s.CreateNode("Other"); });
    // Checked before any Step: replacing the scene destroys the old controller at once, without
    // waiting for the end of a frame.
    EXPECT_FALSE(Singleton::instance);
    Step();

    // The next scene's own controller takes the place.
    Adopt([](Scene& s) { s.CreateNode("Controller")->AddComponent<Singleton>()->id = 3; });
    ASSERT_TRUE(Singleton::instance);
    EXPECT_EQ(Singleton::instance->id, 3);
}

TEST_F(Destroy, UnloadingASceneDisablesThenDestroysEverythingThatWoke) {
    Adopt([&](Scene& s) {
        Node* a = s.CreateNode("A");
        Rec(a, "a");
        Rec(s.CreateNode("A1", a), "a1");
        Node* off = s.CreateNode("Off");
        // The inactive node's recorder never wakes, so no "off" entry may appear when the scene
        // unloads.
        off->SetActive(false);
        Rec(off, "off");
    });
    Step();
    HookLog().clear();
    // An empty build function makes the fixture adopt a scene with no nodes, which unloads the
    // current one. All OnDisable calls come first from the top down, then OnDestroy with children
    // first.
    Adopt({});
    EXPECT_EQ(HookLog(), (Log{"a.OnDisable", "a1.OnDisable", "a1.OnDestroy", "a.OnDestroy"}));
}

TEST_F(Destroy, CreatingNodesFromOnDestroyDuringUnloadDoesNotLeak) {
    Adopt([&](Scene& s) {
        Rec(s.CreateNode("Spawner"), "spawner", [](Recorder& r) {
            r.onDestroy = [](Recorder& self) {
                // The new node joins a scene that is already being torn down. It must be destroyed
                // with that scene and never wake.
                Node* n = self.GetScene()->CreateNode("Late");
                Rec(n, "late");
            };
        });
    });
    Step();
    Adopt({});
    // The fixture's tear-down checks that nothing outlived the scene.
    EXPECT_EQ(CountOf("late.Awake"), 0);
}

}  // namespace
}  // namespace scoop::enginetest
