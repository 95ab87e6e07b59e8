// When Awake, OnEnable, Start and the ticks run, for loaded scenes and run-time additions.

#include "engine/scene/Instantiate.h"
#include "engine/ui/UiElements.h"
#include "tests/engine/EngineFixture.h"

namespace scoop::enginetest {
namespace {

using Lifecycle = EngineTest;

TEST_F(Lifecycle, LoadedSceneWakesEveryComponentInCreationOrderBeforeAnyStart) {
    Load(R"({"nodes": [
        {"name": "A", "components": [{"type": "Recorder", "fields": {"label": "a1"}},
                                     {"type": "Recorder", "fields": {"label": "a2"}}],
         "children": [{"name": "A1", "components": [{"type": "Recorder", "fields": {"label": "child"}}]}]},
        {"name": "B", "components": [{"type": "Recorder", "fields": {"label": "b"}}]}
    ]})");
    // Awake and OnEnable come in pairs per component; every Start follows every Awake; the
    // scene's Starts run before its first frame.
    EXPECT_EQ(HookLog(), (Log{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "child.Awake", "child.OnEnable",
                              "b.Awake", "b.OnEnable", "a1.Start", "a2.Start", "child.Start", "b.Start"}));
    HookLog().clear();
    Step();
    EXPECT_EQ(HookLog(), (Log{"a1.Update", "a2.Update", "child.Update", "b.Update", "a1.LateUpdate", "a2.LateUpdate",
                              "child.LateUpdate", "b.LateUpdate"}));
}

TEST_F(Lifecycle, StartSeesEveryAwakeOfTheScene) {
    // A Start that reads what another component's Awake set, even one later in the file.
    int seenInStart = -1;
    Adopt([&](Scene& s) {
        Rec(s.CreateNode("Reader"), "reader", [&](Recorder& r) {
            r.onStart = [&](Recorder& self) { seenInStart = self.peer->count; };
        });
        Recorder* source = Rec(s.CreateNode("Source"), "source");
        source->onAwake = [](Recorder& self) { self.count = 42; };
        s.Find("Reader")->GetComponent<Recorder>()->peer = source;
    });
    EXPECT_EQ(seenInStart, 42);
}

TEST_F(Lifecycle, StartRunsOnceBeforeTheFirstUpdateOrFixedUpdate) {
    Recorder* late = nullptr;
    Node* node = nullptr;
    Adopt([&](Scene& s) { node = s.CreateNode("N"); });
    // Added between frames of a live scene: wakes at once, starts in the next frame's first pass.
    late = Rec(node, "late");
    EXPECT_EQ(HookLog(), (Log{"late.Awake", "late.OnEnable"}));
    Step(3);
    EXPECT_EQ(CountOf("late.Start"), 1);
    const int start = IndexOf("late.Start");
    EXPECT_LT(start, IndexOf("late.Update"));
    EXPECT_LT(start, IndexOf("late.FixedUpdate"));
    EXPECT_EQ(late->GetNode(), node);
}

TEST_F(Lifecycle, ComponentAddedInsideFixedUpdateStartsAndUpdatesInTheSameFrame) {
    Node* node = nullptr;
    Adopt([&](Scene& s) {
        node = s.CreateNode("Trigger");
        Rec(node, "host", [&](Recorder& r) {
            r.onFixedUpdate = [&](Recorder& self) {
                if (self.flag) return;
                self.flag = true;
                Rec(self.GetNode(), "added");
            };
        });
    });
    HookLog().clear();
    // One frame of 0.1 s holds five fixed steps; the addition happens in the first.
    Step(1, 0.1f);
    EXPECT_EQ(HookLog(), (Log{"host.FixedUpdate", "added.Awake", "added.OnEnable",        // step 1
                              "added.Start", "host.FixedUpdate", "added.FixedUpdate",     // step 2
                              "host.FixedUpdate", "added.FixedUpdate",                    // step 3
                              "host.FixedUpdate", "added.FixedUpdate",                    // step 4
                              "host.FixedUpdate", "added.FixedUpdate",                    // step 5
                              "host.Update", "added.Update", "host.LateUpdate", "added.LateUpdate"}));
}

