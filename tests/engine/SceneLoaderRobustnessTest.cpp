// Broken content must never take the game down: seeded mutations of the real level scene, a
// few templates and animator controllers are each either loaded (and then run) or refused
// with a message that starts with the file and names the place.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/AnimationLoader.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TemplateLibrary.h"
#include "feedback/RecordingBridge.h"
#include "feedback/VibrationManager.h"
#include "state/GameComponents.h"
#include "state/GameData.h"
#include "state/SaveSystem.h"
#include "support/TempDir.h"

namespace scoop {
namespace {

using Json = nlohmann::json;
using Rng = std::mt19937;

const std::filesystem::path& ContentDir() {
    static const std::filesystem::path dir = std::filesystem::path(SCOOP_SOURCE_DIR) / "content";
    return dir;
}

Json ReadContent(const std::string& relative) {
    Json doc;
    std::string error;
    EXPECT_TRUE(SceneLoader::ReadJson(ContentDir() / relative, doc, error)) << error;
    return doc;
}

int Pick(Rng& rng, int count) { return std::uniform_int_distribution<int>(0, count - 1)(rng); }

// Every value of a document with the array or object holding it, so a mutation can land
// anywhere. The pointers stay valid while the document keeps its shape.
struct Slot {
    Json* value;
    Json* parent;
};

void CollectSlots(Json& j, Json* parent, std::vector<Slot>& out) {
    out.push_back({&j, parent});
    if (j.is_structured()) {
        for (auto& child : j) CollectSlots(child, &j, out);
    }
}

// The slots of objects holding `key` as a string.
std::vector<Slot> WithStringKey(const std::vector<Slot>& all, const char* key) {
    std::vector<Slot> out;
    for (const Slot& s : all) {
        if (!s.value->is_object()) continue;
        auto it = s.value->find(key);
        if (it != s.value->end() && it->is_string()) out.push_back(s);
    }
    return out;
}

Json OtherType(Rng& rng, const Json& was) {
    for (;;) {
        Json v;
        switch (Pick(rng, 6)) {
            case 0: v = 3; break;
            case 1: v = 0.25; break;
            case 2: v = "Cabin"; break;
            case 3: v = Json::array({1, "x", nullptr}); break;
            case 4: v = Json::object({{"ref", "Truck"}}); break;
            default: v = nullptr; break;
        }
        if (v.type() != was.type()) return v;
    }
}

Json HugeNumber(Rng& rng) {
    switch (Pick(rng, 7)) {
        case 0: return 1e300;
        case 1: return -1e300;
        case 2: return 3.4e38 * 10.0;
        case 3: return std::numeric_limits<std::int64_t>::max();
        case 4: return std::numeric_limits<std::int64_t>::min();
        case 5: return std::numeric_limits<std::uint64_t>::max();
        default: return 2147483648LL;
    }
}

Json DeepArray(int depth) {
    Json v = Json::array({1});
    for (int i = 0; i < depth; ++i) v = Json::array({std::move(v)});
    return v;
}

template <class T>
const T& Any(Rng& rng, const std::vector<T>& items) {
    return items[static_cast<size_t>(Pick(rng, static_cast<int>(items.size())))];
}

// One seeded change to a document; returns the text to load (a truncation is not JSON).
std::string Mutate(Json doc, Rng& rng) {
    std::vector<Slot> all;
    CollectSlots(doc, nullptr, all);
    auto filtered = [&](auto keep) {
        std::vector<Slot> out;
        for (const Slot& s : all) {
            if (keep(s)) out.push_back(s);
        }
        return out;
    };
    switch (Pick(rng, 14)) {
        case 0: {  // delete a key
            auto objects = filtered([](const Slot& s) { return s.value->is_object() && !s.value->empty(); });
            if (objects.empty()) break;
            Json& o = *Any(rng, objects).value;
            auto it = o.begin();
            std::advance(it, Pick(rng, static_cast<int>(o.size())));
            o.erase(it);
            break;
        }
        case 1: {  // change a value's type
            Json& v = *Any(rng, all).value;
            v = OtherType(rng, v);
            break;
        }
        case 2: {  // truncate the text
            const std::string text = doc.dump();
            return text.substr(0, static_cast<size_t>(Pick(rng, static_cast<int>(text.size()))));
        }
        case 3: {  // swap two nodes' names
            auto named = WithStringKey(all, "name");
            if (named.size() < 2) break;
            std::swap((*Any(rng, named).value)["name"], (*Any(rng, named).value)["name"]);
            break;
        }
        case 4: {  // duplicate a node (any element of an array)
            auto elements = filtered([](const Slot& s) { return s.parent && s.parent->is_array(); });
            if (elements.empty()) break;
            const Slot& e = Any(rng, elements);
            Json copy = *e.value;
            e.parent->push_back(std::move(copy));
            break;
        }
        case 5: {  // break a reference path
            auto refs = WithStringKey(all, "ref");
            if (refs.empty()) break;
            static const std::vector<std::string> kBad = {"",        ".",      "..",    "/", "Truck//Model",
                                                          "Nowhere/At/All", "Truck/", "/Truck"};
            Json& r = *Any(rng, refs).value;
            if (Pick(rng, 2) == 0) r["ref"] = r["ref"].get<std::string>() + "/Missing";
            else r["ref"] = Any(rng, kBad);
            if (Pick(rng, 3) == 0) r["component"] = "NoSuchComponent";
            break;
        }
        case 6: {  // an unknown component type
            auto typed = WithStringKey(all, "type");
            if (typed.empty()) break;
            (*Any(rng, typed).value)["type"] = "NoSuchComponent";
            break;
        }
        case 7:    // huge numbers
        case 8: {  // negative sizes: a number flipped below zero
            auto numbers = filtered([](const Slot& s) { return s.value->is_number(); });
            if (numbers.empty()) break;
            Json& n = *Any(rng, numbers).value;
            if (Pick(rng, 2) == 0) n = HugeNumber(rng);
            else if (n.is_number_integer()) n = -std::abs(n.get<std::int64_t>()) - 1;
            else n = -std::abs(n.get<double>()) - 1.0;
            break;
        }
        case 9:  // deeply nested arrays in place of a value
            *Any(rng, all).value = DeepArray(50 + Pick(rng, 400));
            break;
        case 11: {  // a fixed step that would hang or never step
            static const double kSteps[] = {1e-30, 1e300, 0.0005, 0.2, -0.02};
            if (doc.is_object() && doc.contains("nodes")) doc["fixedTimeStep"] = kSteps[Pick(rng, 5)];
            break;
        }
        case 12: {  // nodes nested past any sane depth under some node
            auto nodes = WithStringKey(all, "name");
            if (nodes.empty()) break;
            Json deep = Json::object({{"name", "Deep"}});
            for (int i = 0, n = 200 + Pick(rng, 200); i < n; ++i)
                deep = Json::object({{"name", "D"}, {"children", Json::array({std::move(deep)})}});
            (*Any(rng, nodes).value)["children"] = Json::array({std::move(deep)});
            break;
        }
        case 13: {  // an enum-like field (mesh, fill, alignment, render mode) out of its range
            std::vector<Slot> enums;
            for (const Slot& sl : all) {
                if (!sl.value->is_object()) continue;
                for (const char* key : {"mesh", "fillMethod", "alignment", "renderMode"}) {
                    if (sl.value->contains(key)) enums.push_back(sl);
                }
            }
            if (enums.empty()) break;
            Json& o = *Any(rng, enums).value;
            static const long long kBad[] = {-1, 6, 99, 2147483647};
            for (const char* key : {"mesh", "fillMethod", "alignment", "renderMode"}) {
                if (o.contains(key)) o[key] = kBad[Pick(rng, 4)];
            }
            break;
        }
        default: {  // a name that resolves to nothing, or a huge number in place of anything
            Json& v = *Any(rng, all).value;
            if (v.is_string()) v = "NoSuchThing";
            else v = HugeNumber(rng);
            break;
        }
    }
    return doc.dump();
}

// An error starts with the file and names a place: "<file>: <place>: <what>". Animation files
// leave the place out for a fault of the document as a whole ("<file>: missing 'states'").
::testing::AssertionResult NamesFileAndPlace(const std::string& error, const std::string& file,
                                             bool rootUnnamed = false) {
    if (error.rfind(file + ": ", 0) != 0) {
        return ::testing::AssertionFailure() << "does not start with '" << file << ": ': " << error;
    }
    const std::string rest = error.substr(file.size() + 2);
    if (rest.rfind("not valid JSON (byte ", 0) == 0) return ::testing::AssertionSuccess();
    if (rootUnnamed) {
        for (const char* whole : {"expected an object, got ", "missing '", "unknown key '"}) {
            if (rest.rfind(whole, 0) == 0) return ::testing::AssertionSuccess();
        }
    }
    const auto colon = rest.find(": ");
    if (colon == std::string::npos || colon == 0) {
        return ::testing::AssertionFailure() << "names no place: " << error;
    }
    return ::testing::AssertionSuccess();
}

class LoaderRobustness : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterEngineComponents();
        RegisterGameComponents();
        MaterialLibrary::Clear();
        std::string error;
        materialsLoaded = MaterialLibrary::Load(ContentDir() / "materials.json", error);
        materialError = error;
    }
    static void TearDownTestSuite() {
        MaterialLibrary::Clear();
        AnimationLibrary::Clear();
    }
    void SetUp() override {
        ASSERT_TRUE(materialsLoaded) << materialError;
        VibrationManager::SetBridge(std::make_unique<RecordingBridge>());
    }
    void TearDown() override { VibrationManager::SetBridge(nullptr); }

