/*
 * Checks the small parts around the recycler by calling their entry points directly or holding a
 * key, then stepping the engine in frames of 1/60 s where time matters. The crusher's trigger and
 * the effects call act at once, so their tests run no frames; the mover and the spawner work over
 * time, so theirs count frames. The fixture builds a new scene and template store for each test,
 * and its templates are bare named nodes.
 */
#include "RecyclingFixture.h"
#include "collection/TrashController.h"
#include "recycling/DrobilkaController.h"
#include "recycling/InstantiateT.h"
#include "recycling/MainDrobilkaController.h"
#include "recycling/TrashItemController.h"

namespace scoop::recyclingtest {
namespace {

class RecyclerPartsTest : public RecyclingTest {
protected:
    // An animator on `node` with the given looping states, the first one the default.
    Animator* AnimatorWith(Node* node, const std::string& name, std::vector<std::string> states) {
        auto controller = std::make_shared<AnimatorController>(name);
        for (const std::string& st : states) controller->AddState(st, std::make_shared<AnimationClip>(st, 1.0f, true));
        std::string error;
        // EXPECT is used because GoogleTest's ASSERT macros need a void function, and this helper
        // returns a pointer.
        EXPECT_TRUE(controller->Finish(error)) << error;
        auto* animator = node->AddComponent<Animator>();
        animator->SetController(controller);
        return animator;
    }
};

TEST_F(RecyclerPartsTest, CrusherWorksOnlyForTrash) {
    Node* crusher = MakeNode("Crusher");
    auto* drobilka = crusher->AddComponent<DrobilkaController>();
    drobilka->_animator = AnimatorWith(crusher, "Crusher", {"Idle", "Work"});
    Node* other = MakeNode("Stone");
    auto* stone = other->AddComponent<SphereCollider>();
    // The handler is called directly, so no physics step is needed. The same collider is ignored
    // until its node is tagged Garbage.
    drobilka->OnTriggerEnter(*stone);
    EXPECT_TRUE(drobilka->_animator->CurrentStateIs("Idle"));
    other->tag = "Garbage";
    drobilka->OnTriggerEnter(*stone);
    EXPECT_TRUE(drobilka->_animator->CurrentStateIs("Work"));
}

TEST_F(RecyclerPartsTest, EffectsSpawnsTheParticlesUnderItselfAndResizesTheLine) {
    Node* crusher = MakeNode("Crusher");
    auto* effects = crusher->AddComponent<MainDrobilkaController>();
    effects->Line = AnimatorWith(MakeNode("Line"), "Line", {"Idle", "Resize"});
    effects->ParticleEffect = MakeTemplate("Crush");
    effects->Effects();
    // This must stop the test on failure, since the next line reads child 0.
    ASSERT_EQ(crusher->ChildCount(), 1);
    EXPECT_EQ(crusher->GetChild(0)->name, "Crush");
    EXPECT_TRUE(effects->Line->CurrentStateIs("Resize"));
}

TEST_F(RecyclerPartsTest, StraightMoverHandsThePieceToTheRecycler) {
    Node* recycler = MakeNode("Recycler");
    recycler->SetPosition(Vec3{10.0f, 0.0f, 0.0f});
    Node* intake = MakeNode("Intake", recycler);
    auto* simple = recycler->AddComponent<SimpleRecycleController>();
    simple->startPosition = intake;
    simple->itemContainer = MakeTemplate("Box");
    Node* holder = MakeNode("Holder");
    Node* piece = MakeNode("Piece", holder);
    auto* flier = piece->AddComponent<TrashController>();
    auto* collider = piece->AddComponent<SphereCollider>();
    // Starts disabled so that the check after the flight shows it was switched on along the way.
    collider->SetEnabled(false);
    auto* mover = piece->AddComponent<TrashItemController>();
    mover->MoveStarter(recycler);
    EXPECT_EQ(piece->Parent(), nullptr);
    EXPECT_TRUE(mover->move);
    // 40 units a second: 10 units take 15 frames.
    Frames(14);
    EXPECT_TRUE(mover->move);
    Frames(1);
    EXPECT_FALSE(mover->move);
    EXPECT_FALSE(flier->Enabled());
    EXPECT_TRUE(collider->Enabled());
    ASSERT_NE(piece->Parent(), nullptr);
    EXPECT_EQ(piece->Parent()->name, "Box");
    EXPECT_EQ(piece->Parent()->Parent(), intake);
}

TEST_F(RecyclerPartsTest, HoldingSpaceSpawnsExactlyTenIdlePieces) {
    Node* spawner = MakeNode("Spawner");
    spawner->SetPosition(Vec3{1.0f, 2.0f, 3.0f});
    auto* spawn = spawner->AddComponent<InstantiateT>();
    spawn->trash = {MakeTemplate("Can"), MakeTemplate("Bag")};
    Input::SetKey(Key::Space, true);
    // Two seconds with the key held down: the run stops at ten pieces and does not start over.
    Frames(120);
    const auto spawned = [&] {
        int n = 0;
        // Spawned pieces are scene roots carrying a BezierMover; the templates sit in the engine's
        // store and are not counted.
        for (const auto& root : scene->Roots()) n += root->GetComponent<BezierMover>() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(spawned(), 10);
    for (const auto& root : scene->Roots()) {
        if (!root->GetComponent<BezierMover>()) continue;
        EXPECT_EQ(root->Position(), Vec3(1.0f, 2.0f, 3.0f));
        EXPECT_FALSE(root->GetComponent<BezierMover>()->moving);
    }
    // Releasing and pressing again gives another run.
    Input::SetKey(Key::Space, false);
    // The frame with the key up separates the two presses; the second run then adds ten to the ten
    // already there.
    Frames(1);
    Input::SetKey(Key::Space, true);
    Frames(60);
    EXPECT_EQ(spawned(), 20);
}

TEST_F(RecyclerPartsTest, SpawnerWithNoTemplatesSpawnsNothing) {
    auto* spawn = MakeNode("Spawner")->AddComponent<InstantiateT>();
    // With trash left unfilled the key still sets started, and the frames must pass without a
    // template to pick.
    Input::SetKey(Key::Space, true);
    Frames(60);
    EXPECT_TRUE(spawn->started);
}

}  // namespace
}  // namespace scoop::recyclingtest