TEST_F(Lifecycle, ComponentAddedInsideUpdateStartsInTheNextFrame) {
    Adopt([&](Scene& s) {
        Rec(s.CreateNode("Host"), "host", [&](Recorder& r) {
            r.onUpdate = [&](Recorder& self) {
                if (self.flag) return;
                self.flag = true;
                Rec(self.GetNode(), "added");
            };
        });
    });
    HookLog().clear();
    Step();
    // Awake at once; the rest of this frame's passes skip it; Start leads the next frame.
    EXPECT_EQ(HookLog(), (Log{"host.Update", "added.Awake", "added.OnEnable", "host.LateUpdate"}));
    HookLog().clear();
    Step();  // frame 2 holds a fixed step
    EXPECT_EQ(HookLog(), (Log{"added.Start", "host.FixedUpdate", "added.FixedUpdate", "host.Update", "added.Update",
                              "host.LateUpdate", "added.LateUpdate"}));
}

TEST_F(Lifecycle, ComponentAddedInsideStartOfALoadingSceneStartsBeforeTheFirstFrame) {
    Adopt([&](Scene& s) {
        Rec(s.CreateNode("Host"), "host", [&](Recorder& r) {
            r.onStart = [&](Recorder& self) { Rec(self.GetNode(), "added"); };
        });
    });
    EXPECT_EQ(HookLog(), (Log{"host.Awake", "host.OnEnable", "host.Start", "added.Awake", "added.OnEnable",
                              "added.Start"}));
}

TEST_F(Lifecycle, DisabledComponentAwakesButStartsOnlyWhenEnabled) {
    Recorder* r = nullptr;
    Adopt([&](Scene& s) {
        r = Rec(s.CreateNode("N"), "r");
        r->SetEnabled(false);
    });
    Step(3);
    EXPECT_EQ(HookLog(), (Log{"r.Awake"}));
    r->SetEnabled(true);
    EXPECT_EQ(HookLog(), (Log{"r.Awake", "r.OnEnable"}));
    Step();
    EXPECT_EQ(LifecycleLog(), (Log{"r.Awake", "r.OnEnable", "r.Start"}));
    EXPECT_EQ(CountOf("r.Update"), 1);
    // Disabling again: OnDisable, no ticks; enabling: OnEnable only, no second Start.
    r->SetEnabled(false);
    Step(3);
    r->SetEnabled(true);
    Step();
    EXPECT_EQ(LifecycleLog(), (Log{"r.Awake", "r.OnEnable", "r.Start", "r.OnDisable", "r.OnEnable"}));
    EXPECT_EQ(CountOf("r.Update"), 2);
}

// Components that become ready to start go in creation order, whichever was enabled first; one
// enabled from a Start starts in the same pass when it comes later in that order, in the next
// pass when it came earlier.
TEST_F(Lifecycle, StartsGoInCreationOrderAndAPassNeverGoesBack) {
    std::vector<Recorder*> r;
    Adopt([&](Scene& s) {
        for (const char* label : {"a", "b", "c", "d", "e"}) {
            r.push_back(Rec(s.CreateNode(label), label));
            r.back()->SetEnabled(false);
        }
    });
    Step();
    r[2]->onStart = [&](Recorder&) {
        r[0]->SetEnabled(true);
        r[4]->SetEnabled(true);
    };
    HookLog().clear();
    r[3]->SetEnabled(true);
    r[1]->SetEnabled(true);
    Step();
    EXPECT_EQ(LifecycleLog(), (Log{"d.OnEnable", "b.OnEnable", "b.Start", "d.Start"}));
    HookLog().clear();
    r[2]->SetEnabled(true);
    Scene& scene = *engine->ActiveScene();
    scene.FixedUpdate(0.02f);  // a pass of its own, before any Update
    EXPECT_EQ(LifecycleLog(), (Log{"c.OnEnable", "c.Start", "a.OnEnable", "e.OnEnable", "e.Start"}));
    HookLog().clear();
    Step();
    EXPECT_EQ(LifecycleLog(), (Log{"a.Start"}));
}

TEST_F(Lifecycle, DisabledInTheSceneFileAwakesWithoutOnEnable) {
    Load(R"({"nodes": [{"name": "N", "components": [
        {"type": "Recorder", "enabled": false, "fields": {"label": "off"}},
        {"type": "Recorder", "fields": {"label": "on"}}]}]})");
    Step();
    EXPECT_EQ(LifecycleLog(), (Log{"off.Awake", "on.Awake", "on.OnEnable", "on.Start"}));
    EXPECT_EQ(CountOf("off.Update"), 0);
}