    // Starts a scene the way a level opens (a save on this level) and runs it for 30 frames.
    static void Run(std::unique_ptr<Scene> scene, const std::function<void(Engine&, Scene&)>& poke = {}) {
        test::TempDataDir data("robust");
        GameData save;
        SaveSystem::Save(save);
        LogCapture log;  // a refused part is logged; the log is not what is checked here
        Engine engine({ContentDir()});
        std::string error;
        ASSERT_TRUE(engine.LoadSceneList(error)) << error;
        Scene* running = engine.AdoptScene(std::move(scene));
        for (int i = 0; i < 30; ++i) {
            if (poke && engine.ActiveScene() == running) poke(engine, *running);
            engine.Step(1.0f / 60.0f);
        }
    }

    test::TempDir scratch{"robust"};
    static inline bool materialsLoaded = false;
    static inline std::string materialError;
};

TEST_F(LoaderRobustness, MutatedLevelSceneLoadsOrIsRefusedWithItsPlace) {
    const Json level = ReadContent("scenes/level_01.json");
    TemplateLibrary templates(ContentDir() / "templates");
    SceneLoader loader(templates);
    const auto file = scratch.Path() / "scenes" / "level_01.json";
    Rng rng(0x5c0091);
    int loaded = 0;
    constexpr int kCases = 250;
    for (int i = 0; i < kCases; ++i) {
        const std::string text = Mutate(level, rng);
        scratch.Write("scenes/level_01.json", text);
        std::string error;
        auto scene = loader.LoadFile(file, 0, error);
        if (!scene) {
            EXPECT_TRUE(NamesFileAndPlace(error, file.string())) << "case " << i;
            continue;
        }
        ++loaded;
        Random::InitState(static_cast<uint64_t>(i));
        SCOPED_TRACE("running case " + std::to_string(i));
        Run(std::move(scene));
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(loaded, 0) << "some mutations are harmless and must still load";
    EXPECT_LT(loaded, kCases) << "most mutations break something";
}

// Mutations that once took the game down, kept as they were found: each loads and runs, or is
// refused with its place.
TEST_F(LoaderRobustness, FoundMutationsOfTheLevelLoadAndRun) {
    struct Case {
        const char* what;
        const char* pointer;
        Json value;
    };
    const Case cases[] = {
        // A ground this wide made Recast try to allocate a grid of ~2^64 cells.
        {"the ground as wide as the largest integer", "/children/0/components/1/fields/size/0",
         std::numeric_limits<std::uint64_t>::max()},
        {"the ground wider than a float", "/children/0/components/1/fields/size/1", -1e300},
        {"the ground scaled past float range", "/children/0/scale/0", 1e300},
    };
    const Json level = ReadContent("scenes/level_01.json");
    // The pointers are below the town's root, wherever the level lists it.
    std::string world;
    for (size_t i = 0; i < level.at("nodes").size(); ++i) {
        if (level["nodes"][i].value("name", "") == "World") world = "/nodes/" + std::to_string(i);
    }
    ASSERT_FALSE(world.empty());
    TemplateLibrary templates(ContentDir() / "templates");
    SceneLoader loader(templates);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json doc = level;
        doc.at(Json::json_pointer(world + c.pointer)) = c.value;
        std::string error;
        auto scene = loader.Build(doc, "level_01.json", 0, error);
        if (!scene) {
            EXPECT_TRUE(NamesFileAndPlace(error, "level_01.json"));
            continue;
        }
        Run(std::move(scene));
    }
}

