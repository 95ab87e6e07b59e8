// Templates and Instantiate: clones carry components and field values, references inside the
// cloned tree move to the clones, and the three forms place the clone as documented.

#include "engine/scene/Instantiate.h"
#include "tests/engine/EngineFixture.h"

namespace scoop::enginetest {
namespace {

::testing::AssertionResult Near(Vec3 a, Vec3 b, float tol = 1e-4f) {
    // The tolerance is a distance between the two points, not a limit per axis, so small errors on
    // all three axes add up.
    if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

::testing::AssertionResult SameRotation(Quat a, Quat b) {
    // Comparing by the angle between the rotations keeps the tolerance in degrees, and the failure
    // message can report one meaningful number.
    const float angle = math::Angle(a, b);
    if (angle <= 1e-2f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

// Each test gets the Truck template on disk before its body runs. The template mixes references
// up, down and to its own root with a disabled component and an inactive child, so one clone
// exercises all of these cases.
class Templates : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // References inside a template are resolved from its root, whichever node carries them.
        // The "." in the Cabin's peer therefore means the Truck, not the Cabin, and "Cabin" on the
        // Truck names its child.
        content.Write("templates/Truck.json", R"({"name": "Truck", "position": [7, 0, 0],
            "components": [{"type": "Recorder", "fields": {
                "label": "truck", "count": 5, "speed": 1.5, "target": {"ref": "Cabin"},
                "peer": {"ref": "Cabin", "component": "Recorder"}, "targets": [{"ref": "."}, {"ref": "Cabin"}]}}],
            "children": [
                {"name": "Cabin", "components": [{"type": "Recorder", "enabled": false,
                    "fields": {"label": "cabin", "peer": {"ref": ".", "component": "Recorder"}}}]},
                {"name": "Lamp", "active": false, "components": [{"type": "Recorder", "fields": {"label": "lamp"}}]}
            ]})");
    }

    // Checks that a clone of the Truck template is wired to itself, not to `other`.
    static void ExpectSelfContainedTruck(Node* truck) {
        // A failed ASSERT returns from this helper alone. The calling test records the failure and
        // carries on with its next statement.
        ASSERT_TRUE(truck);
        Node* cabin = truck->Find("Cabin");
        ASSERT_TRUE(cabin);
        auto* r = truck->GetComponent<Recorder>();
        auto* cabinRecorder = cabin->GetComponent<Recorder>();
        ASSERT_TRUE(r && cabinRecorder);
        EXPECT_EQ(r->target.Get(), cabin);
        EXPECT_EQ(r->peer.Get(), cabinRecorder);
        // The size is asserted before indexing, since reading a missing element would be undefined
        // behaviour rather than a clean test failure.
        ASSERT_EQ(r->targets.size(), 2u);
        EXPECT_EQ(r->targets[0].Get(), truck);
        EXPECT_EQ(r->targets[1].Get(), cabin);
        // The upward reference closes the loop: the truck's peer is the cabin's recorder, and the
        // cabin's peer is the truck's. A clone that remapped one direction but not the other fails
        // here or above.
        EXPECT_EQ(cabinRecorder->peer.Get(), r);
    }
};

// The checks follow the clone through time: the untouched prototype, the hooks run inside
// Instantiate, the copied values, the first frame, and finally the activation of a child that was
// copied inactive.
TEST_F(Templates, InstantiatingATemplateClonesComponentsFieldsAndInternalReferences) {
    Scene* scene = Adopt({});
    Node* proto = engine->Templates().Get("Truck");
    ASSERT_TRUE(proto);
    // The Truck node and its recorder are both marked active in the file, so an empty log shows
    // that loading a template runs no hooks by itself.
    EXPECT_TRUE(HookLog().empty()) << "a prototype never wakes";
    EXPECT_FALSE(proto->ActiveInHierarchy());

    Node* clone = Instantiate(proto, scene);
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->GetScene(), scene);
    // The clone wakes inside the call; the disabled cabin recorder and the inactive lamp do not enable.
    EXPECT_EQ(HookLog(), (Log{"truck.Awake", "truck.OnEnable", "cabin.Awake"}));
    ExpectSelfContainedTruck(clone);
    auto* r = clone->GetComponent<Recorder>();
    // The comparisons after this one would also pass on the prototype's own recorder, so the two
    // must first be shown to be different objects.
    EXPECT_NE(r, proto->GetComponent<Recorder>());
    EXPECT_EQ(r->label, "truck");
    EXPECT_EQ(r->count, 5);
    EXPECT_FLOAT_EQ(r->speed, 1.5f);
    EXPECT_FALSE(clone->Find("Cabin")->GetComponent<Recorder>()->Enabled());
    EXPECT_FALSE(clone->Find("Lamp")->ActiveSelf());
    EXPECT_TRUE(Near(clone->Position(), {7, 0, 0})) << "at the root with the template's own placement";

