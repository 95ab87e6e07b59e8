// Scene files: what a good file builds, and that every bad one is refused with its place named.

#include "tests/engine/EngineFixture.h"

namespace scoop::enginetest {
namespace {

using SceneLoading = EngineTest;

::testing::AssertionResult Near(Vec3 a, Vec3 b, float tol = 1e-4f) {
    // The length of the difference is compared, not each axis, so an error of 1e-4 on all three
    // axes is about 1.7e-4 long and fails at the default tolerance. A NaN component also fails,
    // because no comparison with NaN is true.
    if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

// Builds one document that uses every kind of Recorder field checked below, then reads the values
// back from the finished scene. The exact pointer comparisons matter most: they show that
// references lead to the nodes of this scene.
TEST_F(SceneLoading, BuildsNodesComponentsFieldsAndReferences) {
    // Truck refers to its own child and to Depot, which is written after it. References therefore
    // cannot all be resolved while the first node is being read; the named nodes have to exist
    // first.
    Scene* scene = Load(R"({"name": "Town", "fixedTimeStep": 0.01, "nodes": [
        {"name": "Truck", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [{"type": "Recorder", "fields": {
             "label": "truck", "count": -7, "speed": 2.5, "flag": true, "offset": [0.5, 0, -1],
             "color": [1, 0.5, 0], "target": {"ref": "Truck/Cabin"},
             "peer": {"ref": "Depot", "component": "Recorder"},
             "targets": [{"ref": "Depot"}, null, {"ref": "Truck"}]}}],
         "children": [{"name": "Cabin", "active": false, "position": [0, 1, 0]}]},
        {"name": "Depot", "components": [{"type": "Recorder", "enabled": false, "fields": {"label": "depot"}}]}
    ]})");
    // ASSERT rather than EXPECT, because the lines below dereference the pointer and the test must
    // stop here when loading fails.
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->Name(), "Town");
    // The step has to lie within the 0.001 to 0.1 seconds that the refusal cases further down hold
    // the loader to.
    EXPECT_FLOAT_EQ(scene->FixedTimeStep(), 0.01f);
    Node* truck = scene->Find("Truck");
    Node* depot = scene->Find("Depot");
    ASSERT_TRUE(truck && depot);
    EXPECT_EQ(truck->tag, "Player");
    EXPECT_TRUE(Near(truck->LocalPosition(), {1, 2, 3}));
    // A turn of 90 about Y carries +Z onto +X, which fits angles given in degrees and an unrotated
    // node facing +Z.
    EXPECT_TRUE(Near(truck->Forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(truck->LocalScale(), {2, 2, 2}));
    // Cabin is inactive, so it has to be fetched by its path; the search by name below returns
    // null for it.
    Node* cabin = scene->FindPath("Truck/Cabin");
    ASSERT_TRUE(cabin);
    EXPECT_FALSE(cabin->ActiveSelf());
    EXPECT_EQ(scene->Find("Cabin"), nullptr) << "Find reaches active nodes only";

    auto* r = truck->GetComponent<Recorder>();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->label, "truck");
    EXPECT_EQ(r->count, -7);
    EXPECT_FLOAT_EQ(r->speed, 2.5f);
    EXPECT_TRUE(r->flag);
    EXPECT_TRUE(Near(r->offset, {0.5f, 0, -1}));
    EXPECT_EQ(r->color, Vec4(1, 0.5f, 0, 1)) << "a colour without alpha is opaque";
    // The reference resolves to an inactive node, so references are not bound by the active-only
    // rule of Find.
    EXPECT_EQ(r->target.Get(), cabin);
    // The peer names a component type, so it holds Depot's Recorder and not the node. That
    // Recorder is disabled, yet both the reference and GetComponent still reach it.
    EXPECT_EQ(r->peer.Get(), depot->GetComponent<Recorder>());
    // The null entry keeps its slot, so three entries are expected, not two, and Truck stays at
    // index 2. ASSERT guards the indexing that follows.
    ASSERT_EQ(r->targets.size(), 3u);
    EXPECT_EQ(r->targets[0].Get(), depot);
    EXPECT_FALSE(r->targets[1]);
    EXPECT_EQ(r->targets[2].Get(), truck);
    EXPECT_FALSE(depot->GetComponent<Recorder>()->Enabled());
}

