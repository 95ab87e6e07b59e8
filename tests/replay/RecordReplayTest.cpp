// A game recorded by the bot plays back to the same frames, summary and save; a game that goes
// another way is caught at the first frame where it does; other content is refused; a hash
// given for the whole content stands for it.

#include <gtest/gtest.h>

#include <filesystem>

#include "bot/HeadlessGame.h"
#include "engine/core/Paths.h"
#include "replay/ContentHash.h"
#include "replay/HeadlessReplay.h"
#include "replay/Recorder.h"
#include "replay/Replayer.h"
#include "state/GameController.h"
#include "support/TempDir.h"

namespace scoop {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(SCOOP_SOURCE_DIR) / "content";

class RecordReplay : public ::testing::Test {
protected:
    // The bot plays from a fresh save, looking at the settings on the way (an SDK screen).
    static void SetUpTestSuite() {
        test::TempDataDir data("record");
        Recorder recorder(Recorder::Options{{}, kContent, 7, std::nullopt, false, false, ""});
        std::string error;
        ASSERT_TRUE(recorder.Begin(error)) << error;
        HeadlessGame::Options o;
        o.contentDir = kContent;
        o.bot = true;
        o.jitter = 3;
        o.botSettingsAt = 2.0;
        o.seed = 7;
        o.recorder = &recorder;
        HeadlessGame game(o);
        ASSERT_TRUE(game.Start(error)) << error;
        game.Run(kFrames);
        recorded = new Recording(recorder.Snapshot());
        recorder.End();
    }
    static void TearDownTestSuite() { delete recorded; }

    static Replayer::Verdict Replay(const std::function<void(int64_t)>& beforeFrame = {}) {
        test::TempDataDir data("replay");
        Replayer replayer(*recorded);
        std::string error;
        EXPECT_TRUE(replayer.Check(kContent, error)) << error;
        EXPECT_TRUE(replayer.Prepare(error)) << error;
        EXPECT_TRUE(HeadlessReplay::Run(replayer, kContent, error, beforeFrame)) << error;
        return replayer.Result();
    }

    static constexpr int64_t kFrames = 900;
    static inline Recording* recorded = nullptr;
};

TEST_F(RecordReplay, EndsWithTheRecordedFramesSummaryAndSave) {
    ASSERT_TRUE(recorded->ending && recorded->ending->save);
    const Replayer::Verdict v = Replay();
    EXPECT_TRUE(v.same) << v.what;
    EXPECT_EQ(v.summary, recorded->ending->summary);
    EXPECT_NE(v.summary.find("\"frames\":900"), std::string::npos) << v.summary;
}

TEST_F(RecordReplay, AGameThatGoesAnotherWayIsCaughtWhereItDoes) {
    const Replayer::Verdict v = Replay([](int64_t frame) {
        if (frame == 300 && GameController::instance) GameController::instance->money += 1;
    });
    EXPECT_FALSE(v.same);
    ASSERT_TRUE(v.firstDifferentFrame);
    EXPECT_EQ(*v.firstDifferentFrame, 300);
    EXPECT_NE(v.what.find("at frame 300 of 900"), std::string::npos) << v.what;
}

TEST_F(RecordReplay, OtherContentIsRefused) {
    test::TempDir content("content");
    content.Write("scenes.json", "{\"scenes\": []}");
    Replayer replayer(*recorded);
    std::string error;
    EXPECT_FALSE(replayer.Check(content.Path(), error));
    EXPECT_NE(error.find("recorded with other content"), std::string::npos) << error;
}

TEST_F(RecordReplay, StartsOnlyInAnEmptyDataFolder) {
    test::TempDataDir data("used");
    data.Write("data.qnd", "a save of another game");
    Replayer replayer(*recorded);
    std::string error;
    EXPECT_FALSE(replayer.Prepare(error));
    EXPECT_NE(error.find("is not empty"), std::string::npos) << error;
    EXPECT_EQ(test::TempDir::Read(data.Path() / "data.qnd"), "a save of another game");
}

// The browser's recorder is given the whole content's hash (its folder holds only the packs that
// have arrived): the native game, with the whole content, plays the recording back.
TEST(RecorderGivenHash, AGivenContentHashNamesTheWholeContent) {
    std::string error;
    uint64_t whole = 0;
    ASSERT_TRUE(ContentHash::Of(kContent, whole, error)) << error;
    test::TempDataDir data("given");
    test::TempDir partial("partial");
    partial.Write("scenes.json", "{\"scenes\": []}");
    Recorder::Options o{{}, partial.Path(), 7, std::nullopt, false, true, ""};
    o.hashContentLate = true;
    o.contentHash = whole;
    Recorder recorder(o);
    ASSERT_TRUE(recorder.Begin(error)) << error;
    const Recording recording = recorder.Snapshot();
    recorder.End();
    EXPECT_EQ(recording.header.contentHash, whole);
    EXPECT_TRUE(Replayer(recording).Check(kContent, error)) << error;
}

}  // namespace
}  // namespace scoop
