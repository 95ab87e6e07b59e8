// The game controller: its start sequence, the single write path to the save file, money,
// the claw instalments, the truck switch, the sound players and the star icons.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "collection/BezierMover.h"
#include "state/LevelFixture.h"
#include "upgrades/SetTruckForLevel.h"

namespace scoop {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::Level;
using testing::LevelTest;

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

using GameControllerTest = LevelTest;

TEST_F(GameControllerTest, StartSequenceRunsInItsOrder) {
    GameData d = RecordAt(3);
    d.money = 77;
    d.maxReachedLvl = 3;
    d.levelsStars[3] = 1;
    d.Sound = false;
    d.Habtic = true;
    d.speedLevel2 = 6;
    Store(d);
    // Both values differ from the expected 60 and 0, so the later checks prove that the start
    // sequence wrote them. They are global; the fixture puts the saved values back in TearDown.
    Application::targetFrameRate = 30;
    Application::vSyncCount = 1;

    // Each default is the opposite of what the test expects. If the level-start report never ran,
    // soundPlayersFound would still be true and the frame rate 0, and the checks would fail
    // instead of passing by accident.
    struct AtLevelStart {
        bool soundPlayersFound = true;
        int frameRate = 0;
        float levelProgress = 0.0f;
        int speedLevel2 = 0;
    } seen;
    GameController* game = nullptr;
    // This runs while StartLevel is still executing, before l has a value, so it reaches the
    // controller through game, which the configure callback fills in first. It holds references to
    // locals of this test and must not be called after the test body ends.
    sdk->onLevelStart = [&] {
        seen.soundPlayersFound = static_cast<bool>(game->GetTrash);
        seen.frameRate = Application::targetFrameRate;
        seen.levelProgress = game->levelProgress;
        seen.speedLevel2 = game->speedLevel2;
    };
    // The recorders are attached while the scene is being built, but they stay silent until the
    // RecordingStarter node, created after them, wakes. The timeline therefore starts with the
    // effects of the start hooks and not with the nodes' first activation.
    Level l = StartLevel(3, 5, [&](Level& level) {
        game = level.game;
        level.game->GetNode()->AddComponent<SetTruckForLevel>()->_truckID = 1;
        for (Node* star : level.stars) Recorder(star);
        Recorder(level.nextLevelText);
        Recorder(level.sounds);
    });

    // Stars, then the next-level text, then the report, which sees the truck switch already
    // saved; the sound setting is applied last.
    EXPECT_THAT(timeline, ElementsAre("Star0 off", "Star1 off", "Star2 off", "Star0 on", "NextLevelText off",
                                      "LevelStart 3 (stored truck 1)", "Sounds off",
                                      "Scene 3 started"));
    EXPECT_EQ(seen.frameRate, 60);
    // The progress equals the five trash pieces passed to StartLevel, so the garbage has been
    // counted by the time the report goes out.
    EXPECT_FLOAT_EQ(seen.levelProgress, 5.0f);
    EXPECT_EQ(seen.speedLevel2, 6);
    // The sound players are looked up after the report: GetTrash is still empty here, while the
    // check below finds all five set once the start is over.
    EXPECT_FALSE(seen.soundPlayersFound);

    EXPECT_EQ(Application::targetFrameRate, 60);
    EXPECT_EQ(Application::vSyncCount, 0);
    EXPECT_TRUE(l.game->GetTrash && l.game->MoneySound && l.game->ChestSound && l.game->CompleteLevelSound &&
                l.game->UpdateSound);
    EXPECT_TRUE(l.playerAnimator->CurrentStateIs("PlayerFastRotate"));
    EXPECT_EQ(GameController::instance.Get(), l.game);
    // The final save holds the applied settings and the level's truck.
    GameData stored = Stored();
    EXPECT_FALSE(stored.Sound);
    EXPECT_TRUE(stored.Habtic);
    EXPECT_EQ(stored.CurrentTruckID, 1);
    EXPECT_EQ(stored.money, 77);
    EXPECT_EQ(stored.speedLevel2, 6);
}

// A level that plays with its own truck switches trucks early in the start, which saves the
// controller before the settings are applied; the stored settings must survive that.
TEST_F(GameControllerTest, LevelTruckSwitchAtStartKeepsTheStoredSettings) {
    // Whatever the default of a setting is, one of the two passes stores the opposite. A start
    // that saved unloaded defaults over the file would fail in that pass.
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        GameData d = RecordAt(2);
        d.Sound = on;
        d.Habtic = on;
        Store(d);
        Level l = StartLevel(2, 1, [](Level& level) {
            level.game->GetNode()->AddComponent<SetTruckForLevel>()->_truckID = 1;
        });
        EXPECT_EQ(l.game->Sound, on);
        EXPECT_EQ(l.game->Habtic, on);
        EXPECT_EQ(l.sounds->ActiveSelf(), on);
        GameData stored = Stored();
        EXPECT_EQ(stored.Sound, on);
        EXPECT_EQ(stored.Habtic, on);
        EXPECT_EQ(stored.CurrentTruckID, 1);
    }
}