TEST_F(SceneLoading, LoadsTheSceneListAndScenesByIndex) {
    // A scene's index is its position in this list: a.json is 0 and b.json is 1. The paths are
    // written relative to the same content root as the list.
    content.Write("scenes.json", R"({"scenes": ["scenes/a.json", "scenes/b.json"]})");
    content.Write("scenes/a.json", R"({"name": "A", "nodes": [{"name": "OnlyInA"}]})");
    content.Write("scenes/b.json", R"({"name": "B", "nodes": []})");
    std::string error;
    ASSERT_TRUE(engine->LoadSceneList(error)) << error;
    EXPECT_EQ(engine->SceneCount(), 2);
    ASSERT_TRUE(engine->LoadSceneNow(1, error)) << error;
    EXPECT_EQ(engine->ActiveScene()->Name(), "B");
    EXPECT_EQ(engine->ActiveScene()->BuildIndex(), 1);
    // With two scenes the valid indices are 0 and 1, so 2 is the first one past the end. The
    // message has to name the index asked for.
    EXPECT_FALSE(engine->LoadSceneNow(2, error));
    EXPECT_NE(error.find("scene index 2"), std::string::npos) << error;
    EXPECT_EQ(engine->ActiveScene()->Name(), "B") << "a failed load keeps the current scene";
}

