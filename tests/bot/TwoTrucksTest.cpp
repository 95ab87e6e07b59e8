// Both trucks on the shipped levels: the purchase zone as maxReachedLvl and the purchase show
// it, switching trucks in the bays, and the bot buying the claw truck and playing with it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "bot/HeadlessGame.h"
#include "collection/TrashHolder.h"
#include "bot/PlayerBot.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/navigation/NavAgent.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiElements.h"
#include "state/GameController.h"
#include "state/SaveSystem.h"
#include "tests/support/TempDir.h"
#include "tutorial/ClawLevelHints.h"
#include "upgrades/TruckIDChanger.h"
#include "upgrades/UiController.h"
#include "upgrades/UpdateSystem.h"

namespace scoop {
namespace {

class TwoTrucks : public ::testing::Test {
protected:
    void SetUp() override { Paths::SetPersistentDataPath(data.Path()); }
    void TearDown() override {
        game.reset();
        Paths::ResetPersistentDataPath();
    }
    // Opens `scene` over `record` as the world map would.
    void Open(int scene, GameData record, bool bot) {
        game.reset();
        SaveSystem::Save(record);
        HeadlessGame::Options o;
        o.contentDir = std::filesystem::path(SCOOP_SOURCE_DIR) / "content";
        o.level = scene;
        o.bot = bot;
        game = std::make_unique<HeadlessGame>(o);
        std::string error;
        ASSERT_TRUE(game->Start(error)) << error;
        game->Run(2);
    }
    Scene& ActiveScene() { return *game->GetEngine().ActiveScene(); }
    Node* At(const char* path) { return ActiveScene().FindPath(path); }
    TruckIDChanger* Bay(int id) {
        Node* n = At(id == 0 ? "TruckChanges/ShovelTruckBay" : "TruckChanges/ClawTruckBay");
        return n ? n->GetComponent<TruckIDChanger>() : nullptr;
    }
    GameController& Gc() { return *GameController::instance.Get(); }
    // Puts the truck into a bay the way driving there would, and lets the triggers see it.
    void DriveInto(Node* place) {
        ASSERT_NE(place, nullptr);
        ASSERT_TRUE(Gc().Player->GetComponent<NavAgent>()->Warp(place->Position()));
        game->Run(3);
    }
    static int ShownIndex(const std::vector<Ref<Node>>& models) {
        int shown = -1;
        for (size_t i = 0; i < models.size(); ++i) {
            if (models[i]->ActiveSelf()) {
                if (shown >= 0) return -2;  // more than one
                shown = static_cast<int>(i);
            }
        }
        return shown;
    }

