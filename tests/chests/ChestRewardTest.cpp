/*
 * Follows the chest reward and the free reward from offer to payout, and the panel from showing to
 * closing. A test builds a level, switches the chest on because the draw may have hidden it, then
 * drives the truck through it or raises the progress. The group puts the amount on the panel, and
 * ClaimReward pays it: the free reward at once, a chest's once the SDK double delivers the video
 * result. The audio and SDK doubles are cleared before the steps whose sounds or calls are counted
 * from zero.
 */
#include "ChestFixture.h"
#include "engine/scene/Registry.h"

namespace scoop::testing {
namespace {

using Kind = RecordingSdk::CallKind;
using ChestReward = ChestTest;

TEST_F(ChestReward, ATouchedChestOffersItsAmountOnThePanelAndIsUsedUp) {
    struct Case {
        const char* what;
        int waitFrames;
        int sceneSet;
        bool computed;
    };
    const Case cases[] = {
        {"within 2 s: the scene-set default", 0, 0, false},
        {"within 2 s: a scene-set amount", 30, 250, false},
        {"after 2 s: the worked-out amount", 130, 250, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ChestLevel c = Build({.sceneSetReward = k.sceneSet});
        Chest* chest = c.chests[1];
        Reveal(chest);
        Frames(k.waitFrames);
        // Read before the touch, so the label and tReward are compared with what the chest held
        // when the truck reached it.
        const int amount = chest->reward;
        if (k.computed) {
            EXPECT_GE(amount, 816);
        } else {
            EXPECT_EQ(amount, k.sceneSet);
        }
        audio->Clear();
        Touch(c, chest);
        EXPECT_EQ(Plays("ChestSound"), 1);
        EXPECT_FALSE(chest->GetNode()->ActiveSelf());
        EXPECT_TRUE(c.panel->ActiveSelf());
        EXPECT_FALSE(c.g1->ActiveSelf());
        EXPECT_TRUE(c.g2->ActiveSelf());
        // The label puts a space before the number and a dollar sign after it: 250 reads " 250$".
        EXPECT_EQ(c.label->text, " " + std::to_string(amount) + "$");
        EXPECT_EQ(c.group->tReward, amount);
        // Used up: driving over its place again offers nothing more.
        c.panel->SetActive(false);
        // The sounds were not cleared since the first touch, so a count still at 1 means this
        // second pass played nothing.
        Touch(c, chest);
        EXPECT_EQ(Plays("ChestSound"), 1);
        EXPECT_FALSE(c.panel->ActiveSelf());
    }
}

TEST_F(ChestReward, OnlyTheTruckOpensAChest) {
    ChestLevel c = Build({});
    Chest* chest = c.chests[0];
    Reveal(chest);
    // The truck keeps its collider and its path, so the tag is all that differs from a touch that
    // opens the chest.
    c.level.player->tag = "Untagged";
    Touch(c, chest);
    EXPECT_TRUE(chest->GetNode()->ActiveSelf());
    EXPECT_FALSE(c.panel->ActiveSelf());
    EXPECT_EQ(Plays("ChestSound"), 0);
}

TEST_F(ChestReward, AVideoCreditsTheOfferOnlyWhenWatchedAndReadsTheAmountWhenItEnds) {
    struct Case {
        const char* what;
        bool ready;
        bool success;
        int claims;
        int laterOffer;  // another chest's amount offered before the video ends; 0 for none
        int credited;
    };
    const Case cases[] = {
        {"watched", true, true, 1, 0, 300},
        {"skipped: nothing, and the offer stands", true, false, 1, 0, 0},
        {"not ready: it fails", false, true, 1, 0, 0},
        {"claimed twice: two videos, credited twice", true, true, 2, 0, 600},
        {"a later offer before it ends: the later amount", true, true, 1, 520, 520},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ChestLevel c = Build({.sceneSetReward = 300});
        Reveal(c.chests[0]);
        Touch(c, c.chests[0]);
        sdk->SetRewardedVideoReady(k.ready);
        sdk->SetVideoOutcome(k.success);
        sdk->ClearCalls();
        const int money = c.Game().money;
        // Claimed by name through the registry, which also proves that the method is registered
        // under that name.
        for (int i = 0; i < k.claims; ++i) ASSERT_TRUE(Registry::Invoke(*c.group, "ClaimReward"));
        // The video is requested even when none is ready; that case fails later, when the result
        // is delivered.
        EXPECT_EQ(sdk->Count(Kind::ShowRewardedVideo), k.claims);
        // Nothing is credited before the SDK reports, and the claim leaves the panel as it is.
        EXPECT_EQ(c.Game().money, money);
        EXPECT_TRUE(c.panel->ActiveSelf());
        // Replaces the 300 in tReward with 520 while the video is still pending. The payout reads
        // tReward when the video ends, so 520 is credited and the 300 is lost.
        if (k.laterOffer) c.group->ShowReward(k.laterOffer);
        audio->Clear();
        sdk->DeliverPending();
        // A claim does not use up the offer, so two claims pay 300 + 300 = 600.
        EXPECT_EQ(c.Game().money, money + k.credited);
        EXPECT_EQ(Stored().money, money + k.credited) << "saved";
        // One sound for each video that paid: two after a double claim, none after a skipped or
        // failed one.
        EXPECT_EQ(Plays("MoneySound"), k.credited ? k.claims : 0);
        EXPECT_EQ(c.group->tReward, k.laterOffer ? k.laterOffer : 300) << "the claim never clears the offer";
    }
}

TEST_F(ChestReward, AVideoEndingAfterItsLevelIsGoneDoesNothing) {
    ChestLevel c = Build({.sceneSetReward = 300});
    Reveal(c.chests[0]);
    Touch(c, c.chests[0]);
    sdk->SetRewardedVideoReady(true);
    c.group->ClaimReward();
    const int money = c.Game().money;
    // The next level starts while the video plays.
    ChestLevel next = Build({.seed = 9});
    Step();
    // The count of 1 shows that the late result really was delivered, so the unchanged money is
    // not just a callback that never ran.
    EXPECT_EQ(sdk->DeliverPending(), 1);
    // Build stores the same starting record again, so the first level's money is also what the new
    // level should hold.
    EXPECT_EQ(next.Game().money, money);
    EXPECT_EQ(Stored().money, money);
}

TEST_F(ChestReward, TheFreeRewardIsOfferedAtNinetyPercentAndClaimedWithoutAVideo) {
    struct Case {
        int maxReachedLvl;
        int amount;
    };
    // The free amount is 500 for each level reached: 3 gives 1500, and 0 gives an offer of 0 that
    // can still be claimed.
    for (const Case& k : {Case{3, 1500}, Case{0, 0}}) {
        SCOPED_TRACE("maxReachedLvl " + std::to_string(k.maxReachedLvl));
        ChestLevel c = Build({.maxReachedLvl = k.maxReachedLvl});
        c.Game().currentProgress = 0.89f;
        Frames(3);
        EXPECT_FALSE(c.panel->ActiveSelf());
        c.Game().currentProgress = 0.95f;
        Step();
        EXPECT_TRUE(c.group->freePr);
        EXPECT_TRUE(c.panel->ActiveSelf());
        EXPECT_TRUE(c.g1->ActiveSelf());
        EXPECT_FALSE(c.g2->ActiveSelf());
        EXPECT_EQ(c.label->text, " " + std::to_string(k.amount) + "$");
        // Offered again every frame: a closed panel comes back.
        c.panel->SetActive(false);
        Step();
        EXPECT_TRUE(c.panel->ActiveSelf());

        const int money = c.Game().money;
        sdk->ClearCalls();
        audio->Clear();
        // The same method as for a chest offer; while freePr is set it pays directly and asks for
        // no video.
        c.group->ClaimReward();
        EXPECT_EQ(c.Game().money, money + k.amount);
        EXPECT_EQ(Stored().money, money + k.amount);
        EXPECT_EQ(sdk->Count(Kind::ShowRewardedVideo), 0);
        // The sounds play even for nothing, completion first.
        ASSERT_EQ(audio->Plays().size(), 2u);
        EXPECT_EQ(audio->Plays()[0].clipName, "CompleteLevelSound");
        EXPECT_EQ(audio->Plays()[1].clipName, "MoneySound");
        // Progress is still 0.95 here, so it is freeClaimed that keeps the offer from coming back
        // in the next frame.
        EXPECT_TRUE(c.group->freeClaimed);
        EXPECT_FALSE(c.group->freePr);
        // Claimed: never offered again in this scene.
        c.panel->SetActive(false);
        Frames(5);
        EXPECT_FALSE(c.panel->ActiveSelf());
    }
}

TEST_F(ChestReward, AChestTouchedWhileTheFreeRewardIsOfferedGivesWayToItNextFrame) {
    ChestLevel c = Build({.maxReachedLvl = 2, .sceneSetReward = 300});
    Reveal(c.chests[0]);
    c.Game().currentProgress = 1.0f;
    Step();
    ASSERT_TRUE(c.group->freePr);
    audio->Clear();
    c.level.player->SetPosition(c.chests[0]->GetNode()->Position());
    // The trigger step comes before the group's update in a frame, so the frame that opens the
    // chest already ends with the free reward back on the panel.
    Frames(2);
    EXPECT_EQ(Plays("ChestSound"), 1);
    // The chest is used up although its own offer of 300 was replaced before it could be claimed.
    EXPECT_FALSE(c.chests[0]->GetNode()->ActiveSelf());
    EXPECT_TRUE(c.g1->ActiveSelf());
    EXPECT_FALSE(c.g2->ActiveSelf());
    EXPECT_EQ(c.label->text, " 1000$");
    // With a video ready, a claim that wrongly took the chest's path would show up as an SDK call
    // and a different credit.
    sdk->SetRewardedVideoReady(true);
    sdk->ClearCalls();
    const int money = c.Game().money;
    c.group->ClaimReward();
    sdk->DeliverPending();
    EXPECT_EQ(c.Game().money, money + 1000);
    EXPECT_EQ(sdk->Count(Kind::ShowRewardedVideo), 0);
}

TEST_F(ChestReward, NineOfTenPiecesGoneLightsTheConfettiButOffersNoFreeReward) {
    ChestLevel c = Build({.pieces = 10});
    // The fixture leaves this reference unset, so the component must have found the child under
    // its own node.
    ASSERT_EQ(c.confetti->Confetti.Get(), c.confettiChild);
    Step();
    EXPECT_FALSE(c.confettiChild->ActiveSelf());
    auto takeAll = [&](int left) {
        while (c.level.garbage->ChildCount() > left) {
            c.level.garbage->GetChild(c.level.garbage->ChildCount() - 1)->Destroy();
            // Destroy takes effect during a frame; without this step the child count would not
            // fall and the loop would not move on.
            Step();
        }
        c.Game().RecalculateProgress();
        Step();
    };
    takeAll(1);
    EXPECT_EQ(c.Game().currentProgress, 0.9f);
    // The float nearest to 0.9 is about 0.89999998. Compared with 0.9f it reaches the threshold,
    // but widened and compared with the double 0.9 it stays just below.
    EXPECT_LT(static_cast<double>(c.Game().currentProgress), 0.9);
    EXPECT_TRUE(c.confettiChild->ActiveSelf()) << "the float comparison";
    EXPECT_FALSE(c.panel->ActiveSelf()) << "the double comparison";
    EXPECT_FALSE(c.group->freePr);
    // Ten of ten gives exactly 1, which passes both comparisons.
    takeAll(0);
    EXPECT_TRUE(c.group->freePr);
    EXPECT_TRUE(c.panel->ActiveSelf());
    // Never switched off by the level.
    c.Game().currentProgress = 0.0f;
    Frames(3);
    EXPECT_TRUE(c.confettiChild->ActiveSelf());
}

TEST_F(ChestReward, TheFreeRewardIsOfferedAgainWhenTheLevelIsLoadedAgain) {
    ChestLevel first = Build({.maxReachedLvl = 2});
    first.Game().currentProgress = 0.95f;
    Step();
    first.group->ClaimReward();
    ASSERT_TRUE(first.group->freeClaimed);
    ChestLevel again = Build({.maxReachedLvl = 2});
    // The claim is remembered by the component and not in the saved record, so a newly built level
    // starts with it unset.
    EXPECT_FALSE(again.group->freeClaimed);
    again.Game().currentProgress = 0.95f;
    Step();
    EXPECT_TRUE(again.group->freePr);
    EXPECT_TRUE(again.panel->ActiveSelf());
}

// The panel's own animator, as the levels use it: "Close" ends by calling DisableGO.
TEST_F(ChestReward, ClosingThePanelPlaysCloseAndSwitchesItOffAtTheEnd) {
    for (bool openCloser : {false, true}) {
        SCOPED_TRACE(openCloser ? "UIOpenCloser" : "ChestUIController");
        ChestLevel c = Build({.openCloser = openCloser});
        // The two closers share no type but Behaviour, so the cast gives both branches of the
        // conditional one pointer type.
        Behaviour* closer = openCloser ? static_cast<Behaviour*>(c.panel->GetComponent<UIOpenCloser>())
                                       : c.panel->GetComponent<ChestUIController>();
        ASSERT_NE(closer, nullptr);
        c.group->ShowReward(40);
        Frames(20);
        auto* animator = c.panel->GetComponent<Animator>();
        EXPECT_TRUE(animator->CurrentStateIs("Open"));
        if (auto* ui = dynamic_cast<ChestUIController*>(closer)) {
            ui->Open();
            EXPECT_TRUE(animator->CurrentStateIs("Open")) << "Open has no effect";
        }
        // Close switches the animator state at once, but the panel stays active until the clip
        // ends: still on after 6 frames, off after 26.
        ASSERT_TRUE(Registry::Invoke(*closer, "Close"));
        EXPECT_TRUE(animator->CurrentStateIs("Close"));
        Frames(6);
        EXPECT_TRUE(c.panel->ActiveSelf());
        // Closing, the panel takes no second claim.
        EXPECT_FALSE(c.freeClaim->ActiveInHierarchy());
        EXPECT_FALSE(c.videoClaim->ActiveInHierarchy());
        Frames(20);
        EXPECT_FALSE(c.panel->ActiveSelf());
        // Offered again, it pops in afresh.
        c.group->ShowReward(41);
        EXPECT_TRUE(c.panel->ActiveSelf());
        EXPECT_TRUE(animator->CurrentStateIs("Open"));
        // The state is Open as soon as the offer is shown, but the animator switches the claim
        // controls back on only when it next runs.
        Step();
        EXPECT_TRUE(c.videoClaim->ActiveInHierarchy());
    }
}

}  // namespace
}  // namespace scoop::testing
