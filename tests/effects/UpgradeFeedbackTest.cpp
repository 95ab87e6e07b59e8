// The upgrade panel answering the finger: a purchase punches, flashes and sparks; a short tap
// is greyed and shakes with a "no"; the step labels say what the next part brings.

#include "EffectsFixture.h"
#include "effects/UpgradeFeedback.h"
#include "engine/animation/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "upgrades/UpdateSpotContainer.h"
#include "upgrades/UpdateSystem.h"

namespace scoop::test {
namespace {

const std::string kRow = "HUD/UpgradePanel/";

class UpgradeFeedbackTest : public EffectsTest {
protected:
    // The truck in the upgrade area, as driving there does: the panel opens.
    void ToUpgradeArea() {
        auto* spot = ActiveScene().FindComponent<UpdateSpotContainer>();
        ASSERT_NE(spot, nullptr);
        Gc().Player->SetPosition(spot->GetNode()->Position());
        Run(20);
        ASSERT_TRUE(At("HUD/UpgradePanel")->ActiveInHierarchy());
    }
    Animator& RowAnimator(const std::string& row) { return *At(kRow + row)->GetComponent<Animator>(); }
    UiImage& Buy(const std::string& row) { return *At(kRow + row + "/Buttons/Buy")->GetComponent<UiImage>(); }
};

TEST_F(UpgradeFeedbackTest, ABoughtLevelPunchesItsRowFlashesItsBarAndSparksOnTheTrucksWheels) {
    Open(1, 1000);
    ToUpgradeArea();
    Tap(kRow + "SpeedRow/Buttons/Buy");
    EXPECT_EQ(Gc().updSystem->speedLevel, 1);
    EXPECT_TRUE(RowAnimator("SpeedRow").CurrentStateIs("Punch"));
    EXPECT_GT(At(kRow + "SpeedRow/Flash")->GetComponent<UiImage>()->color.a, 0.1f) << "the bar flashes";
    Node* wheels = Gc().updSystem->TruckIdWheels[0].wheelsArray[0]->Parent();
    EXPECT_GT(wheels->Find("Sparkle")->GetComponent<ParticleEmitter>()->TakeBurst(), 0)
        << "no sparks on the wheels";
    EXPECT_EQ(audio->CountOf("UpdateSound"), 1);
    EXPECT_FALSE(RowAnimator("CapacityRow").CurrentStateIs("Punch")) << "only the bought row answers";
}

TEST_F(UpgradeFeedbackTest, AButtonTheMoneyDoesNotCoverIsGreyedAndATapOnItShakesWithANo) {
    Open(1, 12);  // speed costs 10, capacity 15
    ToUpgradeArea();
    const Vec4 green = Buy("SpeedRow").color;
    const auto* feedback = ActiveScene().FindComponent<UpgradeFeedback>();
    EXPECT_NE(green, feedback->greyed);
    EXPECT_EQ(Buy("CapacityRow").color, feedback->greyed);

    Tap(kRow + "CapacityRow/Buttons/Buy");
    EXPECT_EQ(Gc().updSystem->capacityLevel, 0) << "the tap still buys nothing";
    EXPECT_EQ(Gc().money, 12);
    EXPECT_TRUE(RowAnimator("CapacityRow").CurrentStateIs("Shake"));
    EXPECT_NE(At(kRow + "CapacityRow/Buttons")->GetComponent<UiRect>()->anchoredPosition.x, -24.0f);
    EXPECT_EQ(audio->CountOf("Refuse"), 1);
    Run(30);
    EXPECT_EQ(At(kRow + "CapacityRow/Buttons")->GetComponent<UiRect>()->anchoredPosition.x, -24.0f);

    // A tap the money covers does not say no; the speed button greys once the money is spent.
    Tap(kRow + "SpeedRow/Buttons/Buy");
    Run(2);
    EXPECT_EQ(Gc().updSystem->speedLevel, 1);
    EXPECT_EQ(audio->CountOf("Refuse"), 1);
    EXPECT_EQ(Buy("SpeedRow").color, feedback->greyed);
}

TEST(UpgradeSteps, TheLabelSaysWhatTheNextWheelContainerOrCabBrings) {
    using F = UpgradeFeedback;
    struct Case {
        int kind, level, models;
        float sinceGain;
        const char* text;
    };
    const Case cases[] = {
        {F::kSpeed, 0, 5, -1.0f, "NEW WHEELS IN 4, +1 SPEED"},
        {F::kSpeed, 3, 5, -1.0f, "NEW WHEELS IN 1, +1 SPEED"},
        // The bar has just emptied: a step gained, for a while.
        {F::kSpeed, 4, 5, 0.5f, "NEW WHEELS! +1 SPEED"},
        {F::kSpeed, 4, 5, -1.0f, "NEW WHEELS IN 4, +1 SPEED"},
        // Past the last wheel set the speed still rises every four levels, up to level 28.
        {F::kSpeed, 17, 5, -1.0f, "+1 SPEED IN 3"},
        {F::kSpeed, 28, 5, -1.0f, "TOP SPEED"},
        {F::kCapacity, 6, 10, -1.0f, "BIGGER CONTAINER IN 2"},
        {F::kCapacity, 36, 10, 0.2f, "BIGGER CONTAINER!"},
        {F::kCapacity, 37, 10, -1.0f, "MORE ROOM EVERY LEVEL"},
        {F::kIncome, 1, 3, -1.0f, "NEW CAB IN 3"},
        {F::kIncome, 8, 3, 0.1f, "NEW CAB!"},
        // No cab is left to show at 12: no step is announced.
        {F::kIncome, 12, 3, 0.1f, "MORE PER NOTE EVERY LEVEL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(F::StepText(c.kind, c.level, c.models, c.sinceGain), c.text);
    }
}

}  // namespace
}  // namespace scoop::test
