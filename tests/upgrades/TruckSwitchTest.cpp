/*
 * Checks that switching between two trucks keeps their upgrade levels apart. A record with
 * different levels for each truck goes into StartLevel, which builds the scene; the tests then
 * drive a collider into a truck's zone, or give the level a truck of its own. Results are read
 * back from the live fields, the saved record, the animators and the part models on show. The zone
 * of the active truck ends in state "Out" and that of the parked truck in "IN".
 */
#include "upgrades/UpgradeLevel.h"

namespace scoop::upgradetest {
namespace {

// The six levels all differ, so a value filed under the wrong truck or the wrong kind shows up. At
// four levels to a model, truck 1's 9, 4 and 2 give the model indices 2, 1 and 0, which tells its
// three part lists apart as well.
GameData TwoTrucks(int money) {
    GameData record;
    record.money = money;
    record.maxReachedLvl = 2;
    record.isClawBuyed = true;
    record.remainingMoney = 0;
    record.speedLevel1 = 5;
    record.capacityLevel1 = 1;
    record.incomeLevel1 = 0;
    record.speedLevel2 = 9;
    record.capacityLevel2 = 4;
    record.incomeLevel2 = 2;
    return record;
}

TEST_F(UpgradeLevelTest, ZonesShowTheParkedTruckAtStart) {
    StartLevel(TwoTrucks(0));
    EXPECT_TRUE(zones[0].animator->CurrentStateIs("Out"));
    EXPECT_TRUE(zones[1].animator->CurrentStateIs("IN"));
    // Truck 1 parked with its stored levels: speed 9, capacity 4, income 2.
    EXPECT_EQ(ActiveIndices(zones[1].wheels), std::vector<int>{2});
    EXPECT_EQ(ActiveIndices(zones[1].containers), std::vector<int>{1});
    EXPECT_EQ(ActiveIndices(zones[1].cabins), std::vector<int>{0});
}

TEST_F(UpgradeLevelTest, DrivingIntoTheOtherTrucksZoneSwitchesAndFilesEachTrucksLevels) {
    // 1000 covers both purchases: speed at level 5 costs 15 x 25 + 10 = 385, and capacity at truck
    // 1's level 4 costs 20 x 16 + 15 = 335, leaving 280.
    StartLevel(TwoTrucks(1000));
    // Bought on truck 0 in this scene: must stay filed under truck 0 after the change.
    upd->UpdateSpeed();
    ASSERT_EQ(upd->speedLevel, 6);

    zones[1].zone->OnTriggerEnter(*truckCollider);

    EXPECT_EQ(gc->CurrentTruckID, 1);
    const GameData saved = SaveSystem::Load();
    EXPECT_EQ(saved.CurrentTruckID, 1);
    EXPECT_EQ(saved.speedLevel1, 6);
    // If the live level were filed after the truck ID had changed, truck 0's 6 would land here in
    // place of 9.
    EXPECT_EQ(saved.speedLevel2, 9);
    EXPECT_EQ(upd->speedLevel, 9);
    EXPECT_EQ(upd->capacityLevel, 4);
    EXPECT_EQ(upd->incomeLevel, 2);
    EXPECT_EQ(speed.levelText->text, "9");
    EXPECT_EQ(speed.cost->text, std::to_string(UpdateSystem::SpeedPrice(9)));
    EXPECT_EQ(ActiveIndices(trucks[1].wheels), std::vector<int>{2});
    EXPECT_TRUE(ActiveIndices(trucks[0].wheels).empty());
    EXPECT_TRUE(truck->GetComponent<Animator>()->CurrentStateIs("PlayerFastRotate"));
    EXPECT_TRUE(zones[1].animator->CurrentStateIs("Out"));
    EXPECT_TRUE(zones[0].animator->CurrentStateIs("IN"));
    // Truck 0 parked with the level just bought.
    EXPECT_EQ(ActiveIndices(zones[0].wheels), std::vector<int>{1});
    EXPECT_EQ(ActiveIndices(zones[0].containers), std::vector<int>{0});

    // Buying on truck 1 now files under truck 1.
    upd->UpdateCapacity();
    EXPECT_EQ(SaveSystem::Load().capacityLevel2, 5);
    EXPECT_EQ(SaveSystem::Load().capacityLevel1, 1);
}

TEST_F(UpgradeLevelTest, EnteringTheActiveTrucksZoneOrWithAnotherColliderChangesNothing) {
    GameData record = TwoTrucks(0);
    record.CurrentTruckID = 1;
    StartLevel(record);
    // The start has already played "Out" and "IN", so a switch run again would leave the same
    // states and go unseen. "Idle" is a state no switch ends in, so a replay would show.
    zones[1].animator->Play("Idle");
    zones[0].animator->Play("Idle");
    truck->GetComponent<Animator>()->Play("Idle");

    zones[1].zone->OnTriggerEnter(*truckCollider);
    zones[0].zone->OnTriggerEnter(*strayCollider);

    EXPECT_EQ(gc->CurrentTruckID, 1);
    EXPECT_EQ(SaveSystem::Load().CurrentTruckID, 1);
    EXPECT_TRUE(zones[1].animator->CurrentStateIs("Idle"));
    EXPECT_TRUE(zones[0].animator->CurrentStateIs("Idle"));
    EXPECT_TRUE(truck->GetComponent<Animator>()->CurrentStateIs("Idle"));
}

TEST_F(UpgradeLevelTest, LevelWithATruckOfItsOwnStartsWithThatTruck) {
    GameData record = TwoTrucks(0);
    record.CurrentTruckID = 1;
    LevelOptions options;
    // The record names truck 1 and the level names truck 0: the level wins, and its choice is
    // written back to the save.
    options.truckForLevel = 0;
    StartLevel(record, options);

    EXPECT_EQ(gc->CurrentTruckID, 0);
    EXPECT_EQ(SaveSystem::Load().CurrentTruckID, 0);
    EXPECT_EQ(upd->speedLevel, 5);
    EXPECT_EQ(ActiveIndices(trucks[0].wheels), std::vector<int>{1});
    EXPECT_TRUE(zones[0].animator->CurrentStateIs("Out"));
    EXPECT_TRUE(zones[1].animator->CurrentStateIs("IN"));
    // Truck 1's levels were not overwritten by the switch.
    EXPECT_EQ(SaveSystem::Load().speedLevel2, 9);
}

TEST_F(UpgradeLevelTest, DisplayTruckPartIndexWithFourWheelModels) {
    // Truck 1 is active, so zone 0 displays the parked truck 0. Levels 11 and 12 lie on either
    // side of the last step: 11 / 4 is 2, 12 / 4 is 3, and 40 stays at 3 instead of reaching index
    // 10.
    for (int level : {0, 3, 4, 9, 11, 12, 13, 40}) {
        SCOPED_TRACE(level);
        GameData record = TwoTrucks(0);
        record.CurrentTruckID = 1;
        record.speedLevel1 = level;
        StartLevel(record);
        const int expected = level >= 12 ? 3 : level / 4;
        EXPECT_EQ(ActiveIndices(zones[0].wheels), std::vector<int>{expected});
    }
}

TEST_F(UpgradeLevelTest, ZoneClawCheckSwitchesItsFirstTwoChildren) {
    for (bool bought : {false, true}) {
        SCOPED_TRACE(bought);
        GameData record = TwoTrucks(0);
        record.isClawBuyed = bought;
        record.remainingMoney = bought ? 0 : 10;
        StartLevel(record);
        TruckIDChanger* zone = zones[0].zone;
        zone->ClawBuyCheker();
        EXPECT_EQ(zone->isClawBuyed, bought);
        // Child 0 is shown until the claw is bought and child 1 from then on, so the order of the
        // zone's children matters.
        EXPECT_EQ(zone->GetNode()->GetChild(0)->ActiveSelf(), !bought);
        EXPECT_EQ(zone->GetNode()->GetChild(1)->ActiveSelf(), bought);
    }
}

}  // namespace
}  // namespace scoop::upgradetest