// StartLevel builds the scene under the index currentScene while the record asks for
// storedLocalLevel. The controller corrects localLevel, reports and saves within the start; the
// scene itself changes in the following frame.
TEST_F(GameControllerTest, StartInAnotherSceneRequestsTheSwitchButFinishesTheSequence) {
    struct Case {
        int storedLocalLevel;
        int currentScene;
        int expectedScene;  // after one frame
        int expectedLocalLevel;
    };
    // The scene list has 24 entries, indices 0 to 23, so a stored 24 or 31 lies past its end and
    // becomes 1. From scene 2 that causes a switch; from scene 1 the corrected index is already
    // the active one.
    const Case cases[] = {
        {5, 2, 5, 5},
        {kSceneCount, 2, 1, 1},      // past the list: scene 1, not scene 0
        {kSceneCount + 7, 1, 1, 1},  // already in scene 1: no switch
        {4, 4, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.storedLocalLevel) + " in scene " + std::to_string(c.currentScene));
        // The cases share one fixture, so entries and SDK calls of the previous case must go
        // before the counts below can mean anything.
        timeline.clear();
        sdk->ClearCalls();
        GameData d = RecordAt(c.currentScene);
        d.localLevel = c.storedLocalLevel;
        Store(d);
        Level l = StartLevel(c.currentScene, 3);
        EXPECT_EQ(l.game->localLevel, c.expectedLocalLevel);
        EXPECT_EQ(sdk->Count(RecordingSdk::CallKind::LevelStart), 1);
        EXPECT_EQ(Stored().localLevel, c.expectedLocalLevel);
        // Drops the entries of the start itself, so that what remains after the step tells whether
        // another scene was started. The members of l are read above, before the step may replace
        // the scene they point into.
        timeline.clear();
        Step();
        EXPECT_EQ(ActiveSceneIndex(), c.expectedScene);
        if (c.expectedScene != c.currentScene) {
            EXPECT_THAT(timeline, ElementsAre("Scene " + std::to_string(c.expectedScene) + " started"));
        } else {
            EXPECT_TRUE(timeline.empty());
        }
    }
}

TEST_F(GameControllerTest, StarIconsShowTheStoredCount) {
    for (int count : {0, 1, 2, 3}) {
        SCOPED_TRACE(count);
        GameData d = RecordAt(2);
        d.levelsStars[2] = count;
        Store(d);
        // Star 2 is switched off before the start. With a count of 3 it must come back on, which
        // shows that the start sets the icons in both directions and does not just hide the
        // surplus ones.
        Level l = StartLevel(2, 1, [](Level& level) { level.stars[2]->SetActive(false); });
        // The icons fill from the left: a count of 2 leaves stars 0 and 1 on and star 2 off.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(l.stars[i]->ActiveSelf(), i < count) << "star " << i;
        EXPECT_FALSE(l.nextLevelText->ActiveSelf());
    }
}