    test::TempDir data{"two-trucks"};
    std::unique_ptr<HeadlessGame> game;
};

TEST_F(TwoTrucks, ThePurchaseZoneShowsFromTheThirdLevelReachedUntilTheClawTruckIsBought) {
    struct Case {
        const char* name;
        int scene, maxReached;
        bool bought;
        bool purchaseShown, clawBayShown;
    };
    // An early level replayed after the purchase still has the claw truck's bay.
    const Case cases[] = {
        {"first level, third not reached", 0, 1, false, false, false},
        {"on offer on an early level", 1, 2, false, true, false},
        {"on offer further on", 9, 12, false, true, false},
        {"bought, early level replayed", 1, 7, true, false, true},
        {"bought, last level", 23, 23, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData record;
        record.money = 40;
        record.maxReachedLvl = c.maxReached;
        record.isClawBuyed = c.bought;
        record.remainingMoney = c.bought ? 0 : 500;
        Open(c.scene, record, false);
        Node* area = At("ClawPurchase/Area");
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->ActiveInHierarchy(), c.purchaseShown);
        ASSERT_NE(Bay(1), nullptr);
        EXPECT_EQ(Bay(1)->GetNode()->ActiveSelf(), c.clawBayShown);
        if (c.purchaseShown) {
            const auto* price = At("ClawPurchase/Area/PriceTag/Tag/Price")->GetComponent<UiText>();
            EXPECT_EQ(price->text, "500");
        }
    }
}

TEST_F(TwoTrucks, DrivingIntoTheClawTrucksBaySwitchesSavesAndParksTheShovelTruck) {
    GameData record;
    record.money = 30;
    record.maxReachedLvl = 6;
    record.isClawBuyed = true;
    record.remainingMoney = 0;
    record.speedLevel1 = 5;
    record.capacityLevel1 = 9;
    record.incomeLevel1 = 2;
    record.speedLevel2 = 1;
    record.capacityLevel2 = 0;
    record.incomeLevel2 = 4;
    Open(5, record, false);
    TruckIDChanger* shovelBay = Bay(0);
    TruckIDChanger* clawBay = Bay(1);
    ASSERT_TRUE(shovelBay && clawBay);
    ASSERT_TRUE(clawBay->GetNode()->ActiveInHierarchy());
    // Truck 0 is driven: its bay is empty, the claw truck waits in its own.
    EXPECT_TRUE(shovelBay->GetComponent<Animator>()->CurrentStateIs("Out"));
    EXPECT_TRUE(clawBay->GetComponent<Animator>()->CurrentStateIs("IN"));
    EXPECT_EQ(ShownIndex(clawBay->wheels), 0);
    EXPECT_EQ(ShownIndex(clawBay->cabin), 1);

    DriveInto(clawBay->GetNode());
    GameController& gc = Gc();
    EXPECT_EQ(gc.CurrentTruckID, 1);
    const GameData saved = SaveSystem::Load();
    EXPECT_EQ(saved.CurrentTruckID, 1);
    EXPECT_EQ(saved.speedLevel1, 5);
    EXPECT_EQ(saved.capacityLevel1, 9);
    // The upgrade system and the panel now show truck 1's levels and prices.
    const UpdateSystem& upd = *gc.updSystem.Get();
    EXPECT_EQ(upd.speedLevel, 1);
    EXPECT_EQ(upd.incomeLevel, 4);
    const UiController& ui = *gc._UIController.Get();
    EXPECT_EQ(ui.speedCost->text, std::to_string(UpdateSystem::SpeedPrice(1)));
    EXPECT_EQ(ui.incomeCost->text, std::to_string(UpdateSystem::IncomePrice(4)));
    // The claw truck drives out of its bay; the shovel truck is parked in the other with the
    // part models of its stored levels.
    EXPECT_TRUE(clawBay->GetComponent<Animator>()->CurrentStateIs("Out"));
    EXPECT_TRUE(shovelBay->GetComponent<Animator>()->CurrentStateIs("IN"));
    game->Run(2);
    EXPECT_TRUE(At("TruckChanges/ShovelTruckBay/Display")->ActiveSelf());
    EXPECT_FALSE(At("TruckChanges/ClawTruckBay/Display")->ActiveSelf());
    EXPECT_EQ(ShownIndex(shovelBay->wheels), 1);
    EXPECT_EQ(ShownIndex(shovelBay->container), 2);
    EXPECT_EQ(ShownIndex(shovelBay->cabin), 0);
    // The truck itself shows the claw truck's models.
    EXPECT_EQ(ShownIndex(upd.TruckIdCabins[1].cabinsArray), 1);
    EXPECT_EQ(ShownIndex(upd.TruckIdCabins[0].cabinsArray), -1);

    // And back.
    DriveInto(shovelBay->GetNode());
    EXPECT_EQ(gc.CurrentTruckID, 0);
    EXPECT_EQ(SaveSystem::Load().CurrentTruckID, 0);
    EXPECT_EQ(upd.capacityLevel, 9);
}

TEST_F(TwoTrucks, TheBotPaysTheClawTruckOffOnTheThirdLevelSwitchesAndCollectsWithTheClaw) {
    GameData record;
    record.money = 600;
    record.maxReachedLvl = 2;
    Open(2, record, true);
    const auto* hint = ActiveScene().FindComponent<ClawLevelHints>();
    ASSERT_NE(hint, nullptr);
    const bool done = game->Run(180 * 60, [&] { return game->Bot()->GetStats().piecesByClaw >= 8; });
    const GameController& gc = Gc();
    ASSERT_TRUE(done) << "truck " << gc.CurrentTruckID << ", remaining price " << gc.clawRemaininPrice
                      << ", pieces by the claw " << game->Bot()->GetStats().piecesByClaw;
    // The hint showed the bays on the way.
    EXPECT_EQ(hint->currentTask, 3);
    EXPECT_TRUE(At("TruckChanges")->ActiveSelf());
    EXPECT_FALSE(At("ClawPurchase/Area")->ActiveSelf());
    const GameData saved = SaveSystem::Load();
    EXPECT_TRUE(saved.isClawBuyed);
    EXPECT_EQ(saved.remainingMoney, 0);
    EXPECT_EQ(saved.CurrentTruckID, 1);
    // 500 of the 600 went into the claw truck; what the level paid since went to its upgrades.
    EXPECT_EQ(saved.speedLevel1 + saved.capacityLevel1 + saved.incomeLevel1, 0);
    EXPECT_GT(saved.speedLevel2 + saved.capacityLevel2 + saved.incomeLevel2, 0);
    EXPECT_EQ(game->Summary().at("truck").get<int>(), 1);
}

TEST_F(TwoTrucks, TheBotBuysTheCapacityLevelThatBringsTheNextContainerOnlyWithAnEmptyOne) {
    // Every fourth capacity level shows another container model, and what the old one holds
    // stays in it, hidden. Here capacity level 12 (2435) is out of reach until the level's free
    // reward (500 at 90 % cleared) comes, while the truck is out collecting: the bot must empty
    // the container first. Two unloadings of 62 pieces at 14 a note leave 450 + 1736 = 2186.
    GameData record;
    record.money = 450;
    record.maxReachedLvl = 1;
    record.speedLevel1 = 20;  // 6010 and 3620 for the next speed and income levels: out of reach
    record.capacityLevel1 = 11;
    record.incomeLevel1 = 12;
    Open(1, record, true);
    UpdateSystem& upd = *Gc().updSystem;
    int aboardAtPurchase = -1;
    Node* lastModel = upd.ActiveContainerModel();
    const bool bought = game->Run(300 * 60, [&] {
        if (upd.capacityLevel > 11) return true;
        int aboard = 0;
        for (const auto& slot : lastModel->GetComponent<TrashHolder>()->_parent->Children()) aboard += slot->ChildCount();
        aboardAtPurchase = aboard;
        return false;
    });
    ASSERT_TRUE(bought) << "capacity level " << upd.capacityLevel << ", money " << Gc().money;
    int stranded = 0;
    for (const Ref<Node>& model : upd.TruckIdContainers[0].containersArray) {
        if (model->ActiveSelf()) continue;
        for (const auto& slot : model->GetComponent<TrashHolder>()->_parent->Children()) stranded += slot->ChildCount();
    }
    EXPECT_EQ(stranded, 0) << aboardAtPurchase << " pieces aboard the frame before the purchase";
}

}  // namespace
}  // namespace scoop
