#include "RecyclingFixture.h"
#include "collection/ShowelController.h"
#include "collection/SimpleTrashController.h"
#include "state/SaveSystem.h"
#include "upgrades/BonusMoneyController.h"
#include "upgrades/CabinsArray.h"
#include "upgrades/UiController.h"
#include "upgrades/WheelsArray.h"

namespace scoop::recyclingtest {
namespace {

// The whole road of a trash piece on a small level built for it: a shovel truck picks up
// three pieces and a bonus pick-up, unloads at the recycler, and drives to the money spot;
// the notes fly to the money icon and the money ends up in the save file.
class RecyclingLoopTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        engine = std::make_unique<Engine>(Engine::Options{content.Path()});
        // One scene in the list, and this is it: the controller's start redirects nowhere.
        engine->SetSceneList({"scenes/loop.json"});
    }

    void TearDown() override {
        engine.reset();
        GameController::instance = nullptr;
    }

    Node* Template(std::unique_ptr<Node> root) {
        Node* raw = root.get();
        engine->Templates().Add(raw->name, std::move(root));
        return raw;
    }

    Node* ItemContainerTemplate() {
        return Template(BuildItemContainer(Template(std::make_unique<Node>("RidingNote"))));
    }

    // Builds the level and starts it.
    void BuildLevel() {
        auto built = std::make_unique<Scene>("Loop", 0);
        Scene* s = built.get();
        Node* gameNode = s->CreateNode("Game");
        auto* gc = gameNode->AddComponent<GameController>();
        auto* upgrades = gameNode->AddComponent<UpdateSystem>();
        gc->updSystem = upgrades;
        gc->_UIController = gameNode->AddComponent<UiController>();
        Node* sounds = s->CreateNode("Sounds");
        for (const char* name : {"GetTrash", "MoneySound", "ChestSound", "CompleteLevelSound", "UpdateSound"})
            s->CreateNode(name, sounds)->AddComponent<AudioSource>()->clip = name;
        icon = s->CreateNode("MoneyImage");
        icon->SetPosition(Vec3{60.0f, 12.0f, 0.0f});

        // The truck: its own collider meets the recycler, the shovel's volume takes trash.
        truck = s->CreateNode("Truck");
        truck->tag = "Player";
        gc->Player = truck;
        truck->AddComponent<BoxCollider>()->size = Vec3{2.0f};
        truckController = truck->AddComponent<TruckController>();
        Node* shovel = s->CreateNode("Shovel", truck);
        shovel->SetLocalPosition(Vec3{1.5f, 0.0f, 0.0f});
        auto* shovelVolume = shovel->AddComponent<BoxCollider>();
        shovelVolume->isTrigger = true;
        shovelVolume->size = Vec3{2.0f};
        shovel->AddComponent<ShowelController>();
        Node* model = s->CreateNode("Container", truck);
        model->SetLocalPosition(Vec3{-2.0f, 2.0f, 0.0f});
        slotParent = s->CreateNode("Slots", model);
        holder = model->AddComponent<TrashHolder>();
        holder->_parent = slotParent;
        holder->EmptyNode = Template(std::make_unique<Node>("Slot"));
        holder->pos.clear();
        for (int i = 0; i < 12; ++i) holder->pos.push_back(Vec3{static_cast<float>(i % 4) * 0.3f, 0.0f, static_cast<float>(i / 4) * 0.3f});
        upgrades->TruckIdContainers.resize(2);
        upgrades->TruckIdContainers[0].containersArray = {model};
        upgrades->TruckIdContainers[1].containersArray = {model};
        upgrades->TruckIdWheels.resize(2);
        upgrades->TruckIdWheels[0].wheelsArray = {s->CreateNode("Wheels", truck)};
        upgrades->TruckIdWheels[1].wheelsArray = upgrades->TruckIdWheels[0].wheelsArray;
        upgrades->TruckIdCabins.resize(2);
        upgrades->TruckIdCabins[0].cabinsArray = {s->CreateNode("Cabin", truck)};
        upgrades->TruckIdCabins[1].cabinsArray = upgrades->TruckIdCabins[0].cabinsArray;

        // Three pieces and a bonus pick-up on the road.
        Node* garbage = s->CreateNode("Garbage");
        gc->garbageParent = garbage;
        for (int i = 0; i < 3; ++i) {
            Node* piece = s->CreateNode("Piece" + std::to_string(i), garbage);
            piece->tag = "Garbage";
            piece->SetPosition(Vec3{6.0f + 5.0f * static_cast<float>(i), 0.0f, 0.0f});
            piece->AddComponent<SimpleTrashController>();
            piece->AddComponent<SphereCollider>()->radius = 0.5f;
        }
        Node* bonus = s->CreateNode("Bonus");
        bonus->tag = "BonusMoney";
        bonus->SetPosition(Vec3{24.0f, 0.0f, 0.0f});
        bonus->AddComponent<SphereCollider>();
        bonus->AddComponent<BonusMoneyController>()->_countOfMoney = 10;

        // The recycler: its volume, the intake, the stack, and the money spot beside it.
        Node* recycler = s->CreateNode("Recycler");
        recycler->tag = "Recycle";
        recycler->SetPosition(Vec3{40.0f, 0.0f, 0.0f});
        auto* volume = recycler->AddComponent<BoxCollider>();
        volume->isTrigger = true;
        volume->size = Vec3{4.0f};
        Node* intake = s->CreateNode("Intake");
        intake->SetPosition(Vec3{40.0f, 4.0f, 8.0f});
        recycler->AddComponent<SimpleRecycleController>()->startPosition = intake;
        Node* spot = s->CreateNode("MoneySpot");
        spot->SetPosition(Vec3{60.0f, 0.0f, 0.0f});
        spot->AddComponent<MoneySpotController>()->MoneyIcon = icon;
        Node* startPoint = s->CreateNode("StPoint");
        startPoint->SetPosition(Vec3{44.0f, 3.0f, 8.0f});
        auto* stack = intake->AddComponent<StackSystem>();
        stack->parent = spot;
        stack->money = Template(std::make_unique<Node>("Note"));
        stack->StPoint = startPoint;
        auto* intakeSpot = intake->AddComponent<GetSpotController>();
        intakeSpot->startPosition = intake;
        intakeSpot->itemContainer = ItemContainerTemplate();
        intakeSpot->ss = stack;

        engine->AdoptScene(std::move(built));
        // The slots exist once the upgrade system has fitted the truck; filling again is a no-op.
        holder->Fill();
    }