// The stored stars of one scene only; a scene outside the 24 stored levels reads and writes none.
TEST_F(GameControllerTest, StarsBelongToTheCurrentSceneIndex) {
    GameData d = RecordAt(5);
    d.levelsStars[5] = 2;
    Store(d);
    Level l = StartLevel(5, 1);
    EXPECT_EQ(l.game->countofStars, 2);
    l.game->countofStars = 3;
    l.game->UpdateData();
    GameData stored = Stored();
    // Comparing the whole list also catches a count written under a neighbouring level, which a
    // check of entry 5 alone would miss.
    std::vector<int32_t> expected(GameData::LevelCount, 0);
    expected[5] = 3;
    EXPECT_EQ(stored.levelsStars, expected);

    // Index -1 would fall before the start of the list. The count must read as 0, and the 3 set by
    // hand must leave all stored entries at 0 after the save.
    Store(RecordAt(-1));
    Level outside = StartLevel(-1, 1);
    EXPECT_EQ(outside.game->countofStars, 0);
    outside.game->countofStars = 3;
    outside.game->UpdateData();
    EXPECT_EQ(Stored().levelsStars, std::vector<int32_t>(GameData::LevelCount, 0));
}

TEST_F(GameControllerTest, UpdateDataWritesOnlyTheActiveTrucksLevels) {
    struct Case {
        int truck;
        bool writesTruck0;
        bool writesTruck1;
    };
    for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{2, false, false}}) {
        SCOPED_TRACE(c.truck);
        GameData d = RecordAt(1);
        // All six stored levels differ from each other and from the controller's values below, so
        // a level saved into the wrong field or under the wrong truck shows up as a wrong number.
        d.speedLevel1 = 1, d.capacityLevel1 = 2, d.incomeLevel1 = 3;
        d.speedLevel2 = 4, d.capacityLevel2 = 5, d.incomeLevel2 = 6;
        Store(d);
        Level l = StartLevel(1, 1);
        GameController& g = *l.game;
        // The field is set directly because ChangeTruckId would save by itself, before the new
        // levels are in place. Truck 2 matches neither set of levels, so both sets in the file
        // must stay as they were.
        g.CurrentTruckID = c.truck;
        g.speedLevel1 = 10, g.capacityLevel1 = 20, g.incomeLevel1 = 30;
        g.speedLevel2 = 40, g.capacityLevel2 = 50, g.incomeLevel2 = 60;
        g.money = 999;
        g.maxReachedLvl = 7;
        g.UpdateData();
        GameData s = Stored();
        // The reader takes an unknown truck id as truck 0.
        EXPECT_EQ(s.CurrentTruckID, c.truck == 2 ? 0 : c.truck);
        EXPECT_EQ(s.money, 999);
        EXPECT_EQ(s.maxReachedLvl, 7);
        EXPECT_EQ(s.speedLevel1, c.writesTruck0 ? 10 : 1);
        EXPECT_EQ(s.capacityLevel1, c.writesTruck0 ? 20 : 2);
        EXPECT_EQ(s.incomeLevel1, c.writesTruck0 ? 30 : 3);
        EXPECT_EQ(s.speedLevel2, c.writesTruck1 ? 40 : 4);
        EXPECT_EQ(s.capacityLevel2, c.writesTruck1 ? 50 : 5);
        EXPECT_EQ(s.incomeLevel2, c.writesTruck1 ? 60 : 6);
    }
}

TEST_F(GameControllerTest, UpdateDataMirrorsEveryControllerField) {
    Store(RecordAt(0));
    Level l = StartLevel(0, 1);
    GameController& g = *l.game;
    // The scene stays at index 0 while localLevel moves to 8. The stars are then expected in entry
    // 0, so they are filed under the running scene and not under localLevel.
    g.level = 9, g.localLevel = 8, g.money = 12345;
    g.isTutorialpasses = true, g.isClawBuyed = true, g.clawRemaininPrice = 0;
    g.Habtic = false, g.Sound = false, g.countofStars = 2;
    g.UpdateData();
    GameData s = Stored();
    EXPECT_EQ(s.level, 9);
    EXPECT_EQ(s.localLevel, 8);
    EXPECT_EQ(s.money, 12345);
    EXPECT_TRUE(s.isTutorialPasses);
    EXPECT_TRUE(s.isClawBuyed);
    EXPECT_EQ(s.remainingMoney, 0);
    EXPECT_FALSE(s.Habtic);
    EXPECT_FALSE(s.Sound);
    EXPECT_EQ(s.levelsStars[0], 2);
    // Stored only; the controller never changes it.
    EXPECT_EQ(s.startPrice, GameData{}.startPrice);
}

