// The cheer zone, the spectators, the cheering clips of the game's own animators, the flight and
// return of a walker on its animator, and the see-through houses.

#include "engine/render/Material.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "tests/townsfolk/TownsfolkFixture.h"
#include "townsfolk/BigHouseController.h"
#include "townsfolk/CheerController.h"
#include "townsfolk/StaticHumanController.h"

namespace scoop::townsfolktest {
namespace {

using CrowdTest = TownsfolkTest;

// The zone's box is 8 deep about its node, so along z it runs from -4 to 4. The list holds one
// spectator with only an animator and two residents, so a single entry of the truck exercises both
// kinds of person.
class CheerZoneTest : public TownsfolkTest {
protected:
    void SetUp() override {
        TownsfolkTest::SetUp();
        // The truck waits well south of the zone's edge at z = -4, so an entry happens only when a
        // test moves it in.
        truck->SetPosition({0.0f, 0.0f, -20.0f});
        Node* zone = scene->CreateNode("CheerZone");
        auto* box = zone->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {8.0f, 3.0f, 8.0f};
        cheer = zone->AddComponent<CheerController>();

        Node* s = scene->CreateNode("Spectator");
        s->SetPosition({-6.0f, 0.0f, 0.0f});
        s->AddComponent<Animator>()->SetController(Controller("TestSpectator", {"Idle", "Cheer"}, {}));
        // The fleeing resident stands by the zone's south edge, where the truck comes in; the
        // calm one is far enough away never to be frightened.
        fleeing = Resident({0.0f, 0.0f, -6.0f});
        calm = Resident({20.0f, 0.0f, 20.0f});
        // Even with the truck at the origin this resident is about 28 units away, far beyond a
        // safety distance of 1.
        calm->SafetyDistance = 1.0f;
        for (Node* n : {s, fleeing->GetNode(), calm->GetNode()}) cheer->nearPersons.emplace_back(n);
        spectator = s->GetComponent<Animator>();
    }

    // Puts all three animators back by hand, so that a "Cheer" state seen afterwards can only come
    // from a new cheer and not from the last one still playing.
    void ToIdle() {
        spectator->Play("Idle");
        AnimatorOf(calm)->Play("LookAround");
        AnimatorOf(fleeing)->Play("LookAround");
    }