    // The prototype keeps pointing at its own nodes.
    ExpectSelfContainedTruck(proto);
    // The first frame adds Start for the truck alone. The cabin's recorder is awake but disabled,
    // and the lamp has not even woken, so neither starts.
    Step();
    EXPECT_EQ(LifecycleLog(), (Log{"truck.Awake", "truck.OnEnable", "cabin.Awake", "truck.Start"}));
    EXPECT_TRUE(HookLog().back() == "truck.LateUpdate");

    // Activating the cloned lamp wakes it then.
    HookLog().clear();
    // The log was cleared just before, so it holds what this call causes. No Step follows, which
    // means Awake and OnEnable have to run inside SetActive.
    clone->Find("Lamp")->SetActive(true);
    EXPECT_EQ(HookLog(), (Log{"lamp.Awake", "lamp.OnEnable"}));
}

// Here the original is a live scene node instead of a template. World lies outside the copied tree
// and Part inside it, so each kind of reference appears both as a single field and as a list
// entry.
TEST_F(Templates, ReferencesOutsideTheClonedTreeStayOnTheirTargets) {
    Node* world = nullptr;
    Node* thing = nullptr;
    Adopt([&](Scene& s) {
        world = s.CreateNode("World");
        thing = s.CreateNode("Thing");
        Node* part = s.CreateNode("Part", thing);
        Recorder* partRecorder = Rec(part, "part");
        partRecorder->target = world;
        Recorder* r = Rec(thing, "thing");
        r->target = world;
        r->peer = partRecorder;
        // The list mixes an outside node, an inside node and a null. The clone must keep three
        // entries in this order, with the null still holding its place.
        r->targets = {world, part, nullptr};
    });
    // The cast selects the form that takes a scene. A plain nullptr would fit the form that takes
    // a parent node just as well.
    Node* clone = Instantiate(thing, static_cast<Scene*>(nullptr));
    ASSERT_TRUE(clone);
    Node* clonePart = clone->Find("Part");
    auto* r = clone->GetComponent<Recorder>();
    EXPECT_EQ(r->target.Get(), world);
    EXPECT_EQ(r->peer.Get(), clonePart->GetComponent<Recorder>());
    ASSERT_EQ(r->targets.size(), 3u);
    EXPECT_EQ(r->targets[0].Get(), world);
    EXPECT_EQ(r->targets[1].Get(), clonePart);
    EXPECT_FALSE(r->targets[2]);
    // Remapping covers the components of child nodes too: Part's recorder is copied, yet its
    // outside target stays on World.
    EXPECT_EQ(clonePart->GetComponent<Recorder>()->target.Get(), world);
}

TEST_F(Templates, SceneInstancesApplyOverridesToTheirOwnCloneOnly) {
    // Override keys are paths from the instance's root, with "." for the root itself. The second
    // instance gives no name or position and so keeps "Truck" and [7, 0, 0] from the template,
    // which is how Garage can refer to it as "Truck".
    Scene* scene = Load(R"({"nodes": [
        {"template": "Truck", "name": "T1", "position": [5, 0, 0],
         "overrides": {"Cabin": {"position": [0, 3, 0], "components": {"Recorder": {"label": "cabin1", "speed": 9}}},
                       ".": {"tag": "Player"}}},
        {"template": "Truck"},
        {"name": "Garage", "components": [{"type": "Recorder", "fields": {
            "label": "garage", "target": {"ref": "T1/Cabin"}, "peer": {"ref": "Truck", "component": "Recorder"}}}]},
        {"name": "Spawner", "components": [{"type": "Recorder", "fields": {"label": "spawner", "target": {"template": "Truck"}}}]}
    ]})");
    ASSERT_TRUE(scene);
    Node* t1 = scene->Find("T1");
    Node* t2 = scene->Find("Truck");
    ASSERT_TRUE(t1 && t2);
    // Overriding label and speed on the Cabin's recorder must leave its other fields alone,
    // including the peer reference back to the truck.
    ExpectSelfContainedTruck(t1);
    ExpectSelfContainedTruck(t2);
    EXPECT_EQ(t1->tag, "Player");
    EXPECT_TRUE(Near(t1->Position(), {5, 0, 0}));
    EXPECT_TRUE(Near(t2->Position(), {7, 0, 0}));
    EXPECT_TRUE(Near(t1->Find("Cabin")->LocalPosition(), {0, 3, 0}));
    EXPECT_EQ(t1->Find("Cabin")->GetComponent<Recorder>()->label, "cabin1");
    EXPECT_FLOAT_EQ(t1->Find("Cabin")->GetComponent<Recorder>()->speed, 9.0f);
    // The sibling instance and the prototype are both read back, because an override written to
    // shared data would show up in one of them.
    EXPECT_EQ(t2->Find("Cabin")->GetComponent<Recorder>()->label, "cabin");
    Node* proto = engine->Templates().Get("Truck");
    EXPECT_EQ(proto->Find("Cabin")->GetComponent<Recorder>()->label, "cabin");
    EXPECT_TRUE(Near(proto->Find("Cabin")->LocalPosition(), {0, 0, 0}));

    auto* garage = scene->Find("Garage")->GetComponent<Recorder>();
    EXPECT_EQ(garage->target.Get(), t1->Find("Cabin"));
    EXPECT_EQ(garage->peer.Get(), t2->GetComponent<Recorder>());

    // A template reference names the prototype, which Instantiate then copies.
    auto* spawner = scene->Find("Spawner")->GetComponent<Recorder>();
    EXPECT_EQ(spawner->target.Get(), proto);
    Node* spawned = Instantiate(spawner->target.Get(), Vec3(0, 0, 9), math::Identity);
    ExpectSelfContainedTruck(spawned);
    EXPECT_TRUE(Near(spawned->Position(), {0, 0, 9}));
}