TEST_F(GameControllerTest, MoneyChangesSaturateAtTheInt32Limits) {
    struct Case {
        int start;
        int add;    // AddMoney when >= 0 in the table's sense below
        bool minus; // MinusMoney(add) instead
        int expected;
    };
    // The sums are meant to leave the int32 range: 10 minus -2147483648 is 2147483658, which is 11
    // above the maximum and must stop at 2147483647. Starting from 0 the overshoot is just 1.
    // Negative amounts are accepted and work in the opposite direction.
    const Case cases[] = {
        {50, 25, false, 75},
        {50, 25, true, 25},
        {kIntMax - 1, 5, false, kIntMax},
        {kIntMax, kIntMax, false, kIntMax},
        {kIntMin + 1, 5, true, kIntMin},
        {10, kIntMin, true, kIntMax},  // minus the lowest int32 adds more than fits
        {-10, kIntMin, false, kIntMin},
        {0, kIntMin, true, kIntMax},
    };
    Store(RecordAt(0));
    Level l = StartLevel(0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + (c.minus ? " - " : " + ") + std::to_string(c.add));
        // One level serves all cases, so the balance is reset by hand. This assignment does not
        // save; the stored balance checked below must come from the money call itself.
        l.game->money = c.start;
        if (c.minus) {
            l.game->MinusMoney(c.add);
        } else {
            l.game->AddMoney(c.add);
        }
        EXPECT_EQ(l.game->money, c.expected);
        EXPECT_EQ(Stored().money, c.expected);
    }
}

