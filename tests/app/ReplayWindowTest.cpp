// A game the bot plays in the window, stepped by the time each frame took and with the SDK's
// own screens closed by taps, is recorded and plays back headless to the same frames, summary
// and save; the settings panel's "SAVE REPLAY" writes the recording so far.
#include "GameWindowFixture.h"
#include "app/WindowedBot.h"
#include "bot/PlayerBot.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/ReplayExport.h"
#include "levels/GameStart.h"
#include "replay/HeadlessReplay.h"
#include "replay/Recorder.h"
#include "replay/Replayer.h"
#include "state/GameComponents.h"
#include "tests/support/TempDir.h"

namespace scoop::test {
namespace {

const std::filesystem::path kContent = SCOOP_SOURCE_DIR "/content";

class ReplayWindowTest : public GameWindowTest {
protected:
    void SetUp() override {
        Paths::SetPersistentDataPath(data.Path());
        RegisterGameComponents();
        realGame = true;
        fixedFrameTime = false;
        // The recording says which seed the game runs with; the app sets it, so does this test.
        Random::InitState(1);
        recording = std::make_unique<Recorder>(
            Recorder::Options{saved.Path() / "window.scooprec", kContent, 1, 0, false, true, ""});
        std::string error;
        ASSERT_TRUE(recording->Begin(error)) << error;
        recorder = recording.get();
        GameWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(GameStart::OpenFirstScene(*engine, 0, error)) << error;
    }
    void TearDown() override {
        ReplayExport::SetHandler(nullptr);
        if (recording) recording->End();
        GameWindowTest::TearDown();
        Paths::ResetPersistentDataPath();
    }

    TempDir data{"window-record"};
    TempDir saved{"window-replays"};
    std::unique_ptr<Recorder> recording;
};

TEST_F(ReplayWindowTest, ABotGameInTheWindowReplaysHeadlessTheSame) {
    auto bot = std::make_unique<WindowedBot>(*game);
    bot->Bot().SetJitter(4);
    // The settings visit opens the SDK's privacy screen, which the window's bot closes with a tap,
    // and ends with "SAVE REPLAY".
    bot->Bot().PlanSettingsVisit(90);
    int handedOut = 0;
    ReplayExport::SetHandler([&] {
        std::string error;
        EXPECT_TRUE(recording->WriteNow(error)) << error;
        ++handedOut;
    });
    RunFrames(700);
    EXPECT_EQ(handedOut, 1) << "the settings visit saves the replay once";
    Recording partial;
    std::string error;
    ASSERT_EQ(ReplayFile::Load(saved.Path() / "window.scooprec", partial, error), ReplayFile::Refusal::None)
        << error;
    EXPECT_GT(partial.frameCount, 90);

    const Recording whole = recording->Snapshot();
    recording->End();
    EXPECT_TRUE(whole.header.sdkClockAfterFrame);
    bot.reset();
    game.reset();
    engine.reset();

    for (const Recording* rec : {static_cast<const Recording*>(&partial), &whole}) {
        TempDataDir fresh("window-replay");
        Replayer replayer(*rec);
        ASSERT_TRUE(replayer.Prepare(error)) << error;
        ASSERT_TRUE(HeadlessReplay::Run(replayer, kContent, error)) << error;
        EXPECT_TRUE(replayer.Result().same) << replayer.Result().what;
    }
}

}  // namespace
}  // namespace scoop::test
