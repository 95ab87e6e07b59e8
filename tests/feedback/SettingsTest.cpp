// The settings panel, the SDK settings button, the haptics switch as the vibrator sees it,
// and the platform vibration component.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Haptics.h"
#include "feedback/SettingsMenu.h"
#include "feedback/VellumCall.h"
#include "feedback/Vibration.h"
#include "state/LevelFixture.h"

namespace scoop {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Level;
using testing::LevelTest;

// A level with the settings panel in its layout: child 0, its child 1, then the sound group
// and the haptics group, each with the "on" indicator first.
class SettingsTest : public LevelTest {
protected:
    // Builds the layout in a fixed child order. Title is created before Groups so that Groups
    // becomes child 1 of the frame, and each "On" node comes before its "Off" node. Each call also
    // repoints menu to the new level's panel.
    Level StartWithPanel(int scene) {
        return StartLevel(scene, 20, [this](Level& l) {
            Node* panel = l.scene->CreateNode("Settings");
            Node* frame = l.scene->CreateNode("Frame", panel);
            l.scene->CreateNode("Title", frame);
            Node* groups = l.scene->CreateNode("Groups", frame);
            for (const char* group : {"Sound", "Haptics"}) {
                Node* g = l.scene->CreateNode(group, groups);
                l.scene->CreateNode(std::string(group) + "On", g);
                l.scene->CreateNode(std::string(group) + "Off", g);
            }
            menu = panel->AddComponent<SettingsMenu>();
        });
    }

    // Which indicators show, in the order sound on, sound off, haptics on, haptics off.
    std::vector<bool> Indicators() const {
        // Panel to Frame (child 0) to Groups (child 1, after Title). Reordering the nodes in
        // StartWithPanel breaks this walk.
        Node* groups = menu->GetNode()->GetChild(0)->GetChild(1);
        std::vector<bool> shown;
        for (int g = 0; g < 2; ++g) {
            for (int i = 0; i < 2; ++i) shown.push_back(groups->GetChild(g)->GetChild(i)->ActiveSelf());
        }
        return shown;
    }

    // Null until StartWithPanel runs. A second start replaces it, so later calls act on the new
    // level's panel.
    SettingsMenu* menu = nullptr;
};

TEST_F(SettingsTest, ANewSaveStartsWithSoundAndHapticsOn) {
    Level l = StartWithPanel(0);
    EXPECT_TRUE(l.game->Sound);
    EXPECT_TRUE(l.game->Habtic);
    EXPECT_TRUE(l.sounds->ActiveSelf());
    menu->UpdateMenu();
    EXPECT_THAT(Indicators(), ElementsAre(true, false, true, false));
}

TEST_F(SettingsTest, UpdateMenuShowsExactlyOneIndicatorOfEachPair) {
    Level l = StartWithPanel(0);
    struct Case {
        bool sound;
        bool habtic;
    };
    // All four combinations run on one panel, so an indicator left over from the previous case
    // would show up. For {true, false} the expected list is true, false, false, true.
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(std::to_string(c.sound) + std::to_string(c.habtic));
        l.game->Sound = c.sound;
        l.game->Habtic = c.habtic;
        menu->UpdateMenu();
        EXPECT_THAT(Indicators(), ElementsAre(c.sound, !c.sound, c.habtic, !c.habtic));
    }
}

TEST_F(SettingsTest, EachSwitchChangesOnlyItsSettingAndLeavesTheIndicators) {
    Level l = StartWithPanel(0);
    menu->UpdateMenu();
    menu->SoundOff();
    EXPECT_FALSE(l.game->Sound);
    EXPECT_TRUE(l.game->Habtic);
    EXPECT_FALSE(l.sounds->ActiveSelf());
    // The stored record is read straight after the switch, so SoundOff must write the save itself;
    // no separate save step comes between.
    EXPECT_FALSE(Stored().Sound);
    menu->HabticOff();
    EXPECT_FALSE(l.game->Habtic);
    EXPECT_FALSE(Stored().Habtic);
    // Sound is checked again because the haptics write must not bring back the older sound value.
    EXPECT_FALSE(Stored().Sound);
    // The indicators still show both settings as on, since they were last drawn by the UpdateMenu
    // call at the top. The switches change the settings and the save, and only another UpdateMenu
    // redraws.
    EXPECT_THAT(Indicators(), ElementsAre(true, false, true, false));
    menu->SoundOn();
    menu->HabticOn();
    EXPECT_TRUE(l.sounds->ActiveSelf());
    EXPECT_TRUE(Stored().Sound);
    EXPECT_TRUE(Stored().Habtic);
}

