/*
 * Loads the shipped level scenes through one shared ContentValidator and expects it to report no
 * issues. The validator is prepared once per suite because its issue list and loaded content serve
 * many tests; each test notes the list's length at its start and looks only at what was added
 * later. One test covers the order of the list, one runs per scene, and one compares the scenes
 * with each other.
 */
#include <gtest/gtest.h>

#include "content/ContentValidator.h"
#include "engine/EngineComponents.h"
#include "engine/scene/Scene.h"

namespace scoop {
namespace {

constexpr int kLevels = 24;

class LevelScenes : public ::testing::TestWithParam<int> {
protected:
    // googletest counts the TEST_F and the TEST_P tests of this fixture as two suites, so this
    // runs once for each and must build the validator anew.
    static void SetUpTestSuite() {
        RegisterEngineComponents();
        validator = new ContentValidator(std::filesystem::path(SCOOP_SOURCE_DIR) / "content");
        prepared = validator->Prepare(prepareError);
    }
    static void TearDownTestSuite() {
        delete validator;
        validator = nullptr;
    }
    void SetUp() override {
        // A fatal failure in SetUp skips the test's body, so no test uses a validator that was not
        // prepared.
        ASSERT_TRUE(prepared) << prepareError;
        issuesBefore = validator->Issues().size();
    }
    // Only what this test added, so one bad scene fails its own test and no other.
    std::string NewIssues() const {
        std::string out;
        const auto& all = validator->Issues();
        // With 5 issues noted in SetUp and 7 now, entries 5 and 6 are this test's.
        for (size_t i = issuesBefore; i < all.size(); ++i) {
            out += all[i].scene + ": " + (all[i].node.empty() ? "" : all[i].node + ": ") + all[i].what + "\n";
        }
        return out;
    }

    static ContentValidator* validator;
    static bool prepared;
    static std::string prepareError;
    size_t issuesBefore = 0;
};
ContentValidator* LevelScenes::validator = nullptr;
bool LevelScenes::prepared = false;
std::string LevelScenes::prepareError;

TEST_F(LevelScenes, TheListHoldsEveryLevelInOrder) {
    ASSERT_EQ(validator->SceneCount(), kLevels);
    for (int i = 0; i < kLevels; ++i) {
        // Indices start at 0 and file numbers at 1: index 8 is level_09.json, index 9 is
        // level_10.json.
        const std::string expected = "scenes/level_" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1) + ".json";
        EXPECT_EQ(validator->SceneFile(i), expected);
    }
}

TEST_P(LevelScenes, LoadsCleanlyAndTheTruckStartReachesEveryPlannedSpot) {
    const int index = GetParam();
    auto scene = validator->LoadScene(index);
    ASSERT_TRUE(scene) << NewIssues();
    validator->CheckRootLayout(index, *scene);
    validator->CheckNavigation(index, *scene);
    validator->CheckFootprintsCutOut(index, *scene);
    EXPECT_EQ(NewIssues(), "");
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelScenes, ::testing::Range(0, kLevels),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // The name carries the index, so Scene0 is level_01.json.
                             return "Scene" + std::to_string(info.param);
                         });

TEST_F(LevelScenes, TownsAndTrashGrowAlongTheList) {
    std::vector<float> areas;
    for (int i = 0; i < validator->SceneCount(); ++i) {
        auto scene = validator->LoadScene(i);
        ASSERT_TRUE(scene) << NewIssues();
        // Areas are gathered in list order, since CheckGrowth gets nothing but the numbers.
        areas.push_back(ContentValidator::GroundArea(*scene));
    }
    validator->CheckGrowth(areas);
    validator->CheckClawTruckLevels();
    EXPECT_EQ(NewIssues(), "");
}

}  // namespace
}  // namespace scoop