// Every refused document names the file, the node path and the field or key at fault.
TEST_F(SceneLoading, RefusesBadDocumentsNamingFileNodeAndField) {
    // Registers a template with one child, Lid, and no components, which the override cases rely
    // on: Handle is a path it lacks, and Lid has no Recorder to override. The lambda is called on
    // the spot, so a finished tree is handed over. It is added before the loop, so it cannot upset
    // the live counts taken there.
    engine->Templates().Add("Crate", [] {
        auto root = std::make_unique<Node>("Crate");
        auto lid = std::make_unique<Node>("Lid");
        // The child is moved into its parent, so lid is empty from here on and the returned root
        // brings the whole tree with it.
        EngineAccess::AddChild(*root, std::move(lid));
        return root;
    }());
    // Each fragment must occur somewhere in the message, so a case can pin down just the part that
    // matters and leave the rest of the wording free.
    struct Case {
        const char* name;
        const char* doc;
        std::vector<std::string> fragments;
    };
    // Messages read file, node path, then component and field or key, as in "test.json: A/B: Nope:
    // unknown component type". Faults outside any node use (root) as the path. A reference that
    // fails is reported at the node holding it, not at the one it names, and an override at the
    // instance name followed by the path inside the template, such as C1/Lid.
    const std::vector<Case> cases = {
        {"unknown component",
         R"({"nodes": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
         {"test.json: A/B: Nope: unknown component type"}},
        {"unknown field",
         R"({"nodes": [{"name": "A", "components": [{"type": "Recorder", "fields": {"nope": 1}}]}]})",
         {"test.json: A: Recorder.nope: unknown field"}},
        {"integer field given a string",
         R"({"nodes": [{"name": "A", "components": [{"type": "Recorder", "fields": {"count": "x"}}]}]})",
         {"test.json: A: Recorder.count: expected an integer"}},
        {"integer field given a fraction",
         R"({"nodes": [{"name": "A", "components": [{"type": "Recorder", "fields": {"count": 1.5}}]}]})",
         {"test.json: A: Recorder.count: expected an integer"}},
        {"integer out of range",
         R"({"nodes": [{"name": "A", "components": [{"type": "Recorder", "fields": {"count": 9999999999}}]}]})",
         {"test.json: A: Recorder.count: integer out of range"}},
        {"vector of the wrong length",
         R"({"nodes": [{"name": "A", "components": [{"type": "Recorder", "fields": {"offset": [1, 2]}}]}]})",
         {"test.json: A: Recorder.offset: expected [x, y, z]"}},
        {"bad element of a list",
         R"({"nodes": [{"name": "A", "components": [{"type": "Recorder", "fields": {"targets": [null, 3]}}]}]})",
         {"test.json: A: Recorder.targets: [1] expected"}},
        {"bad node transform",
         R"({"nodes": [{"name": "A", "children": [{"name": "B", "position": "here"}]}]})",
         {"test.json: A/B: position: expected [x, y, z]"}},
        {"misspelt node key", R"({"nodes": [{"name": "A", "positon": [0, 0, 0]}]})", {"test.json: A: positon: unknown key"}},
        {"reference that does not resolve",
         R"({"nodes": [{"name": "A", "children": [{"name": "B", "components": [
             {"type": "Recorder", "fields": {"target": {"ref": "A/Missing"}}}]}]}]})",
         {"test.json: A/B: Recorder.target: reference 'A/Missing' does not resolve"}},
        {"reference to a component the node lacks",
         R"({"nodes": [{"name": "A", "components": [{"type": "Recorder", "fields": {"peer": {"ref": "Plain"}}}]},
                       {"name": "Plain"}]})",
         {"test.json: A: Recorder.peer: node 'Plain' has no component"}},
        {"reference naming a component type the node lacks",
         R"({"nodes": [{"name": "A", "components": [{"type": "Recorder", "fields": {
             "peer": {"ref": "A", "component": "UiText"}}}]}]})",
         {"test.json: A: Recorder.peer: node 'A' has no component 'UiText'"}},
        {"unknown template", R"({"nodes": [{"name": "A", "children": [{"template": "Nope", "name": "T"}]}]})",
         {"test.json: A/T: template: unknown template 'Nope'"}},
        {"override of a path the template lacks",
         R"({"nodes": [{"template": "Crate", "name": "C1", "overrides": {"Handle": {"active": false}}}]})",
         {"test.json: C1/Handle: overrides: no node at this path in the template"}},
        {"override of a component the template node lacks",
         R"({"nodes": [{"template": "Crate", "name": "C1", "overrides": {"Lid": {"components": {"Recorder": {"count": 1}}}}}]})",
         {"test.json: C1/Lid: Recorder: the node has no component of this type"}},
        {"nodes missing", R"({"name": "Empty"})", {"test.json: (root): nodes: expected an array of nodes"}},
        {"fixed step not positive", R"({"fixedTimeStep": 0, "nodes": []})", {"test.json: (root): fixedTimeStep"}},
        // Mended: 1e-30 ran steps for ever, 1e300 never stepped.
        {"fixed step too fine", R"({"fixedTimeStep": 1e-30, "nodes": []})",
         {"test.json: (root): fixedTimeStep: expected seconds from 0.001 to 0.1"}},
        {"fixed step too coarse", R"({"fixedTimeStep": 1e300, "nodes": []})", {"test.json: (root): fixedTimeStep"}},
        // Mended: numbers past float range became infinite positions, sizes and speeds.
        {"a position no float holds", R"({"nodes": [{"name": "A", "position": [1e300, 0, 0]}]})",
         {"test.json: A: position: expected a finite number"}},
        {"a position beyond the world", R"({"nodes": [{"name": "A", "position": [0, 2e5, 0]}]})",
         {"test.json: A: position: expected values from -100000"}},
        {"a scale beyond reason", R"({"nodes": [{"name": "A", "scale": [1, 1, -1e6]}]})", {"test.json: A: scale"}},
        {"a float field no float holds",
         R"({"nodes": [{"name": "A", "components": [{"type": "Camera", "fields": {"fieldOfView": -1e39}}]}]})",
         {"test.json: A: Camera.fieldOfView: expected a finite number"}},
        {"a negative box size",
         R"({"nodes": [{"name": "A", "components": [{"type": "BoxCollider", "fields": {"size": [1, -2, 1]}}]}]})",
         {"test.json: A: BoxCollider.size: expected values from 0"}},
        {"a sphere radius beyond the world",
         R"({"nodes": [{"name": "A", "components": [{"type": "SphereCollider", "fields": {"radius": 1e9}}]}]})",
         {"test.json: A: SphereCollider.radius"}},
        // Mended: any integer was taken as a mesh or a fill method and indexed with.
        {"a mesh that does not exist",
         R"({"nodes": [{"name": "A", "components": [{"type": "MeshRenderer", "fields": {"mesh": 99}}]}]})",
         {"test.json: A: MeshRenderer.mesh: expected an integer from 0 to 5, got 99"}},
        {"a negative fill method",
         R"({"nodes": [{"name": "A", "components": [{"type": "UiImage", "fields": {"fillMethod": -1}}]}]})",
         {"test.json: A: UiImage.fillMethod: expected an integer from 0 to 3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted afresh for each case and before the loader exists, so the later comparison
        // covers everything this one build creates.
        const size_t live = ObjectTable::LiveCount();
        SceneLoader loader(engine->Templates());
        std::string error;
        // The text is parsed here, outside the loader, so every document in the table must be
        // well-formed JSON; a syntax error would throw instead of filling in error. Files that do
        // not parse have their own test below.
        auto scene = loader.Build(nlohmann::json::parse(c.doc), "test.json", 0, error);
        EXPECT_FALSE(scene);
        for (const auto& f : c.fragments) EXPECT_NE(error.find(f), std::string::npos) << "message: " << error;
        EXPECT_EQ(ObjectTable::LiveCount(), live) << "a refused scene leaves nothing behind";
        // The log is not cleared between cases, so an entry left by one refused scene would make
        // the later cases fail as well.
        EXPECT_TRUE(HookLog().empty()) << "nothing of a refused scene wakes";
    }
}

