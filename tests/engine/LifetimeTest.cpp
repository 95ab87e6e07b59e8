// Lifetimes the engine used to get wrong, one test each; every one of them failed before its
// mend (under the sanitizers, where a use of freed memory or an undefined conversion is what
// showed it, or by crashing the test program outright).

#include <nlohmann/json.hpp>

#include "engine/EngineFixture.h"
#include "engine/animation/AnimationLoader.h"
#include "engine/ui/UiElements.h"

namespace scoop::enginetest {
namespace {

class Lifetimes : public EngineTest {};

// Mended: a reference waiting to be resolved kept a pointer into the list it was read into. An
// instance's override of the list its own components had just set grew it elsewhere, and
// resolving the first read's references wrote into freed memory.
TEST_F(Lifetimes, AnOverrideOfAListItsComponentsJustSetLeavesNoReferenceIntoFreedStorage) {
    content.Write("templates/Yard.json", R"({"name": "Yard", "children": [
        {"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"}, {"name": "E"}]})");
    Scene* scene = Load(R"({"nodes": [{"template": "Yard",
        "components": [{"type": "Recorder", "fields": {"targets": [{"ref": "Yard/A"}], "target": {"ref": "Yard/A"}}}],
        "overrides": {".": {"components": {"Recorder": {
            "targets": [{"ref": "Yard/B"}, {"ref": "Yard/C"}, {"ref": "Yard/D"}, {"ref": "Yard/E"}],
            "target": null}}}}}]})");
    ASSERT_TRUE(scene);
    const auto* r = scene->FindPath("Yard")->GetComponent<Recorder>();
    ASSERT_EQ(r->targets.size(), 4u);
    const char* names[] = {"B", "C", "D", "E"};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(r->targets[i]->name, names[i]) << "the override's list wins";
    EXPECT_FALSE(r->target) << "an override to null is not undone by the reference read before it";
}

// Mended: DetachComponent handed back a component that its scene still ticked; freeing it, as
// the caller was free to, left the tick lists pointing at freed memory.
TEST_F(Lifetimes, ADetachedComponentLeavesItsScenesListsAndMayBeFreed) {
    Recorder* kept = nullptr;
    Recorder* taken = nullptr;
    Node* node = nullptr;
    Adopt([&](Scene& s) {
        node = s.CreateNode("N");
        taken = Rec(node, "taken");
        kept = Rec(node, "kept");
    });
    Step();
    Ref<Recorder> takenRef(taken);
    HookLog().clear();
    std::unique_ptr<Behaviour> owned = EngineAccess::DetachComponent(*node, taken);
    ASSERT_EQ(owned.get(), taken);
    EXPECT_EQ(LifecycleLog(), (Log{"taken.OnDisable"}));
    owned.reset();
    EXPECT_FALSE(takenRef);
    Step(2);
    EXPECT_EQ(CountOf("kept.Update"), 2) << "the component beside it ticks on";
    EXPECT_EQ(CountOf("taken.Update"), 0);
    EXPECT_EQ(node->Components().size(), 1u);
    EXPECT_EQ(EngineAccess::DetachComponent(*node, kept)->GetNode(), node);
    EXPECT_EQ(EngineAccess::DetachComponent(*node, kept), nullptr) << "a component the node does not own";
}

// Mended: SetParent(nullptr) on a node with a parent but no scene made it a root of no scene,
// through a null pointer.
TEST_F(Lifetimes, ANodeInNoSceneCannotBecomeARoot) {
    Node prototype("Prototype");
    Node* child = EngineAccess::AddChild(prototype, std::make_unique<Node>("Child"));
    LogCapture log;
    child->SetParent(nullptr);
    EXPECT_EQ(child->Parent(), &prototype);
    EXPECT_EQ(prototype.ChildCount(), 1);
    EXPECT_TRUE(log.Contains("SetParent: node 'Child' is in no scene"))
        << (log.Lines().empty() ? "" : log.Lines()[0]);
}