    CheerController* cheer = nullptr;
    Animator* spectator = nullptr;
    RunHumanController* fleeing = nullptr;
    RunHumanController* calm = nullptr;
};

TEST_F(CheerZoneTest, TheTruckDrivingInMakesEveryoneCheerButAFleeingResident) {
    Adopt();
    // The truck comes in by two moves. At z = -9 it is 3 units from the fleeing resident while its
    // centre is still 5 short of the zone's edge, so startRun is already set when the entry is
    // handled.
    truck->SetPosition({0.0f, 0.0f, -9.0f});
    Steps(1);
    ASSERT_TRUE(fleeing->startRun) << "the truck is close to it";
    truck->SetPosition({0.0f, 0.0f, -2.0f});
    Steps(1);
    EXPECT_TRUE(spectator->CurrentStateIs("Cheer")) << "no resident controller: it always cheers";
    EXPECT_TRUE(AnimatorOf(calm)->CurrentStateIs("Cheer"));
    EXPECT_TRUE(AnimatorOf(fleeing)->CurrentStateIs("Run")) << "it keeps running";

    // Leaving does nothing; coming back makes them cheer again.
    ToIdle();
    // The step out here ends the overlap; without it the later move to the origin would be no new
    // entry and nobody would be told to cheer again.
    truck->SetPosition({0.0f, 0.0f, -30.0f});
    Steps(1);
    EXPECT_TRUE(spectator->CurrentStateIs("Idle"));
    // A truck that is not moving calms a fleeing pedestrian at its next danger check. The step
    // after this line clears startRun before the truck comes back in.
    player->moving = false;  // now nobody runs
    Steps(1);
    truck->SetPosition({0.0f, 0.0f, 0.0f});
    Steps(1);
    EXPECT_TRUE(spectator->CurrentStateIs("Cheer"));
    EXPECT_TRUE(AnimatorOf(calm)->CurrentStateIs("Cheer"));
    EXPECT_TRUE(AnimatorOf(fleeing)->CurrentStateIs("Cheer")) << "calm again, it cheers too";
}

TEST_F(CheerZoneTest, OnlyTheTruckStartsTheCheer) {
    Node* ball = scene->CreateNode("Ball");
    ball->SetPosition({0.0f, 0.0f, -30.0f});
    ball->AddComponent<SphereCollider>()->radius = 1.0f;
    Adopt();
    Steps(1);
    ToIdle();
    // With radius 1 at height 1 the ball spans heights 0 to 2 and overlaps the zone, whose box
    // reaches up to 1.5. The truck stays outside throughout, so a cheer could only be the ball's
    // doing.
    ball->SetPosition({0.0f, 1.0f, 0.0f});
    Steps(2);
    EXPECT_TRUE(spectator->CurrentStateIs("Idle"));
    EXPECT_TRUE(AnimatorOf(calm)->CurrentStateIs("LookAround"));
}

// The game's own people, from the shipped templates with their animators: the cheering clip
// calls CheerParticlePlay and then ResetCheer.
class ShippedPeopleTest : public TownsfolkTest {
protected:
    void SetUp() override {
        TownsfolkTest::SetUp();
        std::string error;
        ASSERT_TRUE(MaterialLibrary::Load(std::filesystem::path(SCOOP_SOURCE_DIR) / "content" / "materials.json", error))
            << error;
    }
    // The material library is reached through static calls, so what SetUp loaded would otherwise
    // stay for the next test in the process.
    void TearDown() override { MaterialLibrary::Clear(); }
    // Throws when a template cannot be had, since gtest's ASSERT macros need a function returning
    // void. The truck is wired here because it belongs to the test's scene; a spectator has
    // neither controller and is left as it is. Call Adopt first, as Instantiate is handed no
    // scene.
    Node* Spawn(const char* name, Vec3 at) {
        std::string error;
        Node* proto = templates.Get(name, error);
        if (!proto) throw std::runtime_error(error);
        Node* n = Instantiate(proto, at, math::Identity);
        if (auto* w = n->GetComponent<WalkingPersonController>()) w->Player = truck;
        if (auto* r = n->GetComponent<RunHumanController>()) r->Player = truck;
        return n;
    }
    TemplateLibrary templates{std::filesystem::path(SCOOP_SOURCE_DIR) / "content" / "templates"};
};

TEST_F(ShippedPeopleTest, ACheeringSpectatorCheersOnceAndItsClipResetsIt) {
    Adopt();
    Node* s = Spawn("Spectator", {5.0f, 0.0f, 5.0f});
    auto* fan = s->GetComponent<StaticHumanController>();
    Animator* a = s->GetComponent<Animator>();
    // Counted before the cheer, so the effect added later is the child at exactly this index.
    const int children = s->ChildCount();
    fan->startCheering = true;
    Steps(1);
    EXPECT_TRUE(a->CurrentStateIs("Cheer"));
    // Starts at 1 for the step already taken above. The limit of 300 ends the loop if the clip
    // never resets the flag, and the check after it then fails.
    int frames = 1;
    while (fan->startCheering && frames < 300) {
        Steps(1);
        ++frames;
    }
    EXPECT_FALSE(fan->startCheering) << "the clip's end resets the cheer";
    EXPECT_NEAR(static_cast<float>(frames) * kStep, 1.45f, 0.03f) << "after one cheer";
    // One effect, under the spectator, where the template's own placement puts it.
    ASSERT_EQ(s->ChildCount(), children + 1);
    Node* effect = s->GetChild(children);
    EXPECT_EQ(effect->name, "CheerEffect");
    // The spectator stands unrotated at (5, 0, 5), so an effect left at (0, 3, 0) in the world
    // would have the local position (-5, 3, -5) here.
    EXPECT_EQ(effect->LocalPosition(), Vec3(0.0f, 3.0f, 0.0f));
    // A second cheer would add another child, so the unchanged count shows there was just one. The
    // spent effect is switched off but remains a child.
    Steps(60);
    EXPECT_TRUE(a->CurrentStateIs("Idle")) << "the cheer is over and not played again";
    EXPECT_EQ(s->ChildCount(), children + 1);
    EXPECT_FALSE(effect->ActiveSelf()) << "the burst is over";
}

TEST_F(ShippedPeopleTest, AResidentsCheerPlaysItsEffectResetsAndGoesBackToLookingAround) {
    Adopt();
    Node* n = Spawn("Resident", {0.0f, 0.0f, 0.0f});
    auto* r = n->GetComponent<RunHumanController>();
    Steps(1);
    Animator* a = n->GetComponent<Animator>();
    ASSERT_TRUE(a->CurrentStateIs("LookAround"));
    const int children = n->ChildCount();
    r->startCheering = true;  // as an animation of the scene would
    Steps(1);
    EXPECT_TRUE(a->CurrentStateIs("Cheer"));
    // This looks in the middle of the cheer, where the agent must be held at speed 0; the 60 steps
    // below carry it past the clip's end.
    Steps(30);
    EXPECT_EQ(n->GetComponent<NavAgent>()->speed, 0.0f);
    Steps(60);
    EXPECT_FALSE(r->startCheering);
    EXPECT_EQ(n->ChildCount(), children + 1) << "one effect";
    EXPECT_TRUE(a->CurrentStateIs("LookAround")) << "home, so back to looking around";
}

TEST_F(ShippedPeopleTest, AFrightenedWalkerRunsAndWalksItsLoopAgainOnceTheTruckHasGone) {
    Adopt();
    Node* n = Spawn("Walker", {0.0f, 0.0f, -10.0f});
    auto* w = n->GetComponent<WalkingPersonController>();
    // The points form a square with sides of 20. The walker starts halfway along the south side,
    // 10 units west of its first point.
    for (Vec3 p : {Vec3(10.0f, 0.0f, -10.0f), Vec3(10.0f, 0.0f, 10.0f), Vec3(-10.0f, 0.0f, 10.0f),
                   Vec3(-10.0f, 0.0f, -10.0f)}) {
        Node* point = live->CreateNode("P");
        point->SetPosition(p);
        w->walkPoints.emplace_back(point);
    }
    Animator* a = n->GetComponent<Animator>();
    Steps(30);
    ASSERT_TRUE(a->CurrentStateIs("Walk"));
    EXPECT_GT(n->Position().x, 0.5f) << "walking east to its first point";
    // The truck appears 3 units north of the walker, so a distance above 4 after the flight cannot
    // come from the placement itself.
    truck->SetPosition(n->Position() + Vec3(0.0f, 0.0f, 3.0f));
    Steps(30);
    EXPECT_TRUE(a->CurrentStateIs("Run"));
    EXPECT_TRUE(a->GetBool("Danger"));
    EXPECT_GT(glm::distance(n->Position(), truck->Position()), 4.0f) << "it ran";

    truck->SetPosition({30.0f, 0.0f, 30.0f});
    Steps(30);
    EXPECT_FALSE(w->startRun);
    EXPECT_TRUE(a->CurrentStateIs("Walk"));
    const int aimed = w->i;
    // The index wraps after the fourth point, so one whole round of the 80-unit loop would bring
    // it back to the same value. Keep the step count short of that when changing speeds or points.
    Steps(900);
    EXPECT_NE(w->i, aimed) << "on its loop again";
}

// A house with a red material and the see-through one; the camera's helper and a passer-by.
class SeeThroughTest : public TownsfolkTest {
protected:
    // The house's trigger box spans -3 to 3 along z and the helper's box is 6 long, so at z = -40
    // the helper is well clear and at z = -2, reaching from -5 to 1, it overlaps.
    void SetUp() override {
        TownsfolkTest::SetUp();
        solid = std::make_shared<Material>();
        solid->name = "HouseRed";
        solid->color = {0.9f, 0.1f, 0.1f, 1.0f};
        glass = std::make_shared<Material>();
        glass->name = "Glass";
        glass->transparent = true;
        Node* h = scene->CreateNode("House");
        h->SetPosition({0.0f, 2.0f, 0.0f});
        renderer = h->AddComponent<MeshRenderer>();
        renderer->SetMaterial(solid);
        auto* box = h->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {6.0f, 4.0f, 6.0f};
        house = h->AddComponent<BigHouseController>();
        house->TransparentMat = glass;
        helper = scene->CreateNode("CameraHelper");
        helper->tag = "CameraHelper";
        helper->SetPosition({0.0f, 2.0f, -40.0f});
        helper->AddComponent<BoxCollider>()->size = {2.0f, 2.0f, 6.0f};
    }