TEST_F(Lifecycle, InactiveNodesNeitherWakeNorTickUntilActivated) {
    Node* parent = nullptr;
    Node* child = nullptr;
    Adopt([&](Scene& s) {
        parent = s.CreateNode("Parent");
        parent->SetActive(false);
        child = s.CreateNode("Child", parent);
        Rec(parent, "parent");
        Rec(child, "child");
    });
    Step(3);
    EXPECT_TRUE(HookLog().empty());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(HookLog(), (Log{"parent.Awake", "parent.OnEnable", "child.Awake", "child.OnEnable"}));
    Step();
    EXPECT_EQ(LifecycleLog(), (Log{"parent.Awake", "parent.OnEnable", "child.Awake", "child.OnEnable", "parent.Start",
                                   "child.Start"}));
    EXPECT_EQ(CountOf("child.Update"), 1);

    // Deactivating the parent disables the whole subtree; reactivating does not wake again.
    HookLog().clear();
    parent->SetActive(false);
    Step(2);
    parent->SetActive(true);
    EXPECT_EQ(HookLog(), (Log{"parent.OnDisable", "child.OnDisable", "parent.OnEnable", "child.OnEnable"}));

    // A child deactivated on its own stays out while its parent is active.
    HookLog().clear();
    child->SetActive(false);
    Step();
    EXPECT_EQ(HookLog(), (Log{"child.OnDisable", "parent.Update", "parent.LateUpdate"}));
}

