// The world map's validator rules, each spoiled once in a copy of the content: the first level's
// scene, the HUD or map entry template or an animator controller.
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/SpoiledScene.h"
#include "engine/scene/Scene.h"

namespace scoop {
namespace {

using Json = nlohmann::json;

// Spoils take three routes: Hud changes one node of the HUD template, EditFile a whole JSON file,
// and Root a root node of the scene held in memory. The test's loop has to undo them all before
// the next case.
class SpoiledMap : public test::SpoiledScene {
public:
    SpoiledMap() : SpoiledScene("scoop_map_rules", 0) {}

    // The tap actions an entry of the map (an instance of the entry template) is given.
    static Json& EntryTap(Json& entry) {
        // The "." override holds what this one instance changes on its own top node. In the list,
        // action 0 switches the pop-up on or off and action 1 passes the index, counted from zero:
        // Entry05 passes 4. On a mutable Json, operator[] adds a missing key as null, so a
        // misspelt key here would not fail by itself.
        return entry["overrides"]["."]["components"]["UiButton"]["onClick"];
    }
    // Edits a node of the HUD template by its path below the HUD's root.
    void Hud(const std::string& path, const std::function<void(Json&)>& edit) {
        EditFile("templates/HUD.json", [&](Json& hud) { edit(At(hud, path)); });
    }
};

// The baseline for the cases below: with an empty report here, an issue found there comes from the
// spoil.
TEST_F(SpoiledMap, TheUnspoiledLevelHasNoIssues) { EXPECT_EQ(ValidateGameObjects(), ""); }

TEST_F(SpoiledMap, EachRuleNamesTheSceneAndTheNode) {
    const std::string entries = "WorldMap/MapPanel/Sheet/Entries";
    struct Case {
        const char* what;
        std::function<void(SpoiledMap&)> spoil;
        // A part of the report, not the whole of it, so one spoil may raise further issues without
        // failing its case.
        const char* expected;
    };
    const Case cases[] = {
        {"an entry left out of the panel",
         [](SpoiledMap& t) {
             // Indices run from 0 to 23, so this drops the last of the 24 entries and leaves 23.
             // The erase throws if the list is shorter.
             t.Hud("WorldMap/MapPanel", [](Json& n) { Component(n, "MissionPanelController")["fields"]["stars"].erase(23); });
         },
         "HUD/WorldMap/MapPanel: 23 map entries, not 24"},
        {"an entry choosing another index",
         [&](SpoiledMap& t) { t.Hud(entries + "/Entry05", [](Json& n) { EntryTap(n)[1]["arg"] = 3; }); },
         "Entry05: its control does not call ResetIndex(4), then open the pop-up"},
        {"an entry opening the pop-up without switching it on",
         [&](SpoiledMap& t) { t.Hud(entries + "/Entry02", [](Json& n) { EntryTap(n).erase(0); }); },
         "Entry02: its control does not call ResetIndex(1)"},
        {"entries without their marker",
         [](SpoiledMap& t) { t.EditFile("templates/MapEntry.json", [](Json& n) { n["children"].erase(2); }); },
         "Entry01: no current-level marker as child 2"},
        {"a filled star shown from the start",
         [&](SpoiledMap& t) {
             t.Hud(entries + "/Entry01", [](Json& n) {
                 // Only Entry01 is touched; its siblings keep the template's unfilled stars. The
                 // assignment replaces any override this node already had.
                 n["overrides"]["Stars/Star2/Fill"] = {{"active", true}};
             });
         },
         "Entry01/Stars: not three stars"},
        {"the level-end animation not opening the level",
         [](SpoiledMap& t) {
             t.EditFile("animators/WorldMap.json", [](Json& doc) {
                 // Stripping the events from each clip saves finding the one that "EndLevel"
                 // plays. Erasing a key that a clip lacks does nothing.
                 for (Json& c : doc["clips"]) c.erase("events");
             });
         },
         "HUD/WorldMap: the \"EndLevel\" animation does not end with an event calling NextLevel"},
        {"the pop-up's close not switching it off",
         [](SpoiledMap& t) {
             t.EditFile("animators/MapPopUp.json", [](Json& doc) {
                 for (Json& c : doc["clips"]) c.erase("events");
             });
         },
         "PopUp: the \"PopUpClose\" animation does not end with an event calling DisablePanel"},
        {"the answers swapped",
         [](SpoiledMap& t) {
             // Both answers stay intact and only trade places, so this case shows that the rule
             // goes by child order.
             t.Hud("WorldMap/MapPanel/PopUpLayer/PopUp/Body", [](Json& n) { std::swap(n["children"][1], n["children"][2]); });
         },
         "PopUp: answer 1 does not call its RestartLevelPanel.LoadLevel"},
        {"the close control keeping the truck frozen",
         [](SpoiledMap& t) {
             // The control keeps its first action, so a rule content with that one alone would
             // miss this.
             t.Hud("WorldMap/MapPanel/Sheet/CloseButton",
                   [](Json& n) { Component(n, "UiButton")["fields"]["onClick"].erase(1); });
         },
         "HUD/WorldMap/MapPanel: no control closes the map and gives the truck back"},
        {"an entry switching the pop-up off instead of on",
         [&](SpoiledMap& t) { t.Hud(entries + "/Entry03", [](Json& n) { EntryTap(n)[0]["arg"] = 0; }); },
         "Entry03: its control does not call ResetIndex(2), then open the pop-up"},
        {"an entry switching the pop-up without saying on or off",
         [&](SpoiledMap& t) { t.Hud(entries + "/Entry04", [](Json& n) { EntryTap(n)[0].erase("arg"); }); },
         "Entry04: UiButton action 'SetActive' on 'HUD/WorldMap/MapPanel/PopUpLayer/PopUp' needs 1 or 0"},
        {"the trigger opening something else",
         [](SpoiledMap& t) {
             // The reference stays filled but names another node, so testing for an empty field
             // would not catch it.
             t.Root("WorldMapAccess")["overrides"]["Trigger"]["components"]["LevelMapTrigger"]["LevelsObject"] = {
                 {"ref", "HUD/UpgradePanel"}};
         },
         "WorldMapAccess/Trigger: does not open the map panel"},
        {"the access under another root",
         [](SpoiledMap& t) {
             // From here on the root is found as MapSign, which is why the expected path starts
             // with that name.
             t.Root("WorldMapAccess")["name"] = "MapSign";
             // The tutorial shows the access when it ends: it follows the new name.
             Component(t.Root("Tutorial"), "GameHints")["fields"]["WorlMap"] = {{"ref", "MapSign"}};
         },
         "MapSign/Trigger: the map trigger is not under a root named WorldMapAccess"},
        {"the trigger out of reach",
         [](SpoiledMap& t) {
             // The trigger is a child of this root and moves with it.
             t.Root("WorldMapAccess")["position"] = {300, 0, 300};
         },
         "WorldMapAccess/Trigger: the truck cannot reach the map trigger"},
        {"a day level lit for the night",
         [](SpoiledMap& t) {
             Component(t.Root("World"), "SceneControl")["fields"]["Daytime"] = false;
         },
         "World: SceneControl.Daytime is false on a day level"},
        {"the overlay without its opening trigger",
         [](SpoiledMap& t) {
             t.EditFile("animators/SceneTransition.json", [](Json& doc) {
                 // Both erases go by position, so a parameter or transition inserted earlier in
                 // the file would make them remove the wrong one.
                 doc["parameters"].erase(1);
                 doc["transitions"].erase(1);
             });
         },
         "SceneTransition: its animator has no trigger \"EndScene\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the file edits of the previous case. A case that edits a file in another
        // directory needs that directory added here, or its spoil leaks into the later cases.
        Restore({"templates", "animators"});
        // The scene is restored separately from the files, and before the spoil, which would
        // otherwise be overwritten.
        scene = original;
        c.spoil(*this);
        const std::string report = ValidateGameObjects();
        // EXPECT lets the remaining cases run after a failure, and the full report is printed to
        // show what was said instead.
        EXPECT_NE(report.find(c.expected), std::string::npos) << report;
    }
}

}  // namespace
}  // namespace scoop
