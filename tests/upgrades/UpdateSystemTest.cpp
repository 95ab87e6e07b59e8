/*
 * Pins down what truck upgrades cost, which part models they show and where levels stop. The first
 * tests call the static price and index functions directly; the others share a fixture. A fixture
 * test fills a save record, starts a level from it, calls purchase or free-upgrade methods on upd,
 * and then checks results such as the live levels, the money, the save, the price panel, the bar
 * animations and the truck's active models. Two things happen only when a test asks for them:
 * DeliverPending reports the rewarded video, and LetStripesEnd finishes the bar animation.
 */
#include <climits>
#include <cstdint>

#include "state/RecordLimits.h"
#include "state/SaveSystem.h"
#include "upgrades/UpgradeLevel.h"

namespace scoop::upgradetest {
namespace {

// Prices grow with the square of the level: 15 x level^2 + 10 for speed, 20 x level^2 + 15 for
// capacity and 25 x level^2 + 20 for income. Level 3 therefore gives 145, 195 and 245. The Wide
// variants must agree with the plain ones while the numbers are small.
TEST(UpgradePrices, FormulasGiveTheFirstPrices) {
    struct Case {
        int level, speed, capacity, income;
    };
    const Case cases[] = {{0, 10, 15, 20},   {1, 25, 35, 45},    {2, 70, 95, 120},
                          {3, 145, 195, 245}, {4, 250, 335, 420}, {5, 385, 515, 645}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(UpdateSystem::SpeedPrice(c.level), c.speed);
        EXPECT_EQ(UpdateSystem::CapacityPrice(c.level), c.capacity);
        EXPECT_EQ(UpdateSystem::IncomePrice(c.level), c.income);
        EXPECT_EQ(UpdateSystem::SpeedPriceWide(c.level), c.speed);
        EXPECT_EQ(UpdateSystem::CapacityPriceWide(c.level), c.capacity);
        EXPECT_EQ(UpdateSystem::IncomePriceWide(c.level), c.income);
    }
}

TEST(UpgradePrices, WidePricesDoNotWrapPastInt32) {
    // 15 * 20000^2 + 10 is beyond int32; wrapped, it would look like 1705032714.
    EXPECT_EQ(UpdateSystem::SpeedPriceWide(20000), int64_t{6000000010});
    // 20 x 11000^2 + 15 is 2420000015, already above INT32_MAX (2147483647).
    EXPECT_GT(UpdateSystem::CapacityPriceWide(11000), int64_t{INT32_MAX});
    // The largest level saturates instead of overflowing 64 bits.
    EXPECT_EQ(UpdateSystem::IncomePriceWide(INT_MAX), INT64_MAX);
    // INT_MIN squared is 2^62, which still fits 64 bits, but 15 times that does not, so this
    // negative level has to saturate as well.
    EXPECT_EQ(UpdateSystem::SpeedPriceWide(INT_MIN), INT64_MAX);
}

// The expected index is level / 4 rounded down, capped at models - 1. Level 11 of 3 models gives
// 2; level 40 would give 10 and is held at 2; with a single model the index stays 0. INT_MAX
// checks that the cap also holds at the end of the range.
TEST(UpgradePartIndex, FourLevelsPerModelAndTheLastStays) {
    struct Case {
        int level, models, index;
    };
    const Case cases[] = {{0, 5, 0},  {3, 5, 0},  {4, 5, 1},  {7, 5, 1},  {8, 3, 2},       {11, 3, 2},
                          {40, 3, 2}, {9, 4, 2},  {11, 4, 2}, {12, 4, 3}, {100, 4, 3},     {0, 1, 0},
                          {7, 1, 0},  {15, 4, 3}, {16, 5, 4}, {19, 5, 4}, {INT_MAX, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " of " << c.models);
        EXPECT_EQ(UpdateSystem::PartIndex(c.level, c.models), c.index);
    }
}

// Paid purchases of each kind: money at, below and above the price.
TEST_F(UpgradeLevelTest, PaidPurchaseTakesThePriceOrOnlyRefreshesThePanel) {
    // The enumerators index the arrays below (stored, bounced, cost, levels, savedLevels,
    // nextPrice), so each of those must list speed, capacity and income in this order.
    enum Which { Speed, Capacity, Income };
    struct Case {
        Which kind;
        int levelBefore, money;
        bool bought;
        int moneyAfter;
    };
    // Each kind is tried with enough money and with one coin too few: income at level 2 costs 120,
    // so 200 leaves 80 and 119 buys nothing. No purchase here lands on a multiple of four, which
    // keeps the stripe animation out of this test.
    const Case cases[] = {
        {Speed, 0, 10, true, 0},      {Speed, 0, 9, false, 9},       {Capacity, 0, 15, true, 0},
        {Capacity, 0, 14, false, 14}, {Income, 2, 200, true, 80},    {Income, 2, 119, false, 119},
        {Speed, 2, 69, false, 69},    {Capacity, 5, 1000, true, 485},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " level " << c.levelBefore << " money " << c.money);
        GameData record = Record(c.money);
        int* stored[] = {&record.speedLevel1, &record.capacityLevel1, &record.incomeLevel1};
        *stored[c.kind] = c.levelBefore;
        StartLevel(record);
        // Drops what starting the level may have played, so the count below covers the purchase
        // alone.
        audio->Clear();
        TruckParts& parts = trucks[0];
        Node* bounced[] = {parts.wheelsParent, parts.containersParent, parts.cabinsParent};
        UiText* cost[] = {speed.cost, capacity.cost, income.cost};

        switch (c.kind) {
            case Speed: upd->UpdateSpeed(); break;
            case Capacity: upd->UpdateCapacity(); break;
            case Income: upd->UpdateIncome(); break;
        }

        const int levels[] = {upd->speedLevel, upd->capacityLevel, upd->incomeLevel};
        const int expectedLevel = c.levelBefore + (c.bought ? 1 : 0);
        EXPECT_EQ(levels[c.kind], expectedLevel);
        EXPECT_EQ(gc->money, c.moneyAfter);
        // The save is read back rather than trusting the live fields: a purchase must be stored at
        // once, and a refused one must leave the stored level and money as they were.
        const GameData saved = SaveSystem::Load();
        const int savedLevels[] = {saved.speedLevel1, saved.capacityLevel1, saved.incomeLevel1};
        EXPECT_EQ(savedLevels[c.kind], expectedLevel);
        EXPECT_EQ(saved.money, c.moneyAfter);
        EXPECT_EQ(UpdateSoundPlays(), c.bought ? 1 : 0);
        // The bounce belongs to the part that was bought, so a refused purchase must not start it.
        EXPECT_EQ(bounced[c.kind]->GetComponent<Animator>()->CurrentStateIs("Bounce"), c.bought);
        // The panel shows the price of the next level either way.
        const int64_t nextPrice[] = {UpdateSystem::SpeedPriceWide(expectedLevel),
                                     UpdateSystem::CapacityPriceWide(expectedLevel),
                                     UpdateSystem::IncomePriceWide(expectedLevel)};
        EXPECT_EQ(cost[c.kind]->text, std::to_string(nextPrice[c.kind]));
    }
}

TEST_F(UpgradeLevelTest, NewWheelModelEveryFourLevelsWithAStripe) {
    GameData record = Record(10000);
    record.speedLevel1 = 3;
    StartLevel(record);
    EXPECT_EQ(ActiveIndices(trucks[0].wheels), std::vector<int>{0});

    // Going from 3 to 4 crosses into the next group of four levels, so wheel model 1 replaces
    // model 0 and the speed bar, but not the capacity bar, plays its stripe.
    upd->UpdateSpeed();  // 3 -> 4
    EXPECT_EQ(upd->speedLevel, 4);
    EXPECT_EQ(ActiveIndices(trucks[0].wheels), std::vector<int>{1});
    EXPECT_TRUE(speed.barPlayer->IsPlaying("UpdateStripe"));
    EXPECT_FALSE(capacity.barPlayer->IsPlaying());

    // While the speed bar animates, a second speed purchase is refused; other kinds still sell.
    const int money = gc->money;
    upd->UpdateSpeed();
    EXPECT_EQ(upd->speedLevel, 4);
    EXPECT_EQ(gc->money, money);
    upd->UpdateCapacity();
    EXPECT_EQ(upd->capacityLevel, 1);

    // The refusal lasts only as long as the animation. Once it ends the next level sells, and
    // since 5 / 4 is still 1 the model stays and no new stripe starts.
    LetStripesEnd();
    upd->UpdateSpeed();  // 4 -> 5
    EXPECT_EQ(upd->speedLevel, 5);
    EXPECT_EQ(ActiveIndices(trucks[0].wheels), std::vector<int>{1});
    EXPECT_FALSE(speed.barPlayer->IsPlaying());
}

TEST_F(UpgradeLevelTest, LevelsPastTheLastModelKeepTheLastOne) {
    LevelOptions options;
    options.wheelModels = 3;
    // With 3 models the last index is 2. Levels 8 and 11 reach it by division, while 12 and 40
    // would give 3 and 10 and must be capped, or no wheel would be shown.
    for (int level : {8, 11, 12, 40}) {
        SCOPED_TRACE(level);
        GameData record = Record(0);
        record.speedLevel1 = level;
        StartLevel(record, options);
        EXPECT_EQ(ActiveIndices(trucks[0].wheels), std::vector<int>{2});
    }
}

// Mended: a price beyond int32 was wrapped to a small number and became affordable. The levels
// are the highest a save may hold; every price there is past int32.
TEST_F(UpgradeLevelTest, PriceNoInt32HoldsIsNeverAffordable) {
    // This is the most money an int32 can hold, so a refusal below can only come from the price.
    // Cut to 32 bits, 2148854425 would read as -2146112871, which any balance covers.
    GameData record = Record(INT32_MAX);
    record.speedLevel1 = RecordLimits::MaxSpeedLevel;        // price 2148854425, wraps negative
    record.capacityLevel1 = RecordLimits::MaxCapacityLevel;  // price 2149079135
    record.incomeLevel1 = RecordLimits::MaxIncomeLevel;      // price 2149249620
    StartLevel(record);
    upd->UpdateSpeed();
    upd->UpdateCapacity();
    upd->UpdateIncome();
    upd->UpdateAll();
    EXPECT_EQ(gc->money, INT32_MAX);
    EXPECT_EQ(upd->speedLevel, RecordLimits::MaxSpeedLevel);
    EXPECT_EQ(upd->capacityLevel, RecordLimits::MaxCapacityLevel);
    EXPECT_EQ(upd->incomeLevel, RecordLimits::MaxIncomeLevel);
    EXPECT_EQ(speed.cost->text, "2148854425");
    EXPECT_EQ(capacity.cost->text, "2149079135");
}

// Mended: levels grew without bound, and a save past what loading accepts was then thrown away
// as damaged. Free levels and the bundle stop at the highest level a save may hold.
TEST_F(UpgradeLevelTest, LevelsStopWhereTheSaveStopsAcceptingThem) {
    GameData record = Record(INT32_MAX);
    record.speedLevel1 = RecordLimits::MaxSpeedLevel - 1;
    // At level 10362 capacity costs 2147420895, just within INT32_MAX. One level further it costs
    // 2147835395, which no balance can pay.
    record.capacityLevel1 = FirstUnpayableLevel(20, 15) - 1;  // the last level money can buy
    record.incomeLevel1 = RecordLimits::MaxIncomeLevel;
    StartLevel(record);
    // The first call reaches the highest level. That level is not a multiple of four, so no stripe
    // is running and the second call is stopped by the limit, not by the animation.
    upd->FreeUpdateSpeed();
    upd->FreeUpdateSpeed();
    upd->FreeUpdateIncome();
    // Speed and income are now priced past int32, so the bundle can only buy capacity. It adds
    // four levels to 10362 and lands exactly on the maximum, 10366.
    upd->UpdateAll();
    EXPECT_EQ(upd->speedLevel, RecordLimits::MaxSpeedLevel);
    EXPECT_EQ(upd->capacityLevel, RecordLimits::MaxCapacityLevel) << "four levels for the last payable price";
    EXPECT_EQ(upd->incomeLevel, RecordLimits::MaxIncomeLevel);
    // TryLoad reports why a save was refused, so this proves the highest levels are still
    // accepted. The assertion has to come before stored.data is dereferenced.
    const SaveSystem::LoadResult stored = SaveSystem::TryLoad();
    ASSERT_EQ(stored.status, SaveSystem::LoadResult::Status::Ok) << stored.reason;
    EXPECT_EQ(stored.data->capacityLevel1, RecordLimits::MaxCapacityLevel);
}

// The bundle charges the price of the current level once and adds four levels for it. From zero
// that is 10 + 15 + 20 = 45, so 1000 becomes 955. The kinds are paid in the order speed, capacity,
// income, each out of what is left.
TEST_F(UpgradeLevelTest, UpdateAllBuysFourOfEachKindItCanPayFor) {
    struct Case {
        const char* name;
        int speed, capacity, income, money;
        int speedAfter, capacityAfter, incomeAfter, moneyAfter;
        bool speedStripe, capacityStripe, incomeStripe;
    };
    // The stripe depends on the level a kind lands on: 0 to 4 plays it, while 1 to 5 passes 4
    // without it, although the container model still changes from 0 to 1. With 25 coins speed
    // takes 10 and capacity the remaining 15, leaving income nothing. At level 3 the cheapest
    // price is 145, so 144 buys nothing.
    const Case cases[] = {
        {"all from zero", 0, 0, 0, 1000, 4, 4, 4, 955, true, true, true},
        {"capacity 1 to 5 for 35, no stripe", 5, 1, 5, 35, 5, 5, 5, 0, false, false, false},
        {"money for speed only", 0, 0, 0, 10, 4, 0, 0, 0, true, false, false},
        {"each kind sees what the one before left", 0, 0, 0, 25, 4, 4, 0, 0, true, true, false},
        {"nothing affordable", 3, 3, 3, 144, 3, 3, 3, 144, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData record = Record(c.money);
        record.speedLevel1 = c.speed;
        record.capacityLevel1 = c.capacity;
        record.incomeLevel1 = c.income;
        StartLevel(record);
        audio->Clear();

        upd->UpdateAll();

        EXPECT_EQ(upd->speedLevel, c.speedAfter);
        EXPECT_EQ(upd->capacityLevel, c.capacityAfter);
        EXPECT_EQ(upd->incomeLevel, c.incomeAfter);
        EXPECT_EQ(gc->money, c.moneyAfter);
        EXPECT_EQ(speed.barPlayer->IsPlaying(), c.speedStripe);
        EXPECT_EQ(capacity.barPlayer->IsPlaying(), c.capacityStripe);
        EXPECT_EQ(income.barPlayer->IsPlaying(), c.incomeStripe);
        // Unlike a single paid purchase, the bundle makes no upgrade sound.
        EXPECT_EQ(UpdateSoundPlays(), 0);
        const GameData saved = SaveSystem::Load();
        EXPECT_EQ(saved.speedLevel1, c.speedAfter);
        EXPECT_EQ(saved.capacityLevel1, c.capacityAfter);
        EXPECT_EQ(saved.incomeLevel1, c.incomeAfter);
        EXPECT_EQ(saved.money, c.moneyAfter);
        // The panel was redrawn after the last kind.
        EXPECT_EQ(speed.cost->text, std::to_string(UpdateSystem::SpeedPrice(c.speedAfter)));
        EXPECT_EQ(capacity.cost->text, std::to_string(UpdateSystem::CapacityPrice(c.capacityAfter)));
        EXPECT_EQ(income.cost->text, std::to_string(UpdateSystem::IncomePrice(c.incomeAfter)));
        EXPECT_EQ(ActiveIndices(trucks[0].containers),
                  std::vector<int>{UpdateSystem::PartIndex(c.capacityAfter, 3)});
    }
}

// A free level needs both a ready video and a successful outcome. It costs no money, plays no
// upgrade sound and is saved as soon as it is granted.
TEST_F(UpgradeLevelTest, RewardedVideoGrantsALevelOnlyOnSuccess) {
    struct Case {
        bool ready, outcome;
        int levelAfter;
    };
    const Case cases[] = {{true, true, 3}, {true, false, 2}, {false, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ready " << c.ready << " outcome " << c.outcome);
        GameData record = Record(5);
        record.capacityLevel1 = 2;
        StartLevel(record);
        audio->Clear();
        sdk->SetRewardedVideoReady(c.ready);
        sdk->SetVideoOutcome(c.outcome);

        upd->TryFreeUpdateCapacity();
        // Nothing happens before the video reports.
        EXPECT_EQ(upd->capacityLevel, 2);
        // One report arrives in every case, even when no video was ready, so a refusal also goes
        // through the completion and must leave the level alone.
        EXPECT_EQ(sdk->DeliverPending(), 1);

        EXPECT_EQ(upd->capacityLevel, c.levelAfter);
        EXPECT_EQ(SaveSystem::Load().capacityLevel1, c.levelAfter);
        EXPECT_EQ(gc->money, 5);
        EXPECT_EQ(UpdateSoundPlays(), 0);
    }
}

TEST_F(UpgradeLevelTest, FreeLevelIsDroppedWhileTheBarAnimates) {
    GameData record = Record(0);
    record.incomeLevel1 = 3;
    StartLevel(record);
    sdk->SetRewardedVideoReady(true);
    // Started by hand so that the bar is already animating when the video reports, without buying
    // anything first.
    income.barPlayer->Play("UpdateStripe");

    upd->TryFreeUpdateIncome();
    sdk->DeliverPending();
    EXPECT_EQ(upd->incomeLevel, 3);
    EXPECT_EQ(SaveSystem::Load().incomeLevel1, 3);
    EXPECT_FALSE(trucks[0].cabinsParent->GetComponent<Animator>()->CurrentStateIs("Bounce"));

    LetStripesEnd();
    // The dropped level is not kept for later. Had it been queued, this second video would bring
    // the level to 5 instead of 4.
    upd->TryFreeUpdateIncome();
    sdk->DeliverPending();
    EXPECT_EQ(upd->incomeLevel, 4);
    EXPECT_EQ(ActiveIndices(trucks[0].cabins), std::vector<int>{1});
    EXPECT_TRUE(income.barPlayer->IsPlaying("UpdateStripe"));
    EXPECT_TRUE(trucks[0].cabinsParent->GetComponent<Animator>()->CurrentStateIs("Bounce"));
}

// Mended: the video's completion used to reach an upgrade system whose scene was gone.
TEST_F(UpgradeLevelTest, VideoEndingAfterTheSceneIsGoneDoesNothing) {
    GameData record = Record(0);
    record.speedLevel1 = 6;
    StartLevel(record);
    sdk->SetRewardedVideoReady(true);
    upd->TryFreeUpdateSpeed();

    // The player leaves for another level while the video runs.
    GameData next = SaveSystem::Load();
    StartLevel(next);
    // The request must have outlived the level that made it; with nothing pending, the checks
    // below would pass without running the completion at all.
    ASSERT_EQ(sdk->PendingCount(), 1u);
    EXPECT_EQ(sdk->DeliverPending(), 1);

    // A completion that reached the new level's upgrade system would make this 7.
    EXPECT_EQ(upd->speedLevel, 6);
    EXPECT_EQ(gc->speedLevel1, 6);
    EXPECT_EQ(SaveSystem::Load().speedLevel1, 6);
}

TEST_F(UpgradeLevelTest, CapacityPurchaseRebuildsTheShownContainersSlots) {
    LevelOptions options;
    options.trashHolders = true;
    StartLevel(Record(100), options);
    auto* holder = trucks[0].containers[0]->GetComponent<TrashHolder>();
    // 2 x capacity + 41 slots.
    EXPECT_EQ(holder->space, 41);
    // Set by hand, so that finding it false afterwards proves the purchase refreshed it.
    fullIndicator->SetBool("Full", true);

    upd->UpdateCapacity();

    // Capacity went from 0 to 1, so 2 x 1 + 41 = 43. The child count is checked too, because the
    // slots themselves have to be rebuilt and not just the number.
    EXPECT_EQ(holder->space, 43);
    EXPECT_EQ(holder->_parent->ChildCount(), 43);
    // Refreshed by the holder's room check: plenty of free slots.
    EXPECT_FALSE(fullIndicator->GetBool("Full"));
}

// Truck ID 1 uses the fields ending in 2. Truck 0 gets a different speed level, 12, so that
// reading the wrong field would show up as a wrong level and a wrong wheel.
TEST_F(UpgradeLevelTest, SetTruckShowsOneModelOfEachListOfTheActiveTruckOnly) {
    GameData record = Record(0);
    record.CurrentTruckID = 1;
    record.isClawBuyed = true;
    record.remainingMoney = 0;
    record.speedLevel1 = 12;
    record.speedLevel2 = 5;
    record.capacityLevel2 = 9;
    record.incomeLevel2 = 4;
    StartLevel(record);

    EXPECT_EQ(upd->speedLevel, 5);
    EXPECT_EQ(upd->capacityLevel, 9);
    EXPECT_EQ(upd->incomeLevel, 4);
    // Levels 5, 9 and 4 divided by four give models 1, 2 and 1.
    EXPECT_EQ(ActiveIndices(trucks[1].wheels), std::vector<int>{1});
    EXPECT_EQ(ActiveIndices(trucks[1].containers), std::vector<int>{2});
    EXPECT_EQ(ActiveIndices(trucks[1].cabins), std::vector<int>{1});
    EXPECT_TRUE(ActiveIndices(trucks[0].wheels).empty());
    EXPECT_TRUE(ActiveIndices(trucks[0].containers).empty());
    EXPECT_TRUE(ActiveIndices(trucks[0].cabins).empty());
}

}  // namespace
}  // namespace scoop::upgradetest
