/*
 * Runs the level generator as a separate process and judges it by its exit code and printed
 * output: 0 for agreement, 1 for scenes that drifted from their descriptions, 2 for refused
 * descriptions. The first test checks the source tree's own content, the second reads the
 * generator's Python imports as a graph. The fixture's tests spoil a temporary copy and run the
 * generator on that, so the committed files stay as they are.
 */
#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <vector>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "content/LevelGenTool.h"

namespace scoop {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(SCOOP_SOURCE_DIR) / "content";

// Fails when a description or the generator changed and the scenes were not regenerated along with
// it.
TEST(LevelGen, CommittedScenesAreWhatTheDescriptionsGenerate) {
    std::string output;
    const int code = LevelGenTool::Run("--check --content " + LevelGenTool::Quote(kContent), output);
    EXPECT_EQ(code, 0) << output;
}

// The generator's modules and the ones of them each imports, from its import lines (those inside
// functions too: a late import still closes a cycle).
std::map<std::string, std::set<std::string>> GeneratorImports() {
    // The modules are looked up beside the script itself, so the graph covers the same folder the
    // generator runs from.
    const fs::path folder = LevelGenTool::Script().parent_path();
    std::map<std::string, std::set<std::string>> graph;
    // Every module gets an entry, even an empty one, before any file is read. The import filter
    // below and the later at() calls depend on the complete set of keys.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".py") graph[entry.path().stem().string()];
    // Leading blanks are allowed so that indented imports match too. The capture stops at the
    // first character that is not a word character, so "from kit import x" gives "kit"; names
    // without an entry in the graph, such as library modules, are dropped.
    const std::regex importLine(R"(^\s*(?:import|from)\s+(\w+))");
    for (auto& [module, imports] : graph) {
        std::ifstream in(folder / (module + ".py"));
        std::smatch m;
        for (std::string line; std::getline(in, line);)
            if (std::regex_search(line, m, importLine) && graph.count(m[1])) imports.insert(m[1]);
    }
    return graph;
}

// The kit is the bottom layer the feature modules build on; the assembler (levelgen.py) is the
// only one that puts them together. A module that reaches back up makes a cycle.
TEST(LevelGen, TheKitImportsNoOtherModuleAndNoModulesImportEachOtherInACircle) {
    const auto graph = GeneratorImports();
    // Stops here if the folder was read wrongly: an empty graph would have no cycles, and
    // at("kit") would throw.
    ASSERT_TRUE(graph.count("kit") && graph.count("levelgen") && graph.count("chests"));
    // The message is only evaluated when the check fails, so begin() is dereferenced only on a set
    // that has an element.
    EXPECT_TRUE(graph.at("kit").empty()) << "kit.py imports " << *graph.at("kit").begin();
    std::map<std::string, int> state;  // 1 on the path being walked, 2 done
    std::vector<std::string> path;
    // A depth-first walk. It is a std::function because the lambda has to call itself by name.
    std::function<void(const std::string&)> walk = [&](const std::string& module) {
        state[module] = 1;
        path.push_back(module);
        for (const auto& next : graph.at(module)) {
            // A module still on the path has been reached again, so this import closes a circle.
            // One in state 2 was fully walked and is skipped, which also ends the recursion.
            if (state[next] == 1) {
                std::string cycle;
                // Prints from the first visit of the repeated module onwards: with the path a, b,
                // c and c importing b, the message reads "b -> c -> b".
                for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) cycle += *it + " -> ";
                ADD_FAILURE() << "import cycle: " << cycle << next;
            } else if (state[next] == 0) {
                walk(next);
            }
        }
        path.pop_back();
        state[module] = 2;
    };
    // Starts from each unvisited module, since no single start need reach them all.
    for (const auto& [module, imports] : graph)
        if (state[module] == 0) walk(module);
}

// A copy of the generator's inputs and outputs that a test may spoil.
class LevelGenCopy : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests running at the same time out of each other's
        // folders; a leftover folder of the same name is cleared before copying.
        dir = fs::temp_directory_path() / ("scoop_levelgen_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const char* part : {"levels", "scenes", "templates", "animators", "animations"}) fs::copy(kContent / part, dir / part, fs::copy_options::recursive);
        fs::copy_file(kContent / "materials.json", dir / "materials.json");
        fs::copy_file(kContent / "scenes.json", dir / "scenes.json");
    }
    void TearDown() override { fs::remove_all(dir); }

    // With an empty `extra` the generator writes its scenes into the copy; with "--check" it
    // reports the differences.
    int Run(const std::string& extra, std::string& output) const {
        return LevelGenTool::Run("--content " + LevelGenTool::Quote(dir) + " " + extra, output);
    }
    nlohmann::json Description(int level) const {
        std::ifstream in(DescriptionPath(level));
        return nlohmann::json::parse(in);
    }
    // Pads to two digits: 5 gives level_05.json, 12 gives level_12.json.
    fs::path DescriptionPath(int level) const {
        return dir / "levels" / ((level < 10 ? "level_0" : "level_") + std::to_string(level) + ".json");
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // generator starts.
    void Write(const fs::path& file, const std::string& text) const { std::ofstream(file) << text; }

    fs::path dir;
};