// The original sits under a moved, turned and scaled parent, so its local and world placements
// differ and a form that keeps the wrong one is caught.
TEST_F(Templates, TheThreeFormsPlaceTheCloneAsDocumented) {
    Node* parent = nullptr;
    Node* original = nullptr;
    Node* holder = nullptr;
    Scene* scene = Adopt([&](Scene& s) {
        parent = s.CreateNode("Parent");
        parent->SetLocalPosition({10, 0, 0});
        parent->SetLocalRotation(math::Euler(0, 90, 0));
        parent->SetLocalScale(Vec3(2.0f));
        original = s.CreateNode("Original", parent);
        original->SetLocalPosition({1, 0, 0});
        original->SetLocalRotation(math::Euler(0, 45, 0));
        Rec(original, "original");
        holder = s.CreateNode("Holder");
        holder->SetLocalPosition({0, 5, 0});
        // With a child already present, a clone put first instead of last is noticed.
        s.CreateNode("Existing", holder);
    });
    // Worked through: the local offset (1, 0, 0) doubles to (2, 0, 0), the 90 degree turn about Y
    // takes it to (0, 0, -2), and adding the parent's (10, 0, 0) gives (10, 0, -2).
    ASSERT_TRUE(Near(original->Position(), {10, 0, -2}));

    // At the root, with the original's world placement.
    Node* atRoot = Instantiate(original, scene);
    EXPECT_EQ(atRoot->Parent(), nullptr);
    EXPECT_TRUE(Near(atRoot->Position(), original->Position()));
    // In world terms the original is turned 90 + 45 = 135 degrees about Y, so copying its local 45
    // would fail.
    EXPECT_TRUE(SameRotation(atRoot->Rotation(), original->Rotation()));

    // Under a parent, keeping the original's local placement, as the last child.
    Node* underHolder = Instantiate(original, holder);
    EXPECT_EQ(underHolder->Parent(), holder);
    EXPECT_EQ(holder->GetChild(holder->ChildCount() - 1), underHolder);
    EXPECT_TRUE(Near(underHolder->LocalPosition(), original->LocalPosition()));
    EXPECT_TRUE(SameRotation(underHolder->LocalRotation(), original->LocalRotation()));
    EXPECT_TRUE(Near(underHolder->Position(), {1, 5, 0}));

    // At a world position and rotation, at the root and under a rotated, scaled parent.
    const Vec3 where{3, 4, 5};
    const Quat facing = math::Euler(0, 30, 0);
    // The cast gives both list entries the type Node*. A bare nullptr next to a Node* would leave
    // the list's element type undeducible.
    for (Node* under : {static_cast<Node*>(nullptr), parent}) {
        SCOPED_TRACE(under ? "under the parent" : "at the root");
        // Under the parent, the world placement has to be converted back. Position (3, 4, 5)
        // becomes local (-2.5, 2, -3.5), and 30 degrees becomes 30 - 90 = -60 about Y.
        Node* placed = Instantiate(original, where, facing, under);
        EXPECT_EQ(placed->Parent(), under);
        EXPECT_TRUE(Near(placed->Position(), where));
        EXPECT_TRUE(SameRotation(placed->Rotation(), facing));
    }

    // The component forms return the clone's matching component.
    auto* source = original->GetComponent<Recorder>();
    // Passing a component copies the whole node it sits on, and the result is the counterpart on
    // the new node.
    Recorder* cloneUnder = Instantiate(source, holder);
    ASSERT_TRUE(cloneUnder);
    EXPECT_NE(cloneUnder, source);
    EXPECT_EQ(cloneUnder->GetNode()->Parent(), holder);
    Recorder* clonePlaced = Instantiate(source, where, facing);
    ASSERT_TRUE(clonePlaced);
    EXPECT_TRUE(Near(clonePlaced->GetNode()->Position(), where));
    // The six are the root copy, the one under the holder, the two placed in the loop and the two
    // made from the component. Adding another Instantiate to this test changes the count.
    EXPECT_EQ(CountOf("original.Awake"), 7) << "the original and six clones each woke once";
}