// Mended: nodes nested 15,000 deep overflowed the loader's stack.
TEST_F(SceneLoading, RefusesNestingPastTheLimitWithItsPlace) {
    // Each wrapped node adds two JSON levels, its object and its children array. With the outer
    // object, the nodes array and the leaf, a depth of 100 gives 2 + 200 + 1 = 203 levels.
    auto deepNodes = [](int depth) {
        std::string text = "{\"nodes\": [";
        for (int i = 0; i < depth; ++i) text += "{\"name\": \"N\", \"children\": [";
        text += "{\"name\": \"Leaf\"}";
        for (int i = 0; i < depth; ++i) text += "]}";
        return nlohmann::json::parse(text + "]}");
    };
    SceneLoader loader(engine->Templates());
    std::string error;
    // At 203 levels the document is below the limit of 256 and must still build, so the limit does
    // not turn away reasonable scenes.
    EXPECT_TRUE(loader.Build(deepNodes(100), "test.json", 0, error)) << error;
    // These come to 403 and 30,003 levels: one moderately past the limit, the other deep enough to
    // exhaust a stack if the loader recursed all the way down.
    for (int depth : {200, 15000}) {
        SCOPED_TRACE(depth);
        EXPECT_FALSE(loader.Build(deepNodes(depth), "test.json", 0, error));
        // rfind with position 0 can match only at the start, which makes this a prefix test. The
        // place is given by keys and indices, not by node names as in other messages.
        EXPECT_EQ(error.rfind("test.json: /nodes/0/children/0/", 0), 0u) << error.substr(0, 200);
        EXPECT_NE(error.find("nested deeper than 256 levels"), std::string::npos) << error.substr(0, 200);
        // The place must be shortened. "/children/0" is 11 characters for two levels, so writing
        // out the way to level 256 would take about 1,400.
        EXPECT_LT(error.size(), 300u);
    }
    // Read from a file, a deep value anywhere is refused before anything is built.
    TempDir dir;
    // The depth sits in a tag value and not in nested children, so a limit applied only while
    // walking nodes would miss it.
    std::string text = "{\"nodes\": [{\"name\": \"A\", \"tag\": ";
    for (int i = 0; i < 15000; ++i) text += "[";
    for (int i = 0; i < 15000; ++i) text += "]";
    text += "}]}";
    dir.Write("deep.json", text);
    EXPECT_FALSE(loader.LoadFile(dir.Path() / "deep.json", 0, error));
    // Every nested array is element 0 of the one around it, hence the run of zeros after tag.
    EXPECT_NE(error.find("deep.json: /nodes/0/tag/0/0/"), std::string::npos) << error.substr(0, 200);
    // Closing brackets and escaped quotes inside a string before it do not hide the depth.
    std::string masked = "{\"nodes\": [{\"name\": \"A \\\" " + std::string(400, ']') + "\", \"tag\": ";
    // The real depth reaches 3 + 300 = 303, past the limit. A scan that counted the 400 brackets
    // inside the name would stand at 3 - 400 = -397 before these and end at -97, noticing nothing.
    // The escaped quote ahead of them catches a scan that takes it for the end of the string.
    for (int i = 0; i < 300; ++i) masked += "[";
    for (int i = 0; i < 300; ++i) masked += "]";
    dir.Write("masked.json", masked + "}]}");
    EXPECT_FALSE(loader.LoadFile(dir.Path() / "masked.json", 0, error));
    EXPECT_NE(error.find("masked.json: /nodes/0/tag/0/0/"), std::string::npos) << error.substr(0, 200);
}

