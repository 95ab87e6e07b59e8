/*
 * Checks what the player sees of money, levels and prices, and which buttons and panels are shown.
 * Most tests build a scene with StartLevel, change the live values directly, call one method of
 * the hud and read the widgets; they need that call because the widgets are redrawn on request.
 * The choice between a paid and a free button depends on money, the highest level reached and the
 * SDK's answer about a rewarded video. The last test goes through the trigger of the upgrade area
 * instead, which opens and closes the panel.
 */
#include "upgrades/UpgradeLevel.h"

namespace scoop::upgradetest {
namespace {

TEST_F(UpgradeLevelTest, HudLabelsShowMoneyAndTheLevelFromOne) {
    GameData record = Record(1234);
    StartLevel(record);
    EXPECT_EQ(moneyLabel->text, "1234");
    EXPECT_EQ(levelLabel->text, "1");

    // The stored level counts from zero and the label from one, so 6 reads "7". Money of 0 must
    // still be written as a digit.
    gc->level = 6;
    gc->money = 0;
    hud->UpdateUI();
    EXPECT_EQ(moneyLabel->text, "0");
    EXPECT_EQ(levelLabel->text, "7");

    gc->currentProgress = 0.35f;
    hud->UpdateProggres();
    EXPECT_FLOAT_EQ(progressBar->fillAmount, 0.35f);
}

TEST_F(UpgradeLevelTest, PanelShowsPricesBarFillsAndLevelNumbers) {
    StartLevel(Record(0));
    struct Case {
        int level;
        float fill;
    };
    // A bar shows the progress towards the next model, (level % 4) / 4: level 5 gives 1 / 4 =
    // 0.25, and levels 4 and 8 start again at 0. Quarters are exact in binary floating point, so
    // the fills can be compared with EXPECT_EQ.
    const Case cases[] = {{0, 0.0f}, {1, 0.25f}, {2, 0.5f}, {3, 0.75f}, {4, 0.0f}, {5, 0.25f}, {8, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        upd->speedLevel = c.level;
        upd->capacityLevel = c.level;
        upd->incomeLevel = c.level;
        hud->UpdateUpgradePanel();
        EXPECT_EQ(speed.bar->fillAmount, c.fill);
        EXPECT_EQ(capacity.bar->fillAmount, c.fill);
        EXPECT_EQ(income.bar->fillAmount, c.fill);
        EXPECT_EQ(speed.cost->text, std::to_string(UpdateSystem::SpeedPrice(c.level)));
        EXPECT_EQ(capacity.cost->text, std::to_string(UpdateSystem::CapacityPrice(c.level)));
        EXPECT_EQ(income.cost->text, std::to_string(UpdateSystem::IncomePrice(c.level)));
    }
}

TEST_F(UpgradeLevelTest, LevelNumbersAreThoseOfTheActiveTruck) {
    GameData record = Record(0);
    record.speedLevel2 = 7;
    record.capacityLevel2 = 2;
    record.incomeLevel2 = 9;
    StartLevel(record);
    // A truck that was never upgraded shows 0.
    EXPECT_EQ(speed.levelText->text, "0");
    EXPECT_EQ(capacity.levelText->text, "0");
    EXPECT_EQ(income.levelText->text, "0");

    // The panel must follow the change of truck without a separate redraw call. Truck 1's speed
    // level 7 is priced at 15 x 49 + 10 = 745.
    gc->ChangeTruckId(1);
    EXPECT_EQ(speed.levelText->text, "7");
    EXPECT_EQ(capacity.levelText->text, "2");
    EXPECT_EQ(income.levelText->text, "9");
    EXPECT_EQ(speed.cost->text, std::to_string(UpdateSystem::SpeedPrice(7)));
}

TEST_F(UpgradeLevelTest, StartHidesEveryFreeButton) {
    // With no money at all, the free buttons still start hidden and the paid ones shown.
    StartLevel(Record(0, 0));
    for (KindWidgets* k : {&speed, &capacity, &income}) {
        EXPECT_FALSE(k->free->ActiveSelf()) << k->group->name;
        EXPECT_TRUE(k->paid->ActiveSelf()) << k->group->name;
    }
}

// The free button replaces the paid one exactly when money is short and a video is ready,
// and never on the first level.
TEST_F(UpgradeLevelTest, FreeCheckWithAndWithoutAReadyVideo) {
    struct Case {
        const char* name;
        int maxReached, money;
        bool videoReady;
        bool paidShown, freeShown;
        int callMe, called, readinessAsked;
    };
    // The two logs mark how far the check gets: "Call me" once money is short past the first
    // level, "Called" once a video is ready too. With enough money, or on the first level, the SDK
    // is not even asked.
    const Case cases[] = {
        {"short, video ready", 1, 69, true, false, true, 1, 1, 1},
        {"price exactly met", 1, 70, true, true, false, 0, 0, 0},
        {"short, no video", 1, 69, false, true, false, 1, 0, 1},
        {"first level", 0, 69, true, true, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData record = Record(c.money, c.maxReached);
        record.speedLevel1 = 2;  // price 70
        StartLevel(record);
        sdk->SetRewardedVideoReady(c.videoReady);
        // Drops the calls recorded during the start, so the readiness count below belongs to this
        // one check.
        sdk->ClearCalls();
        LogCapture log;

        hud->CheckFreeSpeed();

        EXPECT_EQ(speed.paid->ActiveSelf(), c.paidShown);
        EXPECT_EQ(speed.free->ActiveSelf(), c.freeShown);
        EXPECT_EQ(log.Count("Call me"), c.callMe);
        EXPECT_EQ(log.Count("Called"), c.called);
        EXPECT_EQ(sdk->Count(RecordingSdk::CallKind::IsRewardedVideoReady), c.readinessAsked);
    }
}

TEST_F(UpgradeLevelTest, CapacityAndIncomeFreeChecksWriteNoLog) {
    GameData record = Record(0);
    StartLevel(record);
    sdk->SetRewardedVideoReady(true);
    LogCapture log;
    hud->CheckFreeCapacity();
    hud->CheckFreeIncome();
    EXPECT_TRUE(capacity.free->ActiveSelf());
    EXPECT_FALSE(capacity.paid->ActiveSelf());
    EXPECT_TRUE(income.free->ActiveSelf());
    EXPECT_FALSE(income.paid->ActiveSelf());
    EXPECT_EQ(log.Count("Call me"), 0);

    // Money arriving shows the paid buttons again at the next check.
    gc->money = 20;
    // Redrawing the panel also decides again between the paid and free buttons. 20 is above the
    // capacity price of 15 and exactly meets the income price of 20.
    hud->UpdateUpgradePanel();
    EXPECT_TRUE(capacity.paid->ActiveSelf());
    EXPECT_FALSE(capacity.free->ActiveSelf());
    EXPECT_TRUE(income.paid->ActiveSelf());
}

TEST_F(UpgradeLevelTest, StripePlaysOnTheBarOfTheCode) {
    StartLevel(Record(0));
    struct Case {
        int code;
        bool speed, capacity, income;
    };
    // The codes do not follow the order speed, capacity, income: 1 is capacity, 2 is income and 3
    // is speed. A code outside 1 to 3 starts no stripe.
    const Case cases[] = {{1, false, true, false}, {2, false, false, true}, {3, true, false, false},
                          {0, false, false, false}, {4, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // A stripe from the previous case would still count as playing, so each bar is stopped
        // first.
        for (KindWidgets* k : {&speed, &capacity, &income}) k->barPlayer->Stop();
        hud->UpdateProgressBar(c.code);
        EXPECT_EQ(speed.barPlayer->IsPlaying("UpdateStripe"), c.speed);
        EXPECT_EQ(capacity.barPlayer->IsPlaying("UpdateStripe"), c.capacity);
        EXPECT_EQ(income.barPlayer->IsPlaying("UpdateStripe"), c.income);
    }
}

TEST_F(UpgradeLevelTest, FullIndicatorAndMoneyIcon) {
    StartLevel(Record(0));
    hud->ActivateFullTextCanva(true);
    // The indicator is driven by an animator flag that has to be cleared again, while the money
    // icon below is simply sent to a state.
    EXPECT_TRUE(fullIndicator->GetBool("Full"));
    hud->ActivateFullTextCanva(false);
    EXPECT_FALSE(fullIndicator->GetBool("Full"));
    hud->UseMoneyAnim();
    EXPECT_TRUE(moneyIcon->CurrentStateIs("Resize"));
}

TEST_F(UpgradeLevelTest, UpgradeAreaOpensThePanelForTheTruckOnly) {
    // 0 is the first level, where the area opens the panel without an advert; 1 is the lowest
    // value that brings one.
    for (int maxReached : {0, 1}) {
        SCOPED_TRACE(maxReached);
        StartLevel(Record(0, maxReached));
        EXPECT_FALSE(panel->ActiveSelf());
        sdk->ClearCalls();

        spot->OnTriggerEnter(*strayCollider);
        EXPECT_FALSE(panel->ActiveSelf());
        EXPECT_FALSE(camera->move);
        EXPECT_EQ(sdk->Count(RecordingSdk::CallKind::ShowInterstitial), 0);

        spot->OnTriggerEnter(*truckCollider);
        EXPECT_TRUE(panel->ActiveSelf());
        EXPECT_TRUE(camera->move);
        // No adverts on the first level.
        ASSERT_EQ(sdk->Count(RecordingSdk::CallKind::ShowInterstitial), maxReached >= 1 ? 1 : 0);
        // The assertion above has found one interstitial, so the list of calls is not empty when
        // back() is read.
        if (maxReached >= 1) {
            const RecordingSdk::Call& call = sdk->Calls().back();
            EXPECT_EQ(call.delaySeconds, -1.0);
            EXPECT_FALSE(call.forced);
            EXPECT_FALSE(call.hasAction);
        }

        // Another collider leaving changes nothing; the truck leaving closes it.
        spot->OnTriggerExit(*strayCollider);
        EXPECT_TRUE(panel->ActiveSelf());
        spot->OnTriggerExit(*truckCollider);
        EXPECT_FALSE(panel->ActiveSelf());
        EXPECT_FALSE(camera->move);
    }
}

}  // namespace
}  // namespace scoop::upgradetest