TEST_F(Templates, CloneMadeDuringAnUpdateWakesAtOnceAndStartsNextFrame) {
    Node* made = nullptr;
    Adopt([&](Scene& s) {
        Rec(s.CreateNode("Factory"), "factory", [&](Recorder& r) {
            r.onUpdate = [&](Recorder&) {
                // The frame check limits the factory to one clone. Without it the second Step
                // would make another truck, whose waking would appear in the last log.
                if (Time::FrameCount() == 1) made = Instantiate(engine->Templates().Get("Truck"), Vec3(0), math::Identity);
            };
        });
    });
    HookLog().clear();
    Step();
    ASSERT_TRUE(made);
    // The clone's hooks fall between the factory's Update and LateUpdate, so waking happens inside
    // the call. The truck has no Start, Update or LateUpdate in this frame.
    EXPECT_EQ(HookLog(), (Log{"factory.Update", "truck.Awake", "truck.OnEnable", "cabin.Awake", "factory.LateUpdate"}));
    HookLog().clear();
    Step();
    EXPECT_EQ(LifecycleLog(), (Log{"truck.Start"}));
}

TEST_F(Templates, TemplateFilesThatDoNotLoadAreReported) {
    content.Write("templates/Broken.json", R"({"name": "Broken", "components": [{"type": "Recorder", "fields": {"target": {"ref": "Nope"}}}]})");
    // The file's root is an instance of the template the file itself defines, so expanding it
    // could not end without a check for cycles.
    content.Write("templates/Loop.json", R"({"template": "Loop"})");
    struct Case {
        const char* name;
        std::vector<std::string> fragments;
    };
    // Absent has no file and is reported as unknown, while the name with a parent path is rejected
    // as a name. The two messages are kept distinct.
    const std::vector<Case> cases = {
        {"Broken", {"Broken.json: Broken: Recorder.target: reference 'Nope' does not resolve"}},
        {"Loop", {"template 'Loop' contains itself"}},
        {"Absent", {"unknown template 'Absent'"}},
        {"../escape", {"bad template name"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh string for each case keeps an earlier message from satisfying a later check.
        std::string error;
        EXPECT_EQ(engine->Templates().Get(c.name, error), nullptr);
        for (const auto& f : c.fragments) EXPECT_NE(error.find(f), std::string::npos) << "message: " << error;
    }
}

}  // namespace
}  // namespace scoop::enginetest
