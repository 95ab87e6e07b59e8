// The townsfolk's rules, each spoiled once on a copy of the first level's content.

#include <fstream>
#include <vector>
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

// The shipped content itself, read by the counting test; the spoiled cases work on a copy.
const fs::path kContent = fs::path(SCOOP_SOURCE_DIR) / "content";

// Fixture on scene index 0, level_01.json. Edits to the scene stay in memory in `scene` until
// validation writes them out, while edits to animators and templates go straight to the files of
// the copy.
class SpoiledTownsfolk : public test::SpoiledScene {
public:
    SpoiledTownsfolk() : SpoiledScene("scoop_townsfolk_rules", 0) {}

    // A node under the root "Townsfolk" by its path from there.
    Json& Person(const std::string& path) { return At(Root("Townsfolk"), path); }
    // Moves a node onto the middle of the first house, where nobody can stand.
    void IntoAHouse(Json& node) {
        // The value is copied as written, with no conversion between the frames of the two
        // parents.
        node["position"] = Child(Root("World"), "Houses")["children"][0]["position"];
    }
    static void RenameState(Json& controller, const std::string& from, const std::string& to) {
        for (Json& s : controller["states"]) {
            if (s["name"] == from) s["name"] = to;
        }
        // Transitions refer to states by name, so both ends follow the rename. The controller
        // stays consistent and only the name the rule looks for is gone.
        for (Json& t : controller["transitions"]) {
            if (t["from"] == from) t["from"] = to;
            if (t["to"] == from) t["to"] = to;
        }
    }

protected:
    std::string Validate() { return ValidateGameObjects(); }
};

