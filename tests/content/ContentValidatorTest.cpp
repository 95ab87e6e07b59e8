/*
 * Spoils the first level's data in one way at a time and checks that the validator's report then
 * holds the expected text. A case's lambda changes the scene JSON or a content file through the
 * fixture, Validate runs four rules on the result, and the test searches the report for that text.
 * The cases of a table share one fixture object, so the scene is set back from the original before
 * each of them. A run on the unspoiled scene has to give an empty report, which shows that the
 * texts come from the spoiling.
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
#include "state/GameComponents.h"
#include "engine/scene/Scene.h"

namespace scoop {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kContent = fs::path(SCOOP_SOURCE_DIR) / "content";

// The first level's scene with one thing spoiled, checked against the unspoiled plan.
class SpoiledLevel : public test::SpoiledScene {
public:
    // Validate and TruckStart below also use level index 0, and the cases expect level_01.json, so
    // moving to another level means changing all of them together.
    SpoiledLevel() : SpoiledScene("scoop_validator", 0) {}

    // The trash parent: a root, or in the main area of a level with the tutorial.
    Json& TrashParent() {
        // Returns a reference into the scene JSON, so a change made through it is a change to the
        // scene. The lookup goes by name: once a case has renamed the node, this no longer finds
        // it.
        if (Json* root = FindRoot("Trash")) return *root;
        return Child(Root("Main"), "Trash");
    }
    // Makes the same choice between the two layouts as TrashParent, but gives the path in the form
    // a "ref" uses.
    std::string TrashParentPath() { return FindRoot("Trash") ? "Trash" : "Main/Trash"; }
    Json& WorldGroup(const std::string& name) { return Child(Root("World"), name); }
protected:
    // Writes the spoiled scene and runs the per-scene rules on it.
    std::string Validate() {
        // The same index goes to each rule, so the loaded scene is judged against the plan of its
        // own level.
        return ValidateWith([](ContentValidator& v, Scene& loaded) {
            v.CheckRootLayout(0, loaded);
            v.CheckNavigation(0, loaded);
            v.CheckFootprintsCutOut(0, loaded);
            v.CheckGameObjects(0, loaded);
        });
    }
    // Uses a validator of its own, which has to be prepared before its plan can be read.
    // EXPECT_TRUE is used because the ASSERT macros do not compile in a function that returns a
    // value.
    Vec3 TruckStart() {
        ContentValidator validator(dir);
        std::string error;
        EXPECT_TRUE(validator.Prepare(error)) << error;
        return validator.Plan(0).truckStart;
    }
};

// The game objects' rules, each spoiled once: a scene override or a content file changed.
class SpoiledGameObjects : public SpoiledLevel {
public:
    // Adds an override to the root instance of a template.
    void Override(const std::string& root, const std::string& path, const Json& change) {
        // Indexing creates "overrides" and the path entry when they are missing. The merge patch
        // then keeps the keys the change does not name, replaces arrays whole and deletes a key
        // whose new value is null.
        Json& overrides = Root(root)["overrides"];
        Json& entry = overrides[path];
        entry.merge_patch(change);
    }
    // Overrides key the components by type, so the result reads {"components": {type: fields}}.
    // Nodes written out in a scene hold a list of objects with "type" and "fields" instead, as the
    // Horn case shows.
    static Json Fields(const std::string& type, const Json& fields) { return {{"components", {{type, fields}}}}; }
};

TEST_F(SpoiledGameObjects, EachRuleNamesTheSceneAndTheNode) {
    struct Case {
        const char* what;
        std::function<void(SpoiledGameObjects&)> spoil;
        // Part of the report, not the whole of it, because one spoiled value may break several
        // rules.
        const char* expected;
    };
    const Case cases[] = {
        {"an unset reference",
         [](SpoiledGameObjects& t) {
             // Null in a merge patch removes the key, so this drops the scene's own setting of
             // _touchPad instead of storing a null there.
             t.Override("Truck", ".", Fields("PlayerController", {{"_touchPad", nullptr}}));
         },
         "level_01.json: Truck: PlayerController._touchPad is not set"},
        {"a sound node renamed",
         [](SpoiledGameObjects& t) {
             // The key "GetTrash" is the node's path inside the instance, while the override
             // changes its name. The rule looks the node up by name and no longer finds it.
             t.Root("GameController")["children"][0]["overrides"] = {{"GetTrash", {{"name", "Clang"}}}};
         },
         "level_01.json: GetTrash: no node of this name"},
        {"a sound player the sound switch does not reach",
         [](SpoiledGameObjects& t) {
             // Horn's parent becomes the truck, which is not the parent the five sound players
             // share.
             t.Root("Truck")["children"] = {
                 {{"name", "Horn"},
                  {"components", {{{"type", "AudioSource"}, {"fields", {{"clip", "Coin"}}}}}}}};
         },
         "level_01.json: Truck/Horn: plays a sound outside the sound players' parent: the sound switch would "
         "not "
         "silence it"},
        {"a wheel set short",
         [](SpoiledGameObjects& t) {
             // Removing one entry trips the rule only while the list holds exactly the minimum: 5
             // - 1 = 4, and 4 is fewer than 5.
             t.Root("UpdateSystem")["components"][0]["fields"]["TruckIdWheels"][0]["wheelsArray"].erase(0);
         },
         "level_01.json: UpdateSystem: truck 0: fewer than 5 wheel sets"},
        {"a container with too few cells",
         [](SpoiledGameObjects& t) {
             // The patch replaces the whole array, so a single cell is left whatever the template
             // had.
             t.Override("Truck", "Model/Truck0/Containers/Container3", Fields("TrashHolder", {{"pos", {{0, 0, 0}}}}));
         },
         "Truck/Model/Truck0/Containers/Container3: its TrashHolder has 1 cells, not 12"},
        {"the paid button calling another upgrade",
         [](SpoiledGameObjects& t) {
             // The target stays the UpdateSystem and the action is a real one, so the binding
             // itself is sound. What breaks is the match between the speed row's first button and
             // UpdateSpeed.
             t.Override("HUD", "UpgradePanel/SpeedRow/Buttons/Buy",
                        Fields("UiButton", {{"onClick", {{{"target", {{"ref", "UpdateSystem"}, {"component", "UpdateSystem"}}},
                                                          {"action", "UpdateIncome"}}}}}));
         },
         "HUD/UpgradePanel/SpeedRow/Buttons/Buy: child 0 is not a button calling UpdateSystem.UpdateSpeed"},
        {"a button calling an action that does not exist",
         [](SpoiledGameObjects& t) {
             t.Override("HUD", "NextLevel",
                        Fields("UiButton", {{"onClick", {{{"target", {{"ref", "GameController"}, {"component", "GameController"}}},
                                                          {"action", "NextLvl"}}}}}));
         },
         "HUD/NextLevel: UiButton action 'NextLvl': GameController has no such action"},
        {"the settings panel without its replay button",
         [](SpoiledGameObjects& t) {
             t.Override("HUD", "SettingsPanel/Window/Replay",
                        Fields("UiButton", {{"onClick", Json::array()}}));
         },
         "HUD/SettingsPanel: no button in the settings panel calls ReplayCall.SaveReplay"},
        {"an opaque drag pad",
         [](SpoiledGameObjects& t) {
             // The fourth number is the alpha: 1 is far above the 0.1 that the rule allows.
             t.Override("HUD", "DragPad", Fields("UiImage", {{"color", {1, 1, 1, 1}}}));
         },
         "HUD/DragPad: the drag pad is not nearly transparent"},
        {"the top bar under the notch",
         [](SpoiledGameObjects& t) { t.Override("HUD", "TopBar", Fields("UiRect", {{"safeArea", false}})); },
         "HUD/TopBar: placed against a screen edge but not inside the safe area"},
        {"a drag pad without the finger's ring",
         [](SpoiledGameObjects& t) {
             t.EditFile("templates/HUD.json", [](Json& doc) {
                 Json& parts = At(doc, "DragPad")["components"];
                 // remove_if just moves the kept components to the front; the erase call then cuts
                 // off what is left behind them.
                 parts.erase(std::remove_if(parts.begin(), parts.end(),
                                            [](const Json& c) { return c["type"] == "TouchPadRing"; }),
                             parts.end());
             });
         },
         "HUD/DragPad: the drag pad has no TouchPadRing"},
        {"a piece without its tag",
         [](SpoiledGameObjects& t) { t.TrashParent()["children"][2]["tag"] = "Untagged"; },
         "Trash/Trash003: a piece must be tagged Garbage"},
        {"the shovel's state renamed",
         [](SpoiledGameObjects& t) {
             t.EditFile("animators/Shovel.json", [](Json& doc) { doc["states"][1]["name"] = "Swing"; });
         },
         "Cabins/Cabin0/Shovel: animator controller 'Shovel' has no state \"Work\""},
        {"the recycling events in the wrong order",
         [](SpoiledGameObjects& t) {
             t.EditFile("animators/ItemContainer.json", [](Json& doc) {
                 auto& events = doc["clips"][0]["events"];
                 // Swaps the action names and leaves the rest of both events in place, so
                 // MoveToStack now comes before Convert in the list.
                 std::swap(events[0]["action"], events[1]["action"]);
             });
         },
         "\"ItemRecycle\" must call Convert and then MoveToStack as its last event"},
        {"the full indicator without its bool",
         [](SpoiledGameObjects& t) {
             t.EditFile("animators/FullIndicator.json", [](Json& doc) {
                 doc["parameters"][0]["name"] = "IsFull";
                 // The conditions are renamed along with the parameter, so the controller still
                 // agrees with itself and what is missing is the name the game looks for.
                 for (auto& tr : doc["transitions"]) tr["conditions"][0]["param"] = "IsFull";
             });
         },
         "HUD/FullIndicator: its animator has no bool \"Full\""},
        {"the money spot holding a decoration",
         [](SpoiledGameObjects& t) {
             t.EditFile("templates/MoneySpot.json", [](Json& doc) {
                 for (auto& c : doc["children"]) {
                     if (c["name"] == "Stack") c["children"] = {{{"name", "Sign"}}};
                 }
             });
         },
         "level_01.json: MoneySpot/Stack: the money spot holds other nodes"},
        {"a switch zone left out of the controller's changes",
         [](SpoiledGameObjects& t) {
             t.Root("GameController")["components"][0]["fields"]["changes"].erase(1);
         },
         "GameController.changes misses the switch zone TruckChanges/ClawTruckBay"},
        {"the purchase revealing the shovel truck's bay",
         [](SpoiledGameObjects& t) {
             t.Root("ClawPurchase")["children"][0]["overrides"]["Zone"]["components"]["BuyingClawZone"]["truckChenger"] =
                 {{"ref", "TruckChanges/ShovelTruckBay"}};
         },
         "ClawPurchase/Area/Zone: BuyingClawZone.truckChenger is not the claw truck's switch zone"},
        {"the claw truck's bay shown before it is bought",
         [](SpoiledGameObjects& t) { t.Root("TruckChanges")["children"][1]["active"] = true; },
         "TruckChanges/ClawTruckBay: the claw truck's zone must start hidden"},
        {"a bay's state renamed",
         [](SpoiledGameObjects& t) {
             // Differs from "IN" in letter case alone, which shows that state names are compared
             // exactly.
             t.EditFile("animators/TruckBay.json", [](Json& doc) { doc["states"][1]["name"] = "In"; });
         },
         "TruckChanges/ShovelTruckBay: its animator has no state \"IN\""},
        {"a bay beyond the fence",
         [](SpoiledGameObjects& t) {
             t.Root("TruckChanges")["children"][0]["position"] = {300, 0, 300};
         },
         "TruckChanges/ShovelTruckBay: cannot be reached from the truck's start"},
        {"the two bays side by side",
         [](SpoiledGameObjects& t) {
             Json& bays = t.Root("TruckChanges")["children"];
             bays[0]["position"] = bays[1]["position"];
             // Both bays share one position after the line above, so this shift puts their centres
             // exactly 5.4 apart along x.
             bays[0]["position"][0] = bays[1]["position"][0].get<double>() - 5.4;
         },
         "TruckChanges/ClawTruckBay: is so close to TruckChanges/ShovelTruckBay that the truck can touch "
         "both bays at once"},
        {"the shovel truck's bay by the recycler's way in",
         [](SpoiledGameObjects& t) {
             Json& bays = t.Root("TruckChanges")["children"];
             // Both places are ones the level already uses for a bay; what is wrong is which bay
             // stands where.
             std::swap(bays[0]["position"], bays[1]["position"]);
         },
         "TruckChanges/ShovelTruckBay: lies on the way from the money spot to the recycler"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lambdas change the scene in place. Without this reset, an earlier case's damage
        // would still be there and could supply the text a later case expects.
        scene = original;
        // Content files are restored from the real content for every case.
        Restore({"animators", "templates"});
        c.spoil(*this);
        const std::string report = Validate();
        // EXPECT lets the remaining cases run after a failure, and the trace above names the case
        // that failed.
        EXPECT_NE(report.find(c.expected), std::string::npos) << report;
    }
}

// The baseline for both tables: if the real content broke a rule, a case could pass without its
// spoiling having done anything.
TEST_F(SpoiledLevel, TheUnspoiledSceneHasNoIssues) { EXPECT_EQ(Validate(), ""); }

TEST_F(SpoiledLevel, EachRuleNamesTheSceneAndTheNode) {
    const Vec3 start = TruckStart();
    // Placed at the truck's start on the ground and scaled to 10 by 10 across, so that it covers
    // the spot. The override path "." means the instance's own root node.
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
             // A footprint of size zero cuts nothing out of the walkable ground, although the
             // house itself stays in the scene.
             t.WorldGroup("Houses")["children"][0]["overrides"]["."]["components"] = {
                 {"NavObstacleBox", {{"size", {0, 0, 0}}}}};
         },
         "level_01.json: World/Houses/House001: the ground under its footprint is walkable"},
        {"a wall across the town",
         [](SpoiledLevel& t) {
             // Stretched 200 times along its own x and turned 90 degrees about y, the piece runs
             // along z and splits the town at x = -10.
             t.WorldGroup("Fence")["children"].push_back(
                 {{"template", "Fence"}, {"name", "Wall"}, {"position", {-10, 0, 0}}, {"rotation", {0, 90, 0}},
                  {"scale", {200, 1, 1}}});
         },
         "cannot be reached from the truck start"},
        {"no trash parent",
         [](SpoiledLevel& t) {
             // The path has to be worked out before the rename, because TrashParentPath searches
             // by the old name. Pointing garbageParent at the new path keeps the reference valid,
             // so the missing root is what gets reported. The next case leaves the reference stale
             // on purpose.
             const std::string path = t.TrashParentPath() == "Trash" ? "Rubbish" : "Main/Rubbish";
             t.TrashParent()["name"] = "Rubbish";
             t.Root("GameController")["components"][0]["fields"]["garbageParent"] = {{"ref", path}};
         },
         "Trash: no root"},
        {"a reference to a node that is not there",
         [](SpoiledLevel& t) { t.TrashParent()["name"] = "Rubbish"; },
         "GameController: GameController.garbageParent: reference '"},
        {"a camera looking elsewhere",
         [](SpoiledLevel& t) { t.Root("Main Camera")["position"] = {60, 16, 60}; },
         "Main Camera: looks at"},
        {"an unknown material",
         [](SpoiledLevel& t) { t.WorldGroup("Ground")["components"][0]["fields"]["material"] = "Lava"; },
         "does not load: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No content files are restored here, since these cases change nothing but the scene.
        scene = original;
        c.spoil(*this);
        const std::string report = Validate();
        EXPECT_NE(report.find(c.expected), std::string::npos) << report;
    }
}

}  // namespace
}  // namespace scoop
