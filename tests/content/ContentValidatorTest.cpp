#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "content/ContentValidator.h"
#include "engine/EngineComponents.h"
#include "engine/scene/Scene.h"

namespace scoop {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kContent = fs::path(SCOOP_SOURCE_DIR) / "content";

// The first level's scene with one thing spoiled, checked against the unspoiled plan.
class SpoiledLevel : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineComponents();
        dir = fs::temp_directory_path() / ("scoop_validator_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const char* part : {"levels", "scenes", "templates"}) {
            fs::copy(kContent / part, dir / part, fs::copy_options::recursive);
        }
        fs::copy_file(kContent / "materials.json", dir / "materials.json");
        fs::copy_file(kContent / "scenes.json", dir / "scenes.json");
        std::ifstream in(dir / "scenes" / "level_01.json");
        scene = Json::parse(in);
    }
    void TearDown() override { fs::remove_all(dir); }

public:
    // The spoilers in the case table edit the scene through these.
    Json& Root(const std::string& name) {
        for (Json& n : scene["nodes"]) {
            if (n["name"] == name) return n;
        }
        throw std::runtime_error("no root " + name);
    }
    Json& WorldGroup(const std::string& name) {
        for (Json& n : Root("World")["children"]) {
            if (n["name"] == name) return n;
        }
        throw std::runtime_error("no World/" + name);
    }
protected:
    // Writes the spoiled scene and runs the per-scene rules on it.
    std::string Validate() {
        std::ofstream(dir / "scenes" / "level_01.json") << scene.dump();
        ContentValidator validator(dir);
        std::string error;
        if (!validator.Prepare(error)) return "prepare: " + error;
        auto loaded = validator.LoadScene(0);
        if (loaded) {
            validator.CheckRootLayout(0, *loaded);
            validator.CheckNavigation(0, *loaded);
            validator.CheckFootprintsCutOut(0, *loaded);
        }
        return validator.Report();
    }
    Vec3 TruckStart() {
        ContentValidator validator(dir);
        std::string error;
        EXPECT_TRUE(validator.Prepare(error)) << error;
        return validator.Plan(0).truckStart;
    }

    fs::path dir;
    Json scene;
};

TEST_F(SpoiledLevel, TheUnspoiledSceneHasNoIssues) { EXPECT_EQ(Validate(), ""); }

TEST_F(SpoiledLevel, EachRuleNamesTheSceneAndTheNode) {
    const Vec3 start = TruckStart();
    const Json house = {{"template", "House"}, {"name", "Intruder"}, {"position", {start.x, 0, start.z}},
                        {"overrides", {{".", {{"scale", {10, 5, 10}}}}}}};
    struct Case {
        const char* what;
        std::function<void(SpoiledLevel&)> spoil;
        const char* expected;
    };
    const Case cases[] = {
        {"a house on the truck start",
         [&](SpoiledLevel& t) { t.WorldGroup("Houses")["children"].push_back(house); },
         "level_01.json: truck start: "},
        {"a house without its footprint",
         [](SpoiledLevel& t) {
             t.WorldGroup("Houses")["children"][0]["overrides"]["."]["components"] = {
                 {"NavObstacleBox", {{"size", {0, 0, 0}}}}};
         },
         "level_01.json: World/Houses/House001: the ground under its footprint is walkable"},
        {"a wall across the town",
         [](SpoiledLevel& t) {
             t.WorldGroup("Fence")["children"].push_back(
                 {{"template", "Fence"}, {"name", "Wall"}, {"position", {-10, 0, 0}}, {"rotation", {0, 90, 0}},
                  {"scale", {200, 1, 1}}});
         },
         "cannot be reached from the truck start"},
        {"no trash parent", [](SpoiledLevel& t) { t.Root("Trash")["name"] = "Rubbish"; }, "Trash: no root"},
        {"a camera looking elsewhere",
         [](SpoiledLevel& t) { t.Root("Main Camera")["position"] = {60, 16, 60}; },
         "Main Camera: looks at"},
        {"an unknown material",
         [](SpoiledLevel& t) { t.WorldGroup("Ground")["components"][0]["fields"]["material"] = "Lava"; },
         "does not load: "},
    };
    const Json original = scene;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene = original;
        c.spoil(*this);
        const std::string report = Validate();
        EXPECT_NE(report.find(c.expected), std::string::npos) << report;
    }
}

}  // namespace
}  // namespace scoop
