/*
 * Tests buying the claw truck: standing in the purchase zone moves money into the remaining price
 * by small instalments, one per frame, until the price is paid, the money runs short or a collider
 * leaves. Each scenario builds a record with OnOffer, starts a level from it and then compares the
 * game controller, the saved record, the price label and the visible zones. Some tests call the
 * trigger methods directly, while one moves nodes into the zone and lets the engine find the
 * overlap.
 */
#include "upgrades/UpgradeLevel.h"

namespace scoop::upgradetest {
namespace {

// A maxReachedLvl of 2 is the lowest at which the tests expect the zone to be shown, so a level
// started from this record has the claw for sale.
GameData OnOffer(int money, int remaining) {
    GameData record;
    record.money = money;
    record.maxReachedLvl = 2;
    record.remainingMoney = remaining;
    return record;
}

TEST_F(UpgradeLevelTest, StandingInThePurchaseZonePaysInstalments) {
    struct Case {
        const char* name;
        int money, remaining;
        int moneyAfter, remainingAfter;
        bool bought;
        int icons;
    };
    // Payment can stop with 1 left on either side. From 7 money, three instalments of 2 leave 1;
    // from a price of 9, four leave 1 unpaid. Neither reaches the fifth instalment, so no icon
    // appears.
    const Case cases[] = {
        {"more than the whole price: 250 instalments of 2", 600, 500, 100, 0, true, 50},
        {"odd money short of the price", 7, 500, 1, 494, false, 0},
        {"even money short of the price: 2, 2, 1", 6, 500, 1, 495, false, 0},
        {"money equal to the price: paid at once", 500, 500, 0, 0, true, 1},
        {"one left to pay", 10, 1, 9, 0, true, 0},
        {"odd price left with more money", 20, 9, 12, 1, false, 0},
        {"one money", 1, 500, 1, 500, false, 0},
        {"no money", 0, 500, 0, 500, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel(OnOffer(c.money, c.remaining));
        ASSERT_TRUE(clawArea->ActiveSelf());
        ASSERT_FALSE(zones[1].zone->GetNode()->ActiveSelf());
        // The counter is static and would otherwise carry icons over from the previous case.
        SpawnCounter::spawned = 0;

        claw->OnTriggerEnter(*truckCollider);
        // Enough for the longest case, which needs 250 frames at one instalment each.
        Frames(300);

        EXPECT_EQ(gc->money, c.moneyAfter);
        EXPECT_EQ(gc->clawRemaininPrice, c.remainingAfter);
        EXPECT_EQ(gc->isClawBuyed, c.bought);
        EXPECT_EQ(SpawnCounter::spawned, c.icons);
        // Read back from storage, so the payment must have been saved and not just held in memory.
        const GameData saved = SaveSystem::Load();
        EXPECT_EQ(saved.remainingMoney, c.remainingAfter);
        EXPECT_EQ(saved.money, c.moneyAfter);
        EXPECT_EQ(saved.isClawBuyed, c.bought);
        // Once bought, the purchase zone gives way to the claw truck's switch zone.
        EXPECT_EQ(clawArea->ActiveSelf(), !c.bought);
        EXPECT_EQ(zones[1].zone->GetNode()->ActiveSelf(), c.bought);
    }
}

TEST_F(UpgradeLevelTest, OneInstalmentPerFrameAndAnIconEveryFifth) {
    StartLevel(OnOffer(600, 500));
    SpawnCounter::spawned = 0;
    claw->OnTriggerEnter(*truckCollider);
    // A routine pays nothing before its first wait.
    EXPECT_EQ(gc->clawRemaininPrice, 500);
    // Four instalments of 2 take 8 off the price; the fifth, one frame later, brings the first
    // icon. At that rate 250 instalments give the 50 icons expected in the table above.
    Frames(4);
    EXPECT_EQ(gc->clawRemaininPrice, 492);
    EXPECT_EQ(SpawnCounter::spawned, 0);
    Frames(1);
    EXPECT_EQ(gc->clawRemaininPrice, 490);
    EXPECT_EQ(SpawnCounter::spawned, 1);
}

TEST_F(UpgradeLevelTest, LeavingStopsThePaymentAndThePriceSurvivesARestart) {
    StartLevel(OnOffer(600, 500));
    claw->OnTriggerEnter(*truckCollider);
    Frames(10);
    // Any collider leaving stops it.
    claw->OnTriggerExit(*strayCollider);
    const int remaining = gc->clawRemaininPrice;
    EXPECT_LT(remaining, 500);
    // Whatever has come off the price must have come out of the money: 20 paid would leave 480 to
    // pay and 580 in hand.
    EXPECT_EQ(gc->money, 600 - (500 - remaining));
    Frames(30);
    EXPECT_EQ(gc->clawRemaininPrice, remaining);
    EXPECT_EQ(clawPrice->text, std::to_string(remaining));

    // Starts again from the saved record, so the partly paid price has to come from storage.
    StartLevel(SaveSystem::Load());
    Frames(1);
    EXPECT_EQ(gc->clawRemaininPrice, remaining);
    EXPECT_EQ(clawPrice->text, std::to_string(remaining));
    EXPECT_TRUE(clawArea->ActiveSelf());
}

TEST_F(UpgradeLevelTest, PurchaseZoneIsOfferedFromTheThirdLevelUntilBought) {
    struct Case {
        const char* name;
        int maxReached;
        bool bought;
        bool areaShown, switchZoneShown;
    };
    const Case cases[] = {
        {"not yet on offer", 1, false, false, false},
        {"on offer", 2, false, true, false},
        {"bought", 5, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData record = OnOffer(1000, c.bought ? 0 : 500);
        record.maxReachedLvl = c.maxReached;
        record.isClawBuyed = c.bought;
        StartLevel(record);
        EXPECT_EQ(clawArea->ActiveSelf(), c.areaShown);
        // Before the claw is offered the switch zone keeps the state the scene gave it.
        if (c.maxReached >= 2) {
            EXPECT_EQ(zones[1].zone->GetNode()->ActiveSelf(), c.switchZoneShown);
        }
        // Checked in every case, so the instance must be set even when the zone is hidden.
        EXPECT_EQ(BuyingClawZone::instance.Get(), claw);
    }
}

TEST_F(UpgradeLevelTest, OnlyTheTruckStartsAPaymentThroughTheTriggers) {
    StartLevel(OnOffer(7, 500));
    Node* pedestrian = strayCollider->GetNode();
    // The pedestrian stays in the zone for the rest of the test, so the truck later arrives in a
    // zone that is already occupied.
    pedestrian->SetPosition(clawArea->Position());
    Frames(10);
    EXPECT_EQ(gc->clawRemaininPrice, 500);

    truck->SetPosition(clawArea->Position());
    Frames(10);
    // Ten frames are more than the three instalments that 7 money allows: 500 - 6 = 494, with 1
    // left over.
    EXPECT_EQ(gc->clawRemaininPrice, 494);
    EXPECT_EQ(gc->money, 1);
}

TEST_F(UpgradeLevelTest, PriceLabelFollowsTheRemainingPrice) {
    StartLevel(OnOffer(0, 500));
    Frames(1);
    EXPECT_EQ(clawPrice->text, "500");
    // With no money nothing can be paid, so the label can change only because it reads this field
    // again.
    gc->clawRemaininPrice = 37;
    Frames(1);
    EXPECT_EQ(clawPrice->text, "37");
}

}  // namespace
}  // namespace scoop::upgradetest
