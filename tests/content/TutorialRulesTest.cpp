/*
 * Proves that the tutorial's rules fire, by breaking the first level's scene JSON in one way per
 * case and validating the result. The untouched level is validated first and must give an empty
 * report. Each case then starts from the original scene, applies its change and searches the
 * report for the message, most of which name the node at fault. Several changes pick children or
 * components by position, so they depend on the order in the level's content.
 */
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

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


// The first level with its tutorial spoiled once per case, checked with every per-scene rule.
class SpoiledTutorial : public test::SpoiledScene {
public:
    SpoiledTutorial() : SpoiledScene("scoop_tutorial_rules", 0) {}

    // Returns a reference into the current scene, so edits through it take effect. It is looked up
    // afresh on each call, because assigning the original scene between cases would leave a kept
    // reference dangling.
    Json& Hints() { return Component(Root("Tutorial"), "GameHints")["fields"]; }

protected:
    std::string Validate() { return ValidateGameObjects(); }
};

TEST_F(SpoiledTutorial, EachRuleNamesTheSceneAndTheNode) {
    // With a clean start, whatever a case reports later comes from its own change.
    EXPECT_EQ(Validate(), "");
    struct Case {
        const char* what;
        std::function<void(SpoiledTutorial&)> spoil;
        const char* expected;
    };
    const Case cases[] = {
        {"the hint camera enabled from the start",
         [](SpoiledTutorial& t) { Component(t.Root("Main Camera"), "CameraHintFollow")["enabled"] = true; },
         "level_01.json: Main Camera: the hint camera starts enabled"},
        {"a hint not set",
         [](SpoiledTutorial& t) { t.Hints().erase("SecondHint"); },
         "level_01.json: Tutorial: GameHints.SecondHint is not set"},
        {"the recycler part without the recycler's volume",
         [](SpoiledTutorial& t) { t.Hints()["Recycler"] = {{"ref", "MoneySpot"}}; },
         "Recycler/Volume: the recycler's volume is not under GameHints.Recycler"},
        {"the upgrade area left in view",
         [](SpoiledTutorial& t) {
             Json& main = t.Root("Main");
             // A copy, taken before the original is erased on the next line.
             Json area = Child(main, "UpgradeArea");
             // Erases by position: UpgradeArea must be the first child of Main, or another node
             // would vanish and the area would exist twice.
             main["children"].erase(main["children"].begin());
             // Comes last because growing the node list may move its elements and leave `main`
             // dangling.
             t.scene["nodes"].push_back(area);
         },
         "level_01.json: UpgradeArea: the upgrade area is not in the main area"},
        {"too little practice trash",
         [](SpoiledTutorial& t) {
             Json& list = Child(Child(t.Root("Tutorial"), "FirstHint"), "PracticeTrash")["children"];
             // Keeps the first three pieces, the 3 in the expected message. The list must hold at
             // least three for this range to be valid.
             list.erase(list.begin() + 3, list.end());
         },
         "level_01.json: Tutorial: 3 pieces in view at the start, fewer than the 12"},
        {"the level's trash parent in view from the start",
         [](SpoiledTutorial& t) { t.Hints()["Main"] = {{"ref", "ZoomOut"}}; },
         "Main/Trash: the trash parent is not in the main area"},
        {"the truck hidden with the main area",
         [](SpoiledTutorial& t) { t.Hints()["Main"] = {{"ref", "Truck"}}; },
         "level_01.json: Truck: lies in the part the tutorial hides (Main)"},
        {"the unloading arrow pointing elsewhere",
         [](SpoiledTutorial& t) {
             // The new target exists, so the rule about unset targets stays quiet and only the one
             // about the recycler applies.
             Component(Child(Child(t.Root("Tutorial"), "SecondHint"), "Arrow"), "ArrowController")["fields"]["Target"] = {
                 {"ref", "MoneySpot"}};
         },
         "Tutorial/SecondHint/Arrow: the unloading hint's arrow does not point at the recycler"},
        {"an arrow without a target",
         [](SpoiledTutorial& t) {
             Component(Child(Child(t.Root("Tutorial"), "FirstHint"), "Arrow"), "ArrowController")["fields"].erase("Target");
         },
         "Tutorial/FirstHint/Arrow: ArrowController.Target is not set"},
        {"the hint helper without its volume",
         [](SpoiledTutorial& t) {
             Json& helper = Child(t.Root("Tutorial"), "HintHelper");
             // The trigger volume has to be the first component listed on the helper.
             helper["components"].erase(helper["components"].begin());
         },
         "Tutorial/HintHelper: the hint helper has no trigger volume"},
        {"the hint helper in the part hidden for the whole run",
         [](SpoiledTutorial& t) {
             Json& tutorial = t.Root("Tutorial");
             Json helper = Child(tutorial, "HintHelper");
             // Removes the last child, so HintHelper must stay the last one under Tutorial.
             tutorial["children"].erase(tutorial["children"].end() - 1);
             Json& changes = t.Root("TruckChanges");
             // Beside the truck switch bays.
             changes["children"].push_back(helper);
             // The moved helper must still name this tutorial, since the rule skips helpers whose
             // gameHint is a different one.
             Component(changes["children"].back(), "HintHelper")["fields"]["gameHint"] = {{"ref", "Tutorial"},
                                                                                        {"component", "GameHints"}};
         },
         "TruckChanges/HintHelper: the hint helper lies in TruckChanges"},
        {"a hint drawn over the HUD's start screen",
         [](SpoiledTutorial& t) {
             Component(Child(Child(t.Root("Tutorial"), "FirstHint"), "Panel"), "Canvas")["fields"]["sortingOrder"] = 1;
         },
         "Tutorial/FirstHint/Panel: the hint is drawn over the HUD"},
        {"a practice piece out of reach",
         [](SpoiledTutorial& t) {
             // Far off the navigation mesh; the first child is the Practice01 named in the
             // message.
             Child(Child(t.Root("Tutorial"), "FirstHint"), "PracticeTrash")["children"][0]["position"] = {500, 0, 500};
         },
         "Tutorial/FirstHint/PracticeTrash/Practice01: a piece in view at the start cannot be reached"},
    };
    // Resetting the scene is enough between cases, because these changes touch only the JSON in
    // memory and no content files.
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
