// The sounds that answer the player, and the switch that silences them all.

#include "EffectsFixture.h"
#include "engine/animation/Animator.h"

namespace scoop::test {
namespace {

float EnginePitchNow(const RecordingAudioBackend& audio) {
    const auto hums = audio.PlayingLoopsOf("EngineHum");
    return hums.empty() ? 0.0f : hums[0].pitch;
}

TEST_F(EffectsTest, TheSoundSwitchSilencesTheLoopsAndEveryPlayer) {
    Open(1);
    EXPECT_EQ(audio->PlayingLoopsOf("Music").size(), 1u);
    EXPECT_EQ(audio->PlayingLoopsOf("EngineHum").size(), 1u);

    Gc().SetSound(false);
    Run(1);
    EXPECT_TRUE(audio->PlayingLoopsOf("Music").empty());
    EXPECT_TRUE(audio->PlayingLoopsOf("EngineHum").empty());
    audio->Clear();
    Tap("HUD/TopBar/GoalButton");
    EXPECT_TRUE(audio->Plays().empty()) << "a tap with the sound off";

    Gc().SetSound(true);
    Run(1);
    EXPECT_EQ(audio->PlayingLoopsOf("Music").size(), 1u) << "the music comes back with the sound";
    EXPECT_EQ(audio->PlayingLoopsOf("EngineHum").size(), 1u);
}

TEST_F(EffectsTest, TheEngineHumsHigherAndLouderAsTheTruckGoesFaster) {
    Open(1);
    Run(30);
    const float idle = EnginePitchNow(*audio);
    const float idleLevel = audio->PlayingLoopsOf("EngineHum")[0].volumeScale;
    Node* truck = Gc().Player.Get();
    for (int i = 0; i < 60; ++i) {
        truck->SetPosition(truck->Position() + Vec3(0.0f, 0.0f, 0.22f));  // 13 m/s
        Run(1);
    }
    EXPECT_GT(EnginePitchNow(*audio), idle + 0.4f);
    EXPECT_GT(audio->PlayingLoopsOf("EngineHum")[0].volumeScale, idleLevel * 1.8f);
    Run(90);
    EXPECT_NEAR(EnginePitchNow(*audio), idle, 0.05f) << "standing again, it idles";
}

// Frames come at 60 a second and the truck moves in steps of 50 a second: a hum measured per
// frame wavered several steps of pitch every sixth frame, and each change is a call into the
// audio device.
TEST_F(EffectsTest, ATruckDrivenAtASteadySpeedHumsSteadily) {
    Open(1);
    Run(30);
    finger->Drive(At("HUD/DragPad")->GetComponent<UiRect>()->ScreenCenter(), Vec2(0.0f, 1.0f));
    Run(180);
    const float cruising = EnginePitchNow(*audio);
    int changes = 0;
    float last = cruising;
    for (int i = 0; i < 60; ++i) {
        Run(1);
        const float now = EnginePitchNow(*audio);
        if (now != last) ++changes;
        last = now;
    }
    EXPECT_GT(cruising, 1.0f) << "the truck should be under way";
    EXPECT_LE(changes, 2) << "the hum's pitch changed " << changes << " times in a second of steady driving";
}

TEST_F(EffectsTest, TapsPanelsStarsAndTheCrusherAreHeard) {
    Open(1);
    audio->Clear();
    Tap("HUD/TopBar/GoalButton");
    EXPECT_EQ(audio->CountOf("ButtonTap"), 1);
    EXPECT_EQ(audio->CountOf("PanelOpen"), 1);
    Tap("HUD/TopBar/GoalButton");
    EXPECT_EQ(audio->CountOf("ButtonTap"), 2);
    EXPECT_EQ(audio->CountOf("PanelClose"), 1);

    // The first and third star chime; the second, which wins the level, has the fanfare.
    for (int stars = 1; stars <= 3; ++stars) {
        Gc().countofStars = stars;
        Run(1);
    }
    EXPECT_EQ(audio->CountOf("StarChime"), 2);
    EXPECT_EQ(audio->CountOf("LevelFanfare"), 1);

    // The crusher's work animation crunches as its jaws close.
    At("Recycler/Machine/Crusher")->GetComponent<Animator>()->Play("Work");
    Run(12);
    EXPECT_EQ(audio->CountOf("UnloadCrunch"), 1);
}

}  // namespace
}  // namespace scoop::test