TEST_F(GameControllerTest, PayForClawTakesOneInstalment) {
    struct Case {
        const char* name;
        int money;
        int remaining;
        bool bought;
        int price;
        int expectedMoney;
        int expectedRemaining;
        bool expectedBought;
        bool saves;
    };
    // An instalment is taken whole from money and from the rest: 40 and 500 with a price of 2 give
    // 38 and 498. It is capped by the rest, so with 1 left a price of 2 costs 1 and leaves 39.
    // Refused payments change no field and write no file.
    const Case cases[] = {
        {"pays the rest", 150, 100, false, 100, 50, 0, true, true},
        {"money equal to the price is enough", 100, 100, false, 100, 0, 0, true, true},
        {"one short changes nothing", 99, 100, false, 100, 99, 100, false, false},
        {"already bought changes nothing", 500, 0, true, 2, 500, 0, true, false},
        {"an instalment", 40, 500, false, 2, 38, 498, false, true},
        // Mended: the rest went to -1 and no later instalment could buy the claw.
        {"paying past the rest pays only the rest", 40, 1, false, 2, 39, 0, true, true},
        {"a price of nothing pays nothing", 40, 500, false, 0, 40, 500, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(RecordAt(0));
        Level l = StartLevel(0, 1);
        GameController& g = *l.game;
        g.money = c.money;
        g.clawRemaininPrice = c.remaining;
        g.isClawBuyed = c.bought;
        // A save file exists at this point from the setup. Removing it turns its presence after
        // the call into proof that PayForClaw saved; otherwise the check would pass for the
        // refused payments' opposite, too.
        std::filesystem::remove(SavePath());
        g.PayForClaw(c.price);
        EXPECT_EQ(g.money, c.expectedMoney);
        EXPECT_EQ(g.clawRemaininPrice, c.expectedRemaining);
        EXPECT_EQ(g.isClawBuyed, c.expectedBought);
        ASSERT_EQ(std::filesystem::exists(SavePath()), c.saves);
        if (c.saves) {
            GameData s = Stored();
            EXPECT_EQ(s.money, c.expectedMoney);
            EXPECT_EQ(s.remainingMoney, c.expectedRemaining);
            EXPECT_EQ(s.isClawBuyed, c.expectedBought);
        }
    }
}

TEST_F(GameControllerTest, BuyingClawMarksTheClawBoughtOnlyWhenNothingRemains) {
    Store(RecordAt(0));
    Level l = StartLevel(0, 1);
    // The rest is set by hand, so the change of the flag comes from BuyingClaw alone: with 3 left
    // it stays false, with 0 left it turns true and is saved.
    l.game->clawRemaininPrice = 3;
    l.game->BuyingClaw();
    EXPECT_FALSE(l.game->isClawBuyed);
    l.game->clawRemaininPrice = 0;
    l.game->BuyingClaw();
    EXPECT_TRUE(l.game->isClawBuyed);
    EXPECT_TRUE(Stored().isClawBuyed);
}

TEST_F(GameControllerTest, ChangeTruckIdSavesTheNewTruckAndSpinsTheTruckEvenForTheSameId) {
    Store(RecordAt(0));
    Level l = StartLevel(0, 1);
    // The start already leaves the truck in PlayerFastRotate. Without going back to Idle before
    // each change, the state check would pass even if ChangeTruckId played nothing.
    l.playerAnimator->Play("Idle");
    l.game->ChangeTruckId(1);
    EXPECT_EQ(Stored().CurrentTruckID, 1);
    EXPECT_TRUE(l.playerAnimator->CurrentStateIs("PlayerFastRotate"));
    l.playerAnimator->Play("Idle");
    l.game->ChangeTruckId(1);
    EXPECT_TRUE(l.playerAnimator->CurrentStateIs("PlayerFastRotate"));
}

// The upgrade system reloads the levels from the save file, so the controller must have saved
// the new truck first; the outgoing truck's levels stay filed under it.
TEST_F(GameControllerTest, ChangeTruckIdSavesBeforeTheUpgradeSystemReloads) {
    GameData d = RecordAt(0);
    d.speedLevel1 = 5, d.capacityLevel1 = 1, d.incomeLevel1 = 2;
    d.speedLevel2 = 9, d.capacityLevel2 = 4, d.incomeLevel2 = 0;
    Store(d);
    UpdateSystem* upd = nullptr;
    Level l = StartLevel(0, 1, [&](Level& level) { upd = AddUpgradeSystem(level); });
    // The helper plants an impossible truck id and calls SetTruck to see whether the file replaces
    // it. It also leaves the upgrade system loaded from the file, with truck 0 active, hence the
    // speed level of 5 on the next check.
    ASSERT_TRUE(UpgradeSystemReadsTheSaveFile(*upd));
    ASSERT_EQ(upd->speedLevel, 5);

    l.game->ChangeTruckId(1);
    EXPECT_EQ(upd->gameData.CurrentTruckID, 1);
    EXPECT_EQ(upd->speedLevel, 9);
    EXPECT_EQ(upd->capacityLevel, 4);
    // The nodes are named by truck and model, both from 0, so this is the third wheel model of
    // truck 1. A model of truck 0 must be off at the same time, or both trucks' wheels would show.
    EXPECT_TRUE(l.scene->FindPath("Player/Wheels1/Wheel1-2")->ActiveSelf());
    EXPECT_FALSE(l.scene->FindPath("Player/Wheels0/Wheel0-1")->ActiveSelf());
    GameData stored = Stored();
    EXPECT_EQ(stored.CurrentTruckID, 1);
    EXPECT_EQ(stored.speedLevel1, 5);
    EXPECT_EQ(stored.speedLevel2, 9);
    EXPECT_EQ(l.game->speedLevel1, 5);
}

// The level's own truck is switched to only after the upgrade system has fitted the stored
// truck; otherwise the hand-over would file an unloaded upgrade system's zeros under truck 0.
TEST_F(GameControllerTest, StartFitsTheStoredTruckBeforeTheLevelsOwnTruck) {
    GameData d = RecordAt(0);
    d.speedLevel1 = 5, d.capacityLevel1 = 6, d.incomeLevel1 = 7;
    d.speedLevel2 = 9;
    Store(d);
    UpdateSystem* probe = nullptr;
    // This first level exists just for the probe, which calls SetTruck and so disturbs the state
    // under test. The real check below uses a fresh level.
    StartLevel(0, 1, [&](Level& level) { probe = AddUpgradeSystem(level); });
    ASSERT_TRUE(UpgradeSystemReadsTheSaveFile(*probe));

    // The first level's start may have saved, so the record is written again to give the second
    // start the same input.
    Store(d);
    UpdateSystem* upd = nullptr;
    Level l = StartLevel(0, 1, [&](Level& level) {
        upd = AddUpgradeSystem(level);
        level.game->GetNode()->AddComponent<SetTruckForLevel>()->_truckID = 1;
    });
    EXPECT_EQ(l.game->speedLevel1, 5);
    EXPECT_EQ(l.game->capacityLevel1, 6);
    EXPECT_EQ(l.game->incomeLevel1, 7);
    // The upgrade system ends on truck 1's level 9, while the controller still holds 5, 6 and 7
    // for truck 0. Both together show that the two trucks were fitted one after the other.
    EXPECT_EQ(upd->speedLevel, 9);
    GameData stored = Stored();
    EXPECT_EQ(stored.speedLevel1, 5);
    EXPECT_EQ(stored.capacityLevel1, 6);
    EXPECT_EQ(stored.CurrentTruckID, 1);
}

TEST_F(GameControllerTest, TakeSoundPitchRampsInSinglePrecision) {
    Store(RecordAt(0));
    Level l = StartLevel(0, 1);
    AudioSource* source = l.Source("GetTrash");
    ASSERT_FLOAT_EQ(source->pitch, 1.0f);
    float expected = 1.0f;
    for (int i = 1; i <= 20; ++i) {
        l.game->PlayTakeSound(true);
        // The expected pitch is built by the same repeated float addition as the real one, because
        // the comparison below is exact. Computing 1.0f + 20 * 0.05f could round differently.
        expected += 0.05f;
    }
    // Twenty steps of 0.05f stay just below 2.0 in single precision.
    EXPECT_LT(source->pitch, 2.0f);
    EXPECT_EQ(source->pitch, expected);
    // The limit is tested before the step, so a pitch just under 2.0 still rises once, to about
    // 2.05. The next call finds it above 2.0 and leaves it there.
    l.game->PlayTakeSound(true);
    EXPECT_GT(source->pitch, 2.0f);
    const float top = source->pitch;
    EXPECT_NEAR(top, 2.05f, 1e-5);
    l.game->PlayTakeSound(true);
    EXPECT_EQ(source->pitch, top);
    l.game->PlayTakeSound(false);
    EXPECT_EQ(source->pitch, top - 0.15f);
    EXPECT_NEAR(source->pitch, 1.90f, 1e-5);

    // Each call played the clip first, at the game's volume, at the pitch before the step.
    const auto plays = audio->PlaysOf("GetTrash");
    // Twenty calls in the loop and three after it make 23. The last one, index 22, played at the
    // top pitch and lowered it to about 1.90 afterwards.
    ASSERT_EQ(plays.size(), 23u);
    EXPECT_FLOAT_EQ(plays[0].pitch, 1.0f);
    EXPECT_EQ(plays[22].pitch, top);
    for (const auto& p : plays) EXPECT_FLOAT_EQ(p.volumeScale, 0.2f);
}

TEST_F(GameControllerTest, TakeSoundRampsDownOnlyWhileAboveOne) {
    Store(RecordAt(0));
    Level l = StartLevel(0, 1);
    AudioSource* source = l.Source("GetTrash");
    l.game->PlayTakeSound(false);
    EXPECT_EQ(source->pitch, 1.0f);
    // The check against 1 also comes before the step: 1.1 drops by 0.15 to about 0.95, below the
    // starting pitch, and the next call then leaves it there.
    source->pitch = 1.1f;
    l.game->PlayTakeSound(false);
    EXPECT_EQ(source->pitch, 1.1f - 0.15f);
    l.game->PlayTakeSound(false);
    EXPECT_EQ(source->pitch, 1.1f - 0.15f);
}

TEST_F(GameControllerTest, EachSoundPlayerPlaysItsOwnClipAtOneFifth) {
    Store(RecordAt(0));
    Level l = StartLevel(0, 1);
    l.game->PlayUpdateSound();
    l.game->PlayMoneySound();
    l.game->PlayChestSound();
    l.game->PlayCompleSound();
    std::vector<std::string> clips;
    for (const auto& p : audio->Plays()) {
        clips.push_back(p.clipName);
        EXPECT_FLOAT_EQ(p.volumeScale, 0.2f);
    }
    EXPECT_THAT(clips, ElementsAre("UpdateSound", "MoneySound", "ChestSound", "CompleteLevelSound"));
}

TEST_F(GameControllerTest, MissingSoundPlayersAreSkipped) {
    Store(RecordAt(0));
    Level l = StartLevel(0, 1, [](Level& level) {
        // The names change before the controller starts and looks for them. The nodes and their
        // parent still exist, so the test covers a failed lookup and not an absent scene branch.
        for (const char* name : kSoundNames) level.scene->Find(name)->name += "-renamed";
    });
    EXPECT_FALSE(l.game->GetTrash);
    l.game->PlayTakeSound(true);
    l.game->PlayMoneySound();
    l.game->SetSound(false);
    EXPECT_TRUE(audio->Plays().empty());
    // The parent keeps its name and stays on although the sound was switched off, so SetSound
    // reaches it through the players it found. The setting is saved regardless.
    EXPECT_TRUE(l.sounds->ActiveSelf());
    EXPECT_FALSE(Stored().Sound);
}

TEST_F(GameControllerTest, SetSoundSwitchesTheSoundPlayersParent) {
    Store(RecordAt(0));
    Level l = StartLevel(0, 1);
    l.game->SetSound(false);
    EXPECT_FALSE(l.sounds->ActiveSelf());
    l.game->PlayMoneySound();
    EXPECT_TRUE(audio->Plays().empty());
    EXPECT_FALSE(Stored().Sound);
    l.game->SetSound(true);
    EXPECT_TRUE(l.sounds->ActiveSelf());
    l.game->PlayMoneySound();
    // Exactly one play: the sound requested while the parent was off is dropped, not kept for when
    // it comes back on.
    EXPECT_EQ(audio->Plays().size(), 1u);
    EXPECT_TRUE(Stored().Sound);
}

TEST_F(GameControllerTest, MoneyAnimationFliesAMoneyItemFromTheTruckToTheTarget) {
    Store(RecordAt(0));
    Level l = StartLevel(0, 1);
    l.player->SetPosition({3.0f, 0.0f, 4.0f});
    l.moneyTarget->SetPosition({-5.0f, 2.0f, 8.0f});
    l.game->MoneyAnimation();
    Node* item = nullptr;
    // The template lives outside the scene, so a root node with its name can only be the copy that
    // MoneyAnimation made.
    for (const auto& root : l.scene->Roots()) {
        if (root->name == l.moneyTemplate->name) item = root.get();
    }
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->ActiveInHierarchy());
    EXPECT_EQ(item->Position(), Vec3(3.0f, 0.0f, 4.0f));
    EXPECT_EQ(item->Rotation(), math::Identity);
    BezierMover* mover = item->GetComponent<BezierMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->_stage, 4);
    EXPECT_EQ(mover->_target.Get(), l.moneyTarget);
    EXPECT_EQ(mover->_parent.Get(), l.moneyTarget);
    // The flight takes about two thirds of a second and ends with the item gone.
    Ref<Node> flying = item;
    // Ninety frames at 60 per second are 1.5 seconds, more than twice the flight of about 40
    // frames, so the loop ends even if the item never disappears. The Ref turns empty when its
    // node is destroyed, whereas the raw item pointer must not be used after the first step.
    for (int frame = 0; frame < 90 && flying; ++frame) Step();
    EXPECT_FALSE(flying);
    EXPECT_TRUE(l.moneyTarget->ActiveSelf());
}

}  // namespace
}  // namespace scoop
