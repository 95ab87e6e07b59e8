/*
 * Checks three small tutorial components against the shared live level. The trigger volume is
 * driven by calling its handler directly, so no frame runs in that test. The sign's hint and the
 * arrow do their work per frame, so those tests change the truck id or the positions first, then
 * step the engine and read the nodes.
 */
#include <cmath>

#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "tests/support/LiveLevelFixture.h"
#include "tutorial/ArrowController.h"
#include "tutorial/HintHelper.h"
#include "tutorial/SecondGameHint.h"

namespace scoop::tutorialtest {

using test::TutorialTest;

namespace {

using HintHelpersTest = TutorialTest;

TEST_F(HintHelpersTest, TheHelperVolumeMovesOnlyTask2OnAndOnlyForTheTruck) {
    hints->SetEnabled(false);
    auto* helper = scene->CreateNode("HintHelper")->AddComponent<HintHelper>();
    helper->gameHint = hints;
    auto* truckBox = pl->GetNode()->AddComponent<BoxCollider>();
    Node* other = scene->CreateNode("Piece");
    other->tag = "Garbage";
    auto* otherBox = other->AddComponent<BoxCollider>();
    struct Case {
        int task;
        Collider* who;
        int after;
    } cases[] = {
        {0, truckBox, 0}, {1, truckBox, 1}, {2, truckBox, 3}, {3, truckBox, 3}, {4, truckBox, 4}, {2, otherBox, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.task) + " " + c.who->GetNode()->name);
        // Set afresh for each row, because the truck entering in task 2 leaves 3 behind. The row
        // that starts at 3 shows that a second entry does not advance to 4.
        hints->currentTask = c.task;
        helper->OnTriggerEnter(*c.who);
        EXPECT_EQ(hints->currentTask, c.after);
    }
}

TEST_F(HintHelpersTest, TheClawTruckHintGoesForGoodOnceTheClawTruckIsInUse) {
    Node* hint = scene->CreateNode("Hint1");
    scene->CreateNode("Sign")->AddComponent<SecondGameHint>()->Hint1 = hint;
    Frames(3);
    EXPECT_TRUE(hint->ActiveSelf());
    game->CurrentTruckID = 1;
    Frames(1);
    EXPECT_FALSE(hint->ActiveSelf());
    // Going back to truck 0 must not bring the hint back: its state is not recomputed from the
    // current truck.
    game->CurrentTruckID = 0;
    Frames(3);
    EXPECT_FALSE(hint->ActiveSelf());
}

TEST_F(HintHelpersTest, TheArrowRidesWithTheTruckAndLiesFlatTowardsItsTarget) {
    Node* truck = pl->GetNode();
    Node* target = scene->CreateNode("Target");
    auto* arrow = scene->CreateNode("Arrow")->AddComponent<ArrowController>();
    arrow->Player = truck;
    arrow->Target = target;
    truck->SetPosition({2, 0.5f, 3});
    // Higher up and to the east: the arrow lies flat and points east.
    target->SetPosition({12, 9, 3});
    // The offset to the target is (10, 8.5, 0); with the height dropped it is (10, 0, 0), hence
    // the forward of (1, 0, 0).
    Frames(1);
    Node* a = arrow->GetNode();
    EXPECT_NEAR(glm::distance(a->Position(), truck->Position()), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::distance(a->Forward(), Vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(a->Up(), math::Up), 0.0f, 1e-5f);

    // Straight above the truck there is no direction to lie in: the heading is kept.
    truck->SetPosition({5, 0, -4});
    // The flattened offset is now (0, 0, 0), and normalising that would give NaN. The east heading
    // expected below is the one left by the first frame, so the two halves must run in this order.
    target->SetPosition({5, 20, -4});
    Frames(1);
    EXPECT_NEAR(glm::distance(a->Position(), truck->Position()), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::distance(a->Forward(), Vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_FALSE(std::isnan(a->Rotation().w));
}

}  // namespace
}  // namespace scoop::tutorialtest