TEST_F(LevelGenCopy, CheckNamesEveryDriftedFileAndWritingRepairsThem) {
    // Three kinds of drift at once: altered content, a missing scene and a surplus one. Level 4
    // stays untouched to show that only drifted files are named.
    Write(dir / "scenes" / "level_03.json", "{}");
    fs::remove(dir / "scenes" / "level_07.json");
    Write(dir / "scenes" / "level_99.json", "{}");  // no description makes it any more
    std::string output;
    EXPECT_EQ(Run("--check", output), 1);
    EXPECT_NE(output.find("scenes/level_03.json"), std::string::npos) << output;
    EXPECT_NE(output.find("scenes/level_07.json"), std::string::npos) << output;
    EXPECT_NE(output.find("scenes/level_99.json"), std::string::npos) << output;
    EXPECT_EQ(output.find("scenes/level_04.json"), std::string::npos) << output;

    ASSERT_EQ(Run("", output), 0) << output;
    // Writing also removes the scene that has no description.
    EXPECT_FALSE(fs::exists(dir / "scenes" / "level_99.json"));
    EXPECT_EQ(Run("--check", output), 0) << output;
}

TEST_F(LevelGenCopy, AChangedDescriptionChangesOnlyItsOwnScene) {
    auto desc = Description(5);
    // A new seed keeps the description valid but has to change the scene made from it.
    desc["seed"] = desc["seed"].get<int>() + 1;
    Write(DescriptionPath(5), desc.dump());
    std::string output;
    EXPECT_EQ(Run("--check", output), 1);
    EXPECT_NE(output.find("scenes/level_05.json"), std::string::npos) << output;
    EXPECT_EQ(output.find("scenes/level_06.json"), std::string::npos) << output;
    // This cannot match the level's own path, where "scenes" is followed by a slash and not by a
    // dot.
    EXPECT_EQ(output.find("scenes.json"), std::string::npos) << output;
}

TEST_F(LevelGenCopy, BadDescriptionsAreRefusedNamingTheFileAndThePlace) {
    struct Case {
        const char* what;
        const char* pointer;  // JSON pointer into level 2's description
        nlohmann::json value;
        const char* expected;
    };
    // Each value replaces what its pointer names. A braced pair with a string first becomes an
    // object, so {{"at", {500, 0}}} is {"at": [500, 0]}.
    const Case cases[] = {
        {"unknown key", "/town/blockCount", 3, "town.blockCount: unknown key"},
        {"cell outside the grid", "/parks/0/cell", nlohmann::json::array({7, 0}), "parks[0].cell[0]"},
        {"unknown material", "/houses/roofs", nlohmann::json::array({"RoofPlaid"}),
         "unknown material 'RoofPlaid'"},
        {"place outside the town",
         "/places/recycler",
         {{"at", {500, 0}}},
         "places.recycler: (500, 0) lies outside"},
        {"near a place not placed yet",
         "/places/moneySpot",
         {{"near", "upgradeArea"}},
         "places.moneySpot.near"},
        {"two position kinds",
         "/places/upgradeArea",
         {{"cell", {0, 0}}, {"crossing", {0, 0}}},
         "exactly one of"},
        {"trash kind unknown", "/trash/mix/huge", 1, "trash.mix.huge: unknown key"},
        {"too much trash", "/trash/count", 401, "trash.count: expected an integer in [1, 400]"},
        {"more trash than fits its area", "/trash",
         nlohmann::json::parse(
             R"({"count": 200, "mix": {"small": 1}, "areas": [{"in": "cell", "cell": [0, 0]}]})"),
         "trash: no free ground left"},
        {"trash between houses", "/trash/areas", nlohmann::json::parse(R"([{"in": "cell", "cell": [1, 0]}])"),
         "trash.areas[0].cell: trash goes into parks and plazas"},
        {"a map access outside the town",
         "/worldMap/access",
         {{"at", {500, 0}}},
         "worldMap.access: (500, 0) lies outside"},
        {"a pin off the map", "/worldMap/pin", nlohmann::json::array({1.2, 0.5}),
         "worldMap.pin: map coordinates"},
        {"a town style unknown", "/look/style", "castle", "look.style: expected one of suburb, harbour"},
        {"a palette unknown", "/look/palette", "plaid", "look.palette: expected one of"},
        {"a night's palette by day", "/look/palette", "moonlit",
         "look.palette: 'moonlit' is a night palette"},
    };
    const auto original = Description(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto desc = original;
        // Applied to a fresh copy of the original, so each case has one fault. A key that does not
        // exist yet, like blockCount, is added.
        desc[nlohmann::json::json_pointer(c.pointer)] = c.value;
        Write(DescriptionPath(2), desc.dump());
        std::string output;
        // Code 2 tells a refused description from mere drift, which gives 1.
        EXPECT_EQ(Run("--check", output), 2);
        EXPECT_NE(output.find("levels/level_02.json"), std::string::npos) << output;
        EXPECT_NE(output.find(c.expected), std::string::npos) << output;
    }
}

TEST_F(LevelGenCopy, TheLevelsFillTheWorldMapExactly) {
    // The copy is a valid description with the next free number, so only the total is wrong: 25
    // against the map's 24.
    fs::copy_file(DescriptionPath(24), dir / "levels" / "level_25.json");
    std::string output;
    EXPECT_EQ(Run("--check", output), 2);
    EXPECT_NE(output.find("the world map has 24 entries, the descriptions give 25"), std::string::npos) << output;
}

TEST_F(LevelGenCopy, LevelNumbersMayNotSkip) {
    // Renaming keeps the total at 24, so the count still fits the map and only the hole at 12 is
    // left to complain about.
    fs::rename(DescriptionPath(12), dir / "levels" / "level_30.json");
    std::string output;
    EXPECT_EQ(Run("--check", output), 2);
    EXPECT_NE(output.find("without gaps"), std::string::npos) << output;
}

}  // namespace
}  // namespace scoop
