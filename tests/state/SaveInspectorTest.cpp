/*
 * Runs the Python save inspector on files made by the C++ code and checks its JSON output and exit
 * status, so that two separate readers of the format are held to the same layout. The fixture
 * looks for python3 and skips the tests when there is none. Inspect then starts the script through
 * a shell, collects what it prints and returns that with the exit status: 0 for a file the game
 * wrote, 1 for a damaged one.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "state/DamagedSaves.h"
#include "state/GameData.h"
#include "state/SaveCodec.h"
#include "state/SaveSystem.h"
#include "state/SaveTestSupport.h"

namespace scoop {
namespace {

namespace fs = std::filesystem;

// Walks PATH in order and returns the first python3 that may be executed, as a shell would.
// Without PATH, or without a match, it returns nothing.
std::optional<fs::path> FindPython() {
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    std::stringstream dirs(path);
    std::string d;
    while (std::getline(dirs, d, ':')) {
        // An empty entry in PATH stands for the current directory. "/usr/bin::/bin" gives
        // /usr/bin/python3, ./python3 and /bin/python3 in turn.
        const fs::path candidate = fs::path(d.empty() ? "." : d) / "python3";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

struct InspectorRun {
    // Stays -1 when the command could not be started or did not exit normally, so neither case can
    // pass for one of the script's own results.
    int status = -1;
    std::string out;
};

// Runs the inspector from the source tree on a file; stderr is left to the test log.
InspectorRun Inspect(const fs::path& python, const fs::path& file) {
    std::ostringstream command;
    // The single quotes keep the shell from splitting paths at spaces or expanding characters in
    // them.
    command << '\'' << python.string() << "' '" << SCOOP_SOURCE_DIR << "/tools/saveinspect.py' '"
            << file.string() << '\'';
    InspectorRun run;
    FILE* pipe = ::popen(command.str().c_str(), "r");
    if (!pipe) return run;
    // The output is read to its end before the pipe is closed. Closing earlier could cut the
    // script off while it is still writing and change its exit status.
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = ::pclose(pipe);
    // The value from pclose is a wait status and not an exit code. A process ended by a signal has
    // no exit code and is reported as -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class SaveInspectorTest : public testing::TempDataDirTest {
protected:
    void SetUp() override {
        TempDataDirTest::SetUp();
        python = FindPython();
        // Skipping in SetUp also keeps the test body from running, so the tests can use python
        // without checking it.
        if (!python) GTEST_SKIP() << "python3 not found";
    }
    std::optional<fs::path> python;
};

TEST_F(SaveInspectorTest, ReadsTheFileTheGameWrites) {
    const GameData d = testing::DistinctRecord();
    ASSERT_TRUE(SaveSystem::Save(d));
    const InspectorRun run = Inspect(*python, SaveSystem::GetPath());
    ASSERT_EQ(run.status, 0);

    // The ordered type keeps the keys as they stand in the text. The plain json type sorts them,
    // and the comparison of member order below would mean nothing.
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(run.out);
    EXPECT_EQ(j["library"], std::string(SaveCodec::LibraryName));
    EXPECT_EQ(j["class"], "GameData");
    EXPECT_EQ(j["size"], 521);
    const auto& m = j["members"];
    std::vector<std::string> names;
    for (const auto& item : m.items()) names.push_back(item.key());
    // The names must come in the order in which the file stores them, not merely all be there.
    EXPECT_EQ(names,
              (std::vector<std::string>{"money", "level", "localLevel", "speedLevel1", "capacityLevel1",
                                        "incomeLevel1", "speedLevel2", "capacityLevel2", "incomeLevel2",
                                        "maxReachedLvl", "CurrentTruckID", "levelsStars", "isTutorialPasses",
                                        "startPrice", "remainingMoney", "isClawBuyed", "Sound", "Habtic"}));
    EXPECT_EQ(m["money"], d.money);
    EXPECT_EQ(m["level"], d.level);
    EXPECT_EQ(m["localLevel"], d.localLevel);
    EXPECT_EQ(m["speedLevel1"], d.speedLevel1);
    EXPECT_EQ(m["capacityLevel1"], d.capacityLevel1);
    EXPECT_EQ(m["incomeLevel1"], d.incomeLevel1);
    EXPECT_EQ(m["speedLevel2"], d.speedLevel2);
    EXPECT_EQ(m["capacityLevel2"], d.capacityLevel2);
    EXPECT_EQ(m["incomeLevel2"], d.incomeLevel2);
    EXPECT_EQ(m["maxReachedLvl"], d.maxReachedLvl);
    EXPECT_EQ(m["CurrentTruckID"], d.CurrentTruckID);
    EXPECT_EQ(m["levelsStars"].get<std::vector<int32_t>>(), d.levelsStars);
    EXPECT_EQ(m["isTutorialPasses"], d.isTutorialPasses);
    EXPECT_EQ(m["startPrice"], d.startPrice);
    EXPECT_EQ(m["remainingMoney"], d.remainingMoney);
    EXPECT_EQ(m["isClawBuyed"], d.isClawBuyed);
    EXPECT_EQ(m["Sound"], d.Sound);
    EXPECT_EQ(m["Habtic"], d.Habtic);
}

// Covers data that ends early, a length the data cannot fill, a changed record type byte at 414
// and one byte too many, which makes 522. The last holds a complete record, so the inspector must
// also check that nothing follows it.
TEST_F(SaveInspectorTest, RefusesDamagedFiles) {
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"truncated", testing::Truncated(400)},
        {"array length beyond the data", testing::PatchedInt32(419, 1000000)},
        {"unknown record type", testing::Patched(414, {42})},
        {"byte after the end",
         [] {
             auto b = SaveCodec::Encode(GameData());
             b.push_back(0);
             return b;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::WriteBytes(dir / "damaged.qnd", c.bytes);
        // Asks for exactly 1 and not just for failure, so a command that could not be started,
        // with status -1, does not count as a refusal.
        EXPECT_EQ(Inspect(*python, dir / "damaged.qnd").status, 1);
    }
}

}  // namespace
}  // namespace scoop