// The engine's set-active action, bound as a control binds it: through any component of the
// node, with 1 or 0. It runs the same hooks as SetActive, at once; a destruction requested in
// the same frame still disables before OnDestroy at the end of the frame.
TEST_F(Lifecycle, TheSetActiveActionRunsTheHooksOfSwitchingTheNode) {
    Node* panel = nullptr;
    Recorder* first = nullptr;
    Adopt([&](Scene& s) {
        panel = s.CreateNode("Panel");
        panel->SetActive(false);
        first = Rec(panel, "first");
        Rec(panel, "second");
    });
    Step();
    auto bind = [&](ActionArg arg) { return BoundAction{Ref<Behaviour>(first), "SetActive", std::move(arg)}; };
    ActionArg on{ActionArg::Kind::Int, 1, 1.0f, {}};
    ActionArg off{ActionArg::Kind::Int, 0, 0.0f, {}};

    EXPECT_TRUE(bind(on).Invoke());
    EXPECT_EQ(HookLog(), (Log{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable"}));
    Step();
    EXPECT_EQ(LifecycleLog(), (Log{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable", "first.Start",
                                   "second.Start"}));

    HookLog().clear();
    EXPECT_TRUE(bind(off).Invoke());
    EXPECT_TRUE(bind(off).Invoke());
    EXPECT_EQ(HookLog(), (Log{"first.OnDisable", "second.OnDisable"})) << "switching off twice is once";

    // Neither 1 nor 0 (or no argument) says nothing: logged, and the node stays as it is.
    for (ActionArg bad : {ActionArg{}, ActionArg{ActionArg::Kind::Int, 2, 2.0f, {}}}) {
        LogCapture log;
        bind(bad).Invoke();
        EXPECT_TRUE(log.Contains("SetActive on 'Panel': the argument is not 1 or 0"));
        EXPECT_FALSE(panel->ActiveSelf());
    }

    HookLog().clear();
    bind(on).Invoke();
    panel->Destroy();
    Step();
    EXPECT_EQ(LifecycleLog(), (Log{"first.OnEnable", "second.OnEnable", "first.OnDisable", "second.OnDisable",
                                   "first.OnDestroy", "second.OnDestroy"}))
        << "a woken component is not started again; destroyed, it is disabled first";
}

TEST_F(Lifecycle, NodeActivatedFromAnAwakeDuringLoadWakesOnceAndStartsWithTheScene) {
    auto scene = std::make_unique<Scene>("S");
    Node* hidden = scene->CreateNode("Hidden");
    hidden->SetActive(false);
    Rec(hidden, "hidden");
    Rec(scene->CreateNode("Switcher"), "switcher", [&](Recorder& r) {
        r.onAwake = [hidden](Recorder&) { hidden->SetActive(true); };
    });
    engine->AdoptScene(std::move(scene));
    EXPECT_EQ(CountOf("hidden.Awake"), 1);
    EXPECT_EQ(CountOf("hidden.Start"), 1);
    EXPECT_LT(IndexOf("hidden.Awake"), IndexOf("switcher.Start"));
}

TEST_F(Lifecycle, ComponentsWithoutTickHooksLeaveTheTickListsAndOthersKeepTicking) {
    struct Quiet : Behaviour {};
    Node* node = nullptr;
    Adopt([&](Scene& s) {
        node = s.CreateNode("N");
        node->AddComponent<Quiet>();
        Rec(node, "r");
        node->AddComponent<Quiet>();
    });
    Step(5);
    EXPECT_EQ(CountOf("r.Update"), 5);
    EXPECT_EQ(CountOf("r.LateUpdate"), 5);
    EXPECT_EQ(CountOf("r.FixedUpdate"), 4);
}

// Looks at its node's first child from Awake and OnEnable (in code, so clones do it too).
class ChildWatcher : public Behaviour {
public:
    static inline std::vector<std::string> seen;
    void Awake() override { Look("Awake"); }
    void OnEnable() override { Look("OnEnable"); }

private:
    void Look(const std::string& hook) {
        Node* child = GetNode()->GetChild(0);
        const bool active = child && child->ActiveInHierarchy();
        const size_t found = GetNode()->GetComponentsInChildren<Recorder>().size();
        seen.push_back(hook + (active ? " child active" : " child inactive") + ", " + std::to_string(found) +
                       " found");
    }
};

// A hook overridden only in a base class between Behaviour and the registered type.
class TicksInBase : public Behaviour {
public:
    void LateUpdate() override { Note("base.LateUpdate"); }
};
class TicksThroughBase : public TicksInBase {
public:
    void FixedUpdate() override { Note("derived.FixedUpdate"); }
};
class NeverTicks : public Behaviour {};

TEST_F(Lifecycle, TypesAreTickedForTheHooksTheyOrTheirBasesOverrideOnly) {
    // The scene leaves a type out of a tick list when it knows the type has nothing there; a
    // hook inherited from a base in between must still run.
    Define<TicksThroughBase>("TicksThroughBase");
    Define<NeverTicks>("NeverTicks");
    EXPECT_EQ(Registry::Find("TicksThroughBase")->lacksHooks, Behaviour::kUpdate);
    EXPECT_EQ(Registry::Find("NeverTicks")->lacksHooks,
              Behaviour::kUpdate | Behaviour::kFixedUpdate | Behaviour::kLateUpdate);
    Node* node = nullptr;
    Adopt([&](Scene& s) {
        node = s.CreateNode("N");
        node->AddComponent<TicksThroughBase>();
        node->AddComponent<NeverTicks>();
    });
    // Added to a live scene too, through the registry by name.
    EngineAccess::AttachComponent(*node, Registry::Create("TicksThroughBase"));
    HookLog().clear();
    Step(1, 0.02f);
    EXPECT_EQ(CountOf("derived.FixedUpdate"), 2);
    EXPECT_EQ(CountOf("base.LateUpdate"), 2);
}

TEST_F(Lifecycle, HooksOfAWakingSubtreeSeeTheWholeSubtreeActive) {
    // A parent's Awake and OnEnable run with its children already active in the hierarchy, so
    // it can find their components (and start their routines), however the subtree wakes.
    Define<ChildWatcher>("ChildWatcher");
    const Log woken{"Awake child active, 1 found", "OnEnable child active, 1 found"};
    const Log enabled{"OnEnable child active, 1 found"};
    struct Case {
        const char* name;
        std::function<void(Scene&, Node*)> wake;
        Log expected;
    };
    const std::vector<Case> cases = {
        {"activated", [](Scene&, Node* n) { n->SetActive(true); }, woken},
        {"instantiated", [](Scene& s, Node* n) { Instantiate(n, &s)->SetActive(true); }, woken},
        {"instantiated active",
         [](Scene& s, Node* n) {
             n->SetActive(true);
             ChildWatcher::seen.clear();
             Instantiate(n, &s);
         },
         woken},
        {"re-parented under an active node",
         [](Scene& s, Node* n) {
             Node* holder = s.CreateNode("Holder");
             n->SetActive(true);
             holder->SetActive(false);
             n->SetParent(holder);
             ChildWatcher::seen.clear();
             holder->SetActive(true);
         },
         enabled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = nullptr;
        Scene* scene = Adopt([&](Scene& s) {
            parent = s.CreateNode("Parent");
            parent->SetActive(false);
            parent->AddComponent<ChildWatcher>();
            Rec(s.CreateNode("Child", parent), "child");
        });
        ChildWatcher::seen.clear();
        c.wake(*scene, parent);
        EXPECT_EQ(ChildWatcher::seen, c.expected);
    }
}

}  // namespace
}  // namespace scoop::enginetest