// Mended: a child moved out of its dying subtree by an OnDestroy stayed in the scene for good,
// marked dying: never ticking, never deleted. It goes with the subtree its OnDestroy ran in.
TEST_F(Lifetimes, AChildMovedOutOfADyingSubtreeGoesWithIt) {
    Node* parent = nullptr;
    Node* child = nullptr;
    Adopt([&](Scene& s) {
        parent = s.CreateNode("Parent");
        child = s.CreateNode("Child", parent);
        Rec(child, "child");
        Rec(parent, "parent",
            [&](Recorder& r) { r.onDestroy = [&](Recorder&) { child->SetParent(nullptr); }; });
    });
    Step();
    const Ref<Node> childRef(child);
    LogCapture log;
    parent->Destroy();
    Step();
    EXPECT_FALSE(childRef) << "deleted with its subtree";
    EXPECT_EQ(engine->ActiveScene()->Roots().size(), 0u);
    EXPECT_TRUE(log.Contains("SetParent: node 'Child' is being destroyed"));
    EXPECT_EQ(CountOf("child.OnDestroy"), 1);
}

// Mended: numbers past what the field or argument holds were narrowed anyway: an unsigned
// 2^64 - 1 read as the int -1, an integer argument past 32 bits wrapped, and a float argument of
// 1e300 was converted to float (undefined, and fatal under the sanitizers). Each is refused with
// the file, the place and the value.
TEST_F(Lifetimes, NumbersPastWhatTheFieldHoldsAreRefusedNotNarrowed) {
    struct Case {
        const char* what;
        std::string fields;
        const char* message;
    };
    const Case cases[] = {
        {"an unsigned integer past int", R"({"type": "Recorder", "fields": {"count": 18446744073709551615}})",
         "Recorder.count: integer out of range: 18446744073709551615"},
        {"a negative integer past int", R"({"type": "Recorder", "fields": {"count": -2147483649}})",
         "Recorder.count: integer out of range"},
        {"an integer argument past 32 bits",
         R"({"type": "UiButton", "fields": {"onClick": [{"target": null, "action": "Hit", "arg": 1099511627776}]}})",
         "UiButton.onClick: [0] arg: integer out of range: 1099511627776"},
        {"a float argument past float",
         R"({"type": "UiButton", "fields": {"onClick": [{"target": null, "action": "Hit", "arg": 1e300}]}})",
         "UiButton.onClick: [0] arg: expected a finite number, got 1e+300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneLoader loader(engine->Templates());
        std::string error;
        const auto doc =
            nlohmann::json::parse(R"({"nodes": [{"name": "N", "components": [)" + c.fields + "]}]}");
        EXPECT_FALSE(loader.Build(doc, "numbers.json", 0, error));
        EXPECT_NE(error.find(std::string("numbers.json: N: ") + c.message), std::string::npos) << error;
    }
    const auto good = nlohmann::json::parse(R"({"nodes": [{"name": "N", "components": [
        {"type": "Recorder", "fields": {"count": 2147483647}},
        {"type": "UiButton", "fields": {"onClick": [{"target": null, "action": "Hit", "arg": -2147483648}]}}]}]})");
    SceneLoader loader(engine->Templates());
    std::string error;
    auto scene = loader.Build(good, "numbers.json", 0, error);
    ASSERT_TRUE(scene) << error;
    EXPECT_EQ(scene->FindPath("N")->GetComponent<Recorder>()->count, 2147483647);
    EXPECT_EQ(scene->FindPath("N")->GetComponent<UiButton>()->onClick[0].argument.i, -2147483648);
}

TEST_F(Lifetimes, AnimatorNumbersPastWhatTheyHoldAreRefusedNotNarrowed) {
    struct Case {
        const char* what;
        const char* doc;
        const char* message;
    };
    const Case cases[] = {
        {"an int parameter's default past int",
         R"({"parameters": [{"name": "n", "type": "int", "default": 4294967296}], "states": [{"name": "S"}]})",
         "parameters[0]: default: integer out of range: 4294967296"},
        {"an event's float argument past float",
         R"({"states": [{"name": "S", "clip": "c"}], "clips": [{"name": "c", "length": 1,
             "events": [{"time": 0.5, "action": "Hit", "arg": -1e300}]}]})",
         "expected a finite number, got -1e+300"},
        {"an event's integer argument past int",
         R"({"states": [{"name": "S", "clip": "c"}], "clips": [{"name": "c", "length": 1,
             "events": [{"time": 0.5, "action": "Hit", "arg": 9223372036854775807}]}]})",
         "integer out of range: 9223372036854775807"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(AnimationLoader::ParseController(nlohmann::json::parse(c.doc), error), nullptr);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace scoop::enginetest