TEST_F(LoaderRobustness, MutatedTemplatesLoadOrAreRefusedWithTheirPlace) {
    TemplateLibrary templates(ContentDir() / "templates");
    SceneLoader loader(templates);
    Rng rng(0x7e3a);
    for (const std::string name : {"TrashCan", "ItemContainer", "Recycler"}) {
        const Json original = ReadContent("templates/" + name + ".json");
        const auto file = scratch.Path() / "templates" / (name + ".json");
        for (int i = 0; i < 150; ++i) {
            scratch.Write("templates/" + name + ".json", Mutate(original, rng));
            Json doc;
            std::string error;
            std::unique_ptr<Node> proto;
            if (SceneLoader::ReadJson(file, doc, error)) proto = loader.BuildTemplate(doc, file.string(), error);
            if (!proto) {
                EXPECT_TRUE(NamesFileAndPlace(error, file.string())) << name << " case " << i;
                continue;
            }
            // A template that loads is placed in a scene and runs there.
            auto scene = std::make_unique<Scene>("Probe");
            Instantiate(proto.get(), scene.get());
            Random::InitState(static_cast<uint64_t>(i));
            SCOPED_TRACE(name + " running case " + std::to_string(i));
            Run(std::move(scene));
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(LoaderRobustness, MutatedAnimatorsLoadOrAreRefusedWithTheirPlace) {
    TemplateLibrary templates(ContentDir() / "templates");
    Rng rng(0xa417);
    // Each controller with a template that animates with it.
    const std::pair<std::string, std::string> cases[] = {{"ItemContainer", "ItemContainer"},
                                                         {"Crusher", "Recycler"}};
    for (const auto& [name, user] : cases) {
        const Json original = ReadContent("animators/" + name + ".json");
        const auto file = scratch.Path() / "animators" / (name + ".json");
        Node* proto = templates.Get(user);
        ASSERT_TRUE(proto) << user;
        for (int i = 0; i < 200; ++i) {
            scratch.Write("animators/" + name + ".json", Mutate(original, rng));
            std::string error;
            auto controller = AnimationLoader::LoadControllerFile(file, error);
            if (!controller) {
                EXPECT_TRUE(NamesFileAndPlace(error, file.string(), true)) << name << " case " << i;
                continue;
            }
            controller->name = name;
            AnimationLibrary::Clear();
            AnimationLibrary::AddController(controller);
            auto scene = std::make_unique<Scene>("Probe");
            Instantiate(proto, scene.get());
            Random::InitState(static_cast<uint64_t>(i));
            SCOPED_TRACE(name + " running case " + std::to_string(i));
            // Drive every state and parameter the file names, whatever it now says.
            Run(std::move(scene), [&](Engine&, Scene& s) {
                for (Animator* a : s.FindComponents<Animator>()) {
                    if (a->controller != name) continue;
                    for (const auto& st : original.value("states", Json::array())) {
                        if (st.is_object() && st.value("name", Json()).is_string()) a->Play(st["name"].get<std::string>());
                    }
                    for (const auto& p : original.value("parameters", Json::array())) {
                        if (!p.is_object() || !p.value("name", Json()).is_string()) continue;
                        a->SetTrigger(p["name"].get<std::string>());
                        a->SetBool(p["name"].get<std::string>(), true);
                    }
                }
            });
            if (HasFatalFailure()) return;
        }
    }
    AnimationLibrary::Clear();
}

}  // namespace
}  // namespace scoop