// Each case spoils one thing and looks for one text in the report. The expected strings repeat the
// messages of CheckTownsfolk word for word, so rewording a message there means changing it here.
TEST_F(SpoiledTownsfolk, EachRuleNamesTheSceneAndTheNode) {
    struct Case {
        const char* what;
        std::function<void(SpoiledTownsfolk&)> spoil;
        const char* expected;
    };
    // Builds an override for one component: fields("T", f) gives {"components": {"T": f}}.
    auto fields = [](const char* type, const Json& f) { return Json{{"components", {{type, f}}}}; };
    const Case cases[] = {
        {"a walker without walk points",
         [&](SpoiledTownsfolk& t) {
             // The assignment replaces whatever overrides Walker01 had under ".", so further
             // failures may join the report; searching for the expected text tolerates them.
             t.Person("Walker01")["overrides"]["."] = fields("WalkingPersonController", {{"walkPoints", Json::array()}});
         },
         "level_01.json: Townsfolk/Walker01: WalkingPersonController has no walk points"},
        {"a walk point inside a house",
         [](SpoiledTownsfolk& t) { t.IntoAHouse(t.Person("Loops/Loop01/P2")); },
         "Townsfolk/Loops/Loop01/P2: walk point of Townsfolk/Walker01 lies off the navigation mesh"},
        {"a resident inside a house", [](SpoiledTownsfolk& t) { t.IntoAHouse(t.Person("Resident01")); },
         "Townsfolk/Resident01: stands off the navigation mesh"},
        {"a walker who is nobody's",
         [](SpoiledTownsfolk& t) {
             // A copy, not a reference: push_back below may move the elements of `nodes`, which
             // would leave a reference into them dangling.
             Json walker = t.Person("Walker02");
             walker["name"] = "Stray";
             t.scene["nodes"].push_back({{"name", "Street"}, {"children", {walker}}});
         },
         "Street/Stray: a pedestrian outside the root Townsfolk"},
        {"the walker's state spelt as the resident's",
         [](SpoiledTownsfolk& t) {
             t.EditFile("animators/Walker.json", [](Json& c) { RenameState(c, "LookArround", "LookAround"); });
         },
         "Townsfolk/Walker01: animator controller 'Walker' has no state \"LookArround\""},
        {"the resident without its home flag",
         [](SpoiledTownsfolk& t) {
             t.EditFile("animators/Resident.json", [](Json& c) {
                 // Relies on ImHome being the second parameter in Resident.json. The conditions
                 // that test it are renamed along with it, so they still name an existing
                 // parameter.
                 c["parameters"][1]["name"] = "AtHome";
                 for (Json& tr : c["transitions"]) {
                     for (Json& cond : tr["conditions"]) {
                         if (cond["param"] == "ImHome") cond["param"] = "AtHome";
                     }
                 }
             });
         },
         "Townsfolk/Resident01: animator controller 'Resident' has no bool \"ImHome\""},
        {"a cheer that never ends",
         [](SpoiledTownsfolk& t) {
             t.EditFile("animators/Spectator.json", [](Json& c) {
                 // The call is taken out of each clip, because the rule is met by a single call
                 // anywhere in the controller.
                 for (Json& clip : c["clips"]) {
                     Json kept = Json::array();
                     for (Json& e : clip.value("events", Json::array())) {
                         if (e["action"] != "ResetCheer") kept.push_back(e);
                     }
                     // Clips that had no events are left without the key instead of gaining an
                     // empty list.
                     if (clip.contains("events")) clip["events"] = kept;
                 }
             });
         },
         "Townsfolk/Spectator01: no clip of animator controller 'Spectator' calls ResetCheer"},
        {"a truck that is not moving",
         [&](SpoiledTownsfolk& t) {
             // Sets one field in place and so keeps the truck's other overrides, unlike the walker
             // case above, which replaces them.
             t.Root("Truck")["overrides"]["."]["components"]["PlayerController"]["moving"] = false;
         },
         "Truck: PlayerController.moving is not set: nobody runs from the truck"},
        {"a spectator standing on the money spot",
         [](SpoiledTownsfolk& t) { t.Person("Spectator01")["position"] = t.Person("CheerZone")["position"]; },
         "Townsfolk/Spectator01: stands 0.000000 m from the money spot, where the truck collects"},
        {"a spectator the truck would drive through",
         [](SpoiledTownsfolk& t) {
             t.EditFile("templates/Spectator.json", [](Json& c) {
                 Json kept = Json::array();
                 for (Json& comp : c["components"]) {
                     if (comp["type"] != "NavAgent") kept.push_back(comp);
                 }
                 c["components"] = kept;
             });
         },
         "Townsfolk/Spectator01: a spectator without a navigation agent"},
        {"a cheer zone without its volume",
         [&](SpoiledTownsfolk& t) {
             Json& zone = t.Person("CheerZone");
             // Relies on the trigger volume being the first component of the zone.
             zone["components"].erase(0);
         },
         "Townsfolk/CheerZone: the cheer zone has no trigger volume"},
        {"a tall house that cannot turn see-through",
         [](SpoiledTownsfolk& t) {
             for (Json& group : t.Root("World")["children"]) {
                 // A y scale of exactly 7 sits on the inclusive limit of the rule, so this case
                 // also guards the boundary.
                 if (group["name"] == "Houses") group["children"][0]["overrides"]["."]["scale"] = {8, 7, 7};
             }
         },
         "World/Houses/House001: a house 7.000000 m high cannot turn see-through"},
        {"no camera helper",
         [](SpoiledTownsfolk& t) {
             // The first level has no big house of its own.
             for (Json& group : t.Root("World")["children"]) {
                 if (group["name"] == "Houses") group["children"][0]["template"] = "BigHouse";
             }
             // Removes all children of the camera, the tagged collider among them, while the
             // swapped house keeps the helper rule in force.
             t.Root("Main Camera").erase("children");
         },
         "big houses but no collider tagged CameraHelper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both resets are needed: this line undoes edits held in memory, Restore those written to
        // files. Without either, one case's damage would carry into the next and could hide or
        // cause a failure.
        scene = original;
        Restore({"animators", "templates"});
        c.spoil(*this);
        const std::string report = Validate();
        EXPECT_NE(report.find(c.expected), std::string::npos) << report;
    }
}

// The people of each shipped level, counted in its scene: a handful on the first level, dozens
// on the last, never fewer than on the level before.
TEST(TownsfolkCounts, GrowFromAHandfulToDozens) {
    Json list;
    {
        std::ifstream in(kContent / "scenes.json");
        list = Json::parse(in);
    }
    std::vector<int> counts;
    for (const Json& file : list["scenes"]) {
        std::ifstream in(kContent / file.get<std::string>());
        const Json scene = Json::parse(in);
        int people = 0;
        for (const Json& root : scene["nodes"]) {
            if (root["name"] != "Townsfolk") continue;
            // Only direct children of the root are counted; people nested deeper would be missed.
            for (const Json& n : root["children"]) {
                // People are told by their template name; a node without a template gives "" and
                // counts as nobody.
                const std::string t = n.value("template", "");
                people += t == "Walker" || t == "Resident" || t == "Spectator" ? 1 : 0;
            }
        }
        counts.push_back(people);
    }
    // An ASSERT, so that the test stops here on a wrong count: front() and back() below must not
    // be called on an empty list.
    ASSERT_EQ(counts.size(), 24u);
    EXPECT_GE(counts.front(), 4);
    EXPECT_LE(counts.front(), 10);
    EXPECT_GE(counts.back(), 36);
    // Equal neighbours pass. The message counts levels from one: i = 1 compares the second level
    // with the first and prints "level 2".
    for (size_t i = 1; i < counts.size(); ++i) EXPECT_GE(counts[i], counts[i - 1]) << "level " << i + 1;
}

}  // namespace
}  // namespace scoop