    // Compares name and colour, not the pointer: the renderer shows the glass with all four colour
    // components at 0, while the shared asset must keep its own colour.
    bool SeeThrough() const {
        return renderer->SharedMaterial()->name == "Glass" && renderer->SharedMaterial()->color == Vec4(0.0f);
    }
    bool Solid() const {
        return renderer->SharedMaterial()->name == "HouseRed" &&
               renderer->SharedMaterial()->color == Vec4(0.9f, 0.1f, 0.1f, 1.0f);
    }

    MaterialAsset solid, glass;
    MeshRenderer* renderer = nullptr;
    BigHouseController* house = nullptr;
    Node* helper = nullptr;
};

TEST_F(SeeThroughTest, TheHouseIsSeeThroughWhileTheHelperOverlapsItAndInItsOwnLookAfter) {
    Adopt();
    Steps(1);
    EXPECT_EQ(house->startMaterial, solid);
    truck->SetPosition({0.0f, 1.0f, 2.0f});  // the truck's box inside the house is no helper
    Steps(1);
    // Comparing pointers is stricter than Solid(): the renderer must still hold the very asset it
    // was given.
    EXPECT_EQ(renderer->SharedMaterial(), solid.get()) << "a collider without the helper's tag changes nothing";

    helper->SetPosition({0.0f, 2.0f, -2.0f});
    Steps(1);
    EXPECT_TRUE(SeeThrough());
    EXPECT_EQ(glass->color, Vec4(1.0f)) << "the asset itself is not touched";

    // The truck leaving, whatever its tag, makes the house solid on the spot...
    truck->SetPosition({0.0f, 1.0f, 30.0f});
    // Called by hand and checked with no step between, because a step would also deliver the
    // helper's stay and hide the solid look.
    house->OnTriggerExit(*truck->GetComponent<BoxCollider>());
    EXPECT_TRUE(Solid());
    // ...and the helper still inside turns it see-through again in the step (leaving is
    // delivered before staying).
    Steps(1);
    EXPECT_TRUE(SeeThrough());
    Steps(3);
    EXPECT_TRUE(SeeThrough());

    // The helper leaves: the start material in the red it had, not bleached white.
    helper->SetPosition({0.0f, 2.0f, -40.0f});
    Steps(1);
    EXPECT_TRUE(Solid());
    // Solid() looks at what the renderer shows; this checks that the shared asset kept its red as
    // well.
    EXPECT_EQ(solid->color, Vec4(0.9f, 0.1f, 0.1f, 1.0f));
}

}  // namespace
}  // namespace scoop::townsfolktest
