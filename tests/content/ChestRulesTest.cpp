/*
 * Spoils one thing at a time in level 2's scene or in an animator file, runs the game object rules
 * and looks in the report for the message with the right node and fault. The first test is a
 * table: each row carries a function that does the damage and a piece of the report it must cause,
 * and the loop puts the scene and the animators back before each row. The second test spoils
 * nothing. It lets ContentValidator read the shipped content and counts the planned places whose
 * label starts with "chests[" for each level.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "content/ContentCopy.h"
#include "content/ContentValidator.h"
#include "content/SpoiledScene.h"
#include "engine/EngineComponents.h"
#include "engine/scene/Scene.h"
#include "state/GameComponents.h"

namespace scoop {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kContent = fs::path(SCOOP_SOURCE_DIR) / "content";
// Level 2, the first with chests.
constexpr int kScene = 1;

// Level 2's scene, or a content file, with one thing spoiled; checked against the real plan.
class SpoiledChests : public test::SpoiledScene {
public:
    SpoiledChests() : SpoiledScene("scoop_chest_rules", kScene) {}

    // The camera carries other children too (the see-through helper): find by name.
    Json& CameraChild(const std::string& name) { return Child(Root("Main Camera"), name); }
    // An override that gives a node a UiButton with one onClick entry. nlohmann reads a list of
    // string-keyed pairs as an object, so the extra braces around target and action are what make
    // onClick a list holding one object.
    static Json Button(const std::string& target, const std::string& component, const std::string& action) {
        return {{"components",
                 {{"UiButton",
                   {{"onClick",
                     {{{"target", {{"ref", target}, {"component", component}}}, {"action", action}}}}}}}}};
    }

protected:
    std::string Validate() { return ValidateGameObjects(); }
};

TEST_F(SpoiledChests, EachRuleNamesTheSceneAndTheNode) {
    struct Case {
        const char* what;
        // Gets the fixture as an argument because the lambdas capture nothing.
        std::function<void(SpoiledChests&)> spoil;
        // A piece of the report, not all of it, since one spoiled thing may break several rules.
        const char* expected;
    };
    const Case cases[] = {
        {"nothing spoiled", [](SpoiledChests&) {}, ""},
        {"chancec outside the draws",
         [](SpoiledChests& t) { t.Root("Chests")["components"][0]["fields"]["chancec"] = 15; },
         "level_02.json: Chests: chancec 15 lies outside the draws 0..14"},
        {"a chest as the last child", [](SpoiledChests& t) { t.Root("Chests")["children"].erase(3); },
         "Chests/Chest03: the last child of the chest group holds a chest"},
        {"a chest off its place",
         [](SpoiledChests& t) { t.Root("Chests")["children"][1]["position"][0] = 0; },
         "Chests/Chest02: does not stand on its planned place chests[1]"},
        {"a chest outside the group",
         [](SpoiledChests& t) {
             // Goes in beside the group as a root of its own, so its path in the report is just
             // its name.
             t.scene["nodes"].push_back({{"template", "Chest"}, {"name", "Stray"}, {"position", {0, 0, 0}}});
         },
         "Stray: a chest that is not a child of the chest group"},
        {"the panel unset",
         [](SpoiledChests& t) { t.Root("Chests")["components"][0]["fields"]["rewardCanva"] = nullptr; },
         "Chests: ChestController.rewardCanva is not set"},
        {"the video claim bound to the close",
         [](SpoiledChests& t) {
             // The key is a path below HUD, while the report names the button's parent with its
             // path from the root.
             t.Root("HUD")["overrides"]["RewardPanel/Card/Chest/Claim"] =
                 Button("HUD/RewardPanel", "ChestUIController", "Close");
         },
         "HUD/RewardPanel/Card/Chest: no control here calls ChestController.ClaimReward (the video claim)"},
        {"the free reward's part outside the panel",
         [](SpoiledChests& t) {
             // Points at a node that does exist, so the reference resolves and only its place is
             // wrong.
             t.Root("Chests")["components"][0]["fields"]["g1"] = {{"ref", "HUD/TopBar"}};
         },
         "HUD/TopBar: is not part of the reward panel"},
        {"the panel switched on at start",
         [](SpoiledChests& t) {
             t.Root("HUD")["overrides"]["RewardPanel"] = {{"active", true}};
         },
         "HUD/RewardPanel: the reward panel starts switched on"},
        {"the close animation without its end",
         [](SpoiledChests& t) {
             // Changes a file, not the scene in memory, which is why the loop below has to restore
             // "animators" too.
             t.EditFile("animators/RewardPanel.json", [](Json& doc) {
                 for (auto& c : doc["clips"]) c.erase("events");
             });
         },
         "HUD/RewardPanel: its animator's \"Close\" does not end by calling DisableGO"},
        {"the confetti on from the start",
         [](SpoiledChests& t) { t.CameraChild("ConfettiHolder")["children"][0]["active"] = true; },
         "Main Camera/ConfettiHolder/Confetti: the confetti starts switched on"},
        {"the confetti without emitters",
         [](SpoiledChests& t) {
             // Only the children go; the confetti node stays so that the report can name it.
             t.CameraChild("ConfettiHolder")["children"][0]["children"] = Json::array();
         },
         "Main Camera/ConfettiHolder/Confetti: the confetti has no particle emitter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both resets must come before the spoiling, or the damage of earlier rows would still be
        // there and could produce the expected message.
        scene = original;
        Restore({"animators"});
        c.spoil(*this);
        const std::string report = Validate();
        // Needs a branch of its own: searching for an empty text succeeds in any report, so the
        // unspoiled row would pass whatever was reported.
        if (*c.expected == '\0') {
            EXPECT_EQ(report, "");
        } else {
            EXPECT_NE(report.find(c.expected), std::string::npos) << report;
        }
    }
}

// Chests are part of the game from the second level on; the first is the tutorial's.
TEST(ChestLevels, MostLevelsFromTheSecondOnHaveThreeToFiveChests) {
    ContentValidator validator(kContent);
    std::string error;
    // SceneCount and Plan are filled by Prepare, so there is nothing to count if it fails.
    ASSERT_TRUE(validator.Prepare(error)) << error;
    int withChests = 0;
    for (int i = 0; i < validator.SceneCount(); ++i) {
        int chests = 0;
        for (const auto& [label, p] : validator.Plan(i).places)
            chests += label.rfind("chests[", 0) == 0 ? 1 : 0;
        if (i == 0) {
            EXPECT_EQ(chests, 0) << "level 1";
        } else if (chests > 0) {
            // A later level without chests is no failure here; it only lowers the share checked
            // after the loop.
            EXPECT_GE(chests, 3) << "level " << i + 1;
            EXPECT_LE(chests, 5) << "level " << i + 1;
            ++withChests;
        }
    }
    // At least three quarters of the levels after the first, without rounding: of 8 such levels, 6
    // with chests give 24 >= 24 and pass, 5 give 20 and fail.
    EXPECT_GE(withChests * 4, (validator.SceneCount() - 1) * 3);
}

}  // namespace
}  // namespace scoop