    // Drives the truck in a straight line to `to` at 10 units a second, then waits there.
    void DriveTo(Vec3 to, float waitSeconds) {
        while (glm::distance(truck->Position(), to) > 0.0f) {
            truck->SetPosition(math::MoveTowards(truck->Position(), to, 10.0f * kFrame));
            engine->Step(kFrame);
        }
        for (float t = 0.0f; t < waitSeconds; t += kFrame) engine->Step(kFrame);
    }

    int PiecesInContainer() const {
        int n = 0;
        for (int i = 0; i < slotParent->ChildCount(); ++i) n += slotParent->GetChild(i)->ChildCount();
        return n;
    }

    GameDoubles doubles;
    TempDir content;
    std::unique_ptr<Engine> engine;
    Node* truck = nullptr;
    Node* icon = nullptr;
    Node* slotParent = nullptr;
    TrashHolder* holder = nullptr;
    TruckController* truckController = nullptr;
};

TEST_F(RecyclingLoopTest, TrashBecomesMoneyInTheSaveFile) {
    BuildLevel();
    ASSERT_TRUE(GameController::instance);
    const int startMoney = SaveSystem::Load().money;
    EXPECT_EQ(slotParent->ChildCount(), 41);

    DriveTo(Vec3{30.0f, 0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(PiecesInContainer(), 3);
    // The bonus is credited on its arrival at the money icon: base 10 plus the income value 1.
    EXPECT_EQ(SaveSystem::Load().money, startMoney + 11);

    LogCapture log;
    DriveTo(Vec3{40.0f, 0.0f, 0.0f}, 3.0f);
    EXPECT_EQ(PiecesInContainer(), 0);
    EXPECT_EQ(log.Count("Stopped"), 1);
    EXPECT_EQ(log.Count("Can i recycle? + -True"), 1);
    EXPECT_TRUE(truckController->CanRecycle());
    Node* spot = engine->ActiveScene()->Find("MoneySpot");
    EXPECT_EQ(spot->ChildCount(), 3);

    DriveTo(Vec3{57.0f, 0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(spot->ChildCount(), 0);
    EXPECT_EQ(SaveSystem::Load().money, startMoney + 11 + 3);
    EXPECT_EQ(GameController::instance->money, startMoney + 14);
}

}  // namespace
}  // namespace scoop::recyclingtest