TEST_F(SettingsTest, SettingsSurviveARestart) {
    Store(RecordAt(0));
    StartWithPanel(0);
    menu->SoundOff();
    menu->HabticOff();
    // A new process: the next level's controller reads the save file afresh.
    Level next = StartWithPanel(0);
    EXPECT_FALSE(next.game->Sound);
    EXPECT_FALSE(next.game->Habtic);
    EXPECT_FALSE(next.sounds->ActiveSelf());
    // With sound off the request must be dropped before it reaches the audio recorder.
    next.game->PlayMoneySound();
    EXPECT_TRUE(audio->Plays().empty());
    // menu is now the second level's panel, whose indicators match the loaded settings once
    // UpdateMenu has run.
    menu->UpdateMenu();
    EXPECT_THAT(Indicators(), ElementsAre(false, true, false, true));
}

TEST_F(SettingsTest, HapticsOffReachesNoVibratorCallAndOnAgainVibratesTheNextPickUp) {
    Store(RecordAt(0));
    Level l = StartWithPanel(0);
    menu->HabticOff();
    // Recalculating progress is what sets off the pick-up vibration. The same call further down,
    // with haptics on, ends in vibrate(15).
    l.game->RecalculateProgress();
    VibrationManager::Cancel();
    // Even the set-up lookups are absent, so the setting is checked before the vibrator is
    // fetched.
    EXPECT_THAT(bridge->Lines(), IsEmpty());

    menu->HabticOn();
    l.game->RecalculateProgress();
    // The three lookups appear here because this is the first call that haptics let through.
    EXPECT_THAT(bridge->Lines(), ElementsAre("FindPlayerClass", "playerClass.currentActivity",
                                             "activity.getSystemService(\"vibrator\")", "vibrator.vibrate(15)"));
}

TEST_F(SettingsTest, TheVibratorIsSetUpOnceAcrossSwitchesAndScenes) {
    Store(RecordAt(0));
    Level l = StartWithPanel(0);
    l.game->RecalculateProgress();
    menu->HabticOff();
    l.game->RecalculateProgress();
    menu->HabticOn();
    l.game->RecalculateProgress();
    Level next = StartWithPanel(0);
    next.game->RecalculateProgress();
    EXPECT_EQ(bridge->Count("FindPlayerClass"), 1);
    EXPECT_EQ(bridge->Count("getSystemService"), 1);
    // Four recalculations ran and the second had haptics off, so 4 - 1 = 3 vibrations. The lookups
    // stay at one each although a second level was started in between.
    EXPECT_EQ(bridge->Count("vibrate"), 3);
}

TEST_F(SettingsTest, WithoutAGameControllerNothingReachesTheVibrator) {
    Store(RecordAt(0));
    StartWithPanel(0);
    // Swapping in an empty scene takes the controller away. The assertion after it confirms this
    // precondition, without which the test would only exercise the normal path.
    engine->AdoptScene(std::make_unique<Scene>("Map", 0));
    ASSERT_FALSE(GameController::instance);
    // Called directly, as no controller is left to ask for it. With no setting to read, the call
    // is dropped before the set-up.
    VibrationManager::Vibrate(15);
    EXPECT_THAT(bridge->Lines(), IsEmpty());
}

TEST_F(SettingsTest, VellumCallOpensTheSdkSettingsScreen) {
    Level l = StartWithPanel(0);
    auto* button = l.scene->CreateNode("SdkSettings")->AddComponent<VellumCall>();
    // Forgets the calls recorded so far, so the exact match below covers only what the button
    // sends.
    sdk->ClearCalls();
    button->CallVellum();
    EXPECT_THAT(sdk->Kinds(), ElementsAre(RecordingSdk::CallKind::OpenSettingsScreen));
}

// The scene's own vibration switch asks the platform every frame, whatever the haptics setting.
TEST_F(SettingsTest, VibrationComponentVibratesEveryFrameWhileSwitchedOn) {
    int handled = 0;
    // The handler holds a reference to the local counter, so it has to be removed before the test
    // returns, which the last line does.
    Haptics::SetHandler([&handled] { ++handled; });
    Store(RecordAt(0));
    Vibration* vibration = nullptr;
    Level l = StartLevel(0, 1, [&](Level& level) {
        vibration = level.scene->CreateNode("Vibration")->AddComponent<Vibration>();
    });
    EXPECT_EQ(Vibration::instance.Get(), vibration);
    Step();
    EXPECT_EQ(handled, 0);
    vibration->isVibration = true;
    // The setting is off on purpose: the component follows only its own isVibration flag, so three
    // steps still give three requests.
    l.game->Habtic = false;
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(handled, 3);
    // The component goes through Haptics and not VibrationManager, so the recording bridge sees
    // nothing.
    EXPECT_THAT(bridge->Lines(), IsEmpty());
    Haptics::SetHandler(nullptr);
}

}  // namespace
}  // namespace scoop
