// A full container in the window: the full sign comes with the load beside it and an arrow at
// the truck's nose that points to the recycler.
#include "PlayWindowFixture.h"
#include "collection/TrashHolder.h"
#include "engine/scene/Scene.h"
#include "upgrades/UpdateSystem.h"

namespace scoop::test {
namespace {

// Level 5: the claw level's hint (level 3) would fly the camera away at the start.
constexpr int kLevel = 4;

class FullPointerWindowTest : public PlayWindowTest {
protected:
    void SetUp() override { OpenLevel(kLevel); }
};

TEST_F(FullPointerWindowTest, AFullContainerShowsTheLoadAndAnArrowToTheRecycler) {
    Node* arrow = Level().FindPath("RecyclerArrow/Arrow");
    ASSERT_NE(arrow, nullptr);
    StepFrames(10);
    EXPECT_FALSE(arrow->ActiveInHierarchy()) << "no arrow while there is room";

    // The level's own trash put into the container's slots, all but one.
    GameController* gc = GameController::instance.Get();
    auto* holder = gc->updSystem->ActiveContainerModel()->GetComponent<TrashHolder>();
    Node* slots = holder->_parent.Get();
    ASSERT_TRUE(slots && slots->ChildCount() > 2);
    const int room = slots->ChildCount();
    Node* trash = gc->garbageParent.Get();
    for (int k = 0; k + 1 < room; ++k) {
        Node* piece = trash->GetChild(0);
        piece->SetParent(slots->GetChild(k), false);
        piece->SetLocalPosition(Vec3(0.0f));
    }
    PlaceTruck(Truck()->Position(), Vec3(1.0f, 0.0f, 0.0f));
    StepFrames(30);
    RunFrames(1);
    Keep("full-pointer.png");

    ASSERT_TRUE(Level().FindPath("HUD/FullIndicator/Label")->ActiveInHierarchy()) << "the full sign";
    const Node* load = Level().FindPath("HUD/FullIndicator/Label/Load");
    EXPECT_EQ(load->GetComponent<UiText>()->text, std::to_string(room - 1) + "/" + std::to_string(room));
    ASSERT_TRUE(arrow->ActiveInHierarchy());
    const Vec3 toRecycler = Level().FindPath("Recycler")->Position() - Truck()->Position();
    const Vec3 pointing = arrow->Forward();
    EXPECT_GT(glm::dot(glm::normalize(Vec3(toRecycler.x, 0.0f, toRecycler.z)), pointing), 0.99f)
        << "it points to the recycler";
    EXPECT_LT(glm::distance(arrow->Position(), Truck()->Position()), 0.01f) << "from the truck";
}

}  // namespace
}  // namespace scoop::test