TEST_F(SceneLoading, RefusesFilesThatDoNotParseOrCannotBeRead) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no such file
        std::vector<std::string> fragments;
    };
    // The byte offset is left open, so the cases require that a position is given without fixing
    // which one. The array case is valid JSON and fails only on its shape.
    const std::vector<Case> cases = {
        {"truncated", R"({"nodes": [{"name": "A")", {"bad.json: not valid JSON (byte "}},
        {"trailing comma", R"({"nodes": [],})", {"bad.json: not valid JSON (byte "}},
        {"empty", "", {"bad.json: not valid JSON"}},
        {"not an object", "[1, 2]", {"bad.json: (root): a scene file must be an object"}},
        {"missing", nullptr, {"bad.json: cannot be read"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case keeps a bad.json written by an earlier one from turning up
        // in the "missing" case.
        TempDir dir;
        const auto file = dir.Path() / "bad.json";
        // Only a null pointer skips the write. The "empty" case has a non-null text of no length,
        // so its file exists and fails in parsing, not in reading.
        if (c.text) dir.Write("bad.json", c.text);
        SceneLoader loader(engine->Templates());
        std::string error;
        EXPECT_FALSE(loader.LoadFile(file, 0, error));
        for (const auto& f : c.fragments) EXPECT_NE(error.find(f), std::string::npos) << "message: " << error;
        // The fragments start at the bare file name, so the directory in front of it needs a check
        // of its own.
        EXPECT_NE(error.find(file.string()), std::string::npos) << "the full path is named: " << error;
    }
}

TEST_F(SceneLoading, BadSceneInTheListKeepsTheGameWhereItWas) {
    content.Write("scenes.json", R"({"scenes": ["good.json", "bad.json"]})");
    content.Write("good.json", R"({"nodes": [{"name": "Here"}]})");
    // This is valid JSON with an unknown component type, so the list itself still loads and the
    // failure comes only when scene 1 is built.
    content.Write("bad.json", R"({"nodes": [{"name": "X", "components": [{"type": "Missing"}]}]})");
    std::string error;
    ASSERT_TRUE(engine->LoadSceneList(error)) << error;
    ASSERT_TRUE(engine->LoadSceneNow(0, error)) << error;
    LogCapture log;
    // Game code asks for the scene without an error string to receive the outcome, so the refusal
    // has to be looked for in the captured log once a frame has run.
    SceneManager::LoadScene(1);
    Step();
    // Here exists only in good.json, so finding it shows that scene 0 is still the active one.
    EXPECT_TRUE(engine->ActiveScene()->Find("Here"));
    EXPECT_TRUE(log.Contains("bad.json: X: Missing: unknown component type")) << engine->LastError();
}

}  // namespace
}  // namespace scoop::enginetest
