/*
 * Checks when the events of an animation clip fire and which components hear them, first through
 * an animator and then through an animation player. The tests build clips in code, advance time by
 * whole engine frames or by one animation step of a chosen length, and compare what a recorder
 * component on the same node has logged. Frames suit checks on either side of a moment, while a
 * single long step makes several events fall due together.
 */
#include "AnimationFixture.h"

namespace scoop::animtest {
namespace {

// Setup points node and recorder at what it has just built, so after a second call Calls() reads
// the newer recorder.
class ClipEvents : public AnimationTest {
protected:
    // A node with an animator whose states are "Main" (the given clip) and "Other" (a clip
    // with one event "Second" at 0.1), and a recorder.
    Animator* Setup(std::shared_ptr<AnimationClip> main, const std::string& name) {
        main->Finish();
        auto other = Clip("other", 0.5f);
        other->AddEvent(0.1f, "Second");
        other->Finish();
        auto c = std::make_shared<AnimatorController>(name);
        // Tests expect the animator to start in "Main" without a Play call; "Other" is entered
        // only on request.
        c->AddState("Main", main).AddState("Other", other);
        node = MakeNode(name);
        Animator* a = MakeAnimator(node, c);
        recorder = node->AddComponent<EventRecorder>();
        return a;
    }
    std::vector<std::string>& Calls() { return recorder->calls; }

    Node* node = nullptr;
    EventRecorder* recorder = nullptr;
};

TEST_F(ClipEvents, EventAtTheEndFiresOncePerPlay) {
    auto clip = Clip("close", 0.5f);
    clip->AddEvent(0.5f, "Hit");
    Animator* a = Setup(clip, "EndOnce");

    // 29 frames are about 0.483 s, just short of the event at 0.5 s.
    Frames(29);
    EXPECT_TRUE(Calls().empty());
    Frames(60);  // reaches the end and stays there
    EXPECT_EQ(Calls(), std::vector<std::string>{"Hit"});
    // Playing the state it already rests in starts the clip again, so its end event fires a second
    // time.
    a->Play("Main");
    Frames(60);
    EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(ClipEvents, EventAtTimeZeroFiresWhenTheStateIsEntered) {
    auto clip = Clip("start", 1.0f);
    clip->AddEvent(0.0f, "Hit");
    Animator* a = Setup(clip, "StartEvent");
    Frames(1);
    EXPECT_EQ(Calls().size(), 1u);
    // Later steps move on from time zero and must not fire its event again.
    Frames(10);
    EXPECT_EQ(Calls().size(), 1u);
    a->Play("Main", 0, 0.0f);
    EXPECT_EQ(Calls().size(), 1u) << "events fire at the animation step, not inside Play";
    Frames(1);
    EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(ClipEvents, DisabledAnimatorFiresNothing) {
    auto clip = Clip("close", 0.5f);
    clip->AddEvent(0.5f, "Hit");
    Animator* a = Setup(clip, "Disabled");
    // Ten frames are about 0.167 s, so the event is still ahead when the animator is disabled; the
    // next 60 would have passed it.
    Frames(10);
    a->SetEnabled(false);
    Frames(60);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(ClipEvents, AnEventThatDisablesTheAnimatorStopsTheLaterOnesOfTheSameStep) {
    // The recycler's item: Convert, then MoveToStack disables the animator before the end.
    auto clip = Clip("item", 1.0f);
    clip->AddEvent(0.2f, "Hit").AddEvent(0.4f, "Stop").AddEvent(0.6f, "Hit").AddEvent(1.0f, "Hit");
    Setup(clip, "Item");
    // One step covers the whole clip, so all four events are due in it. The recorder's Stop
    // disables the animator at 0.4 s, which must cut off the two Hits after it.
    Animate(1.0f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Hit", "Stop"}));
    // The Hits that were cut off must not be delivered late by a further step.
    Animate(1.0f);
    EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(ClipEvents, AnEventThatPlaysAnotherStateDropsTheRestOfTheOldClip) {
    auto clip = Clip("switcher", 1.0f);
    clip->AddEvent(0.2f, "Replay").AddEvent(0.5f, "Hit");
    Animator* a = Setup(clip, "Switcher");
    // The step passes both 0.2 and 0.5, but Replay has switched states by then. The 0.4 s left
    // over is not spent on "Other" either, or its event at 0.1 would already show here.
    Animate(0.6f);
    EXPECT_EQ(Calls(), std::vector<std::string>{"Replay"});
    EXPECT_TRUE(a->CurrentStateIs("Other"));
    Animate(0.2f);  // Other's event at 0.1
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Replay", "Second"}));
}

TEST_F(ClipEvents, ArgumentsReachTheBoundAction) {
    auto clip = Clip("args", 1.0f);
    ActionArg i;
    i.kind = ActionArg::Kind::Int;
    i.i = 7;
    i.f = 7.0f;
    ActionArg f;
    f.kind = ActionArg::Kind::Float;
    f.f = 0.25f;
    ActionArg s;
    s.kind = ActionArg::Kind::String;
    s.s = "Resize";
    // Added out of time order on purpose: the calls are expected by event time, 0.1, 0.2, then
    // 0.3.
    clip->AddEvent(0.3f, "TakeFloat", f).AddEvent(0.1f, "TakeInt", i).AddEvent(0.2f, "TakeString", s);
    Setup(clip, "Args");
    Frames(30);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"int 7", "string Resize", "float 0.250000"}));
}

TEST_F(ClipEvents, EveryComponentBindingTheActionHearsIt) {
    auto clip = Clip("shared", 0.5f);
    clip->AddEvent(0.25f, "Hit").AddEvent(0.3f, "NobodyBindsThis");
    Setup(clip, "Shared");
    auto* other = node->AddComponent<OtherListener>();
    LogCapture log;
    // 60 frames run well past the end of this 0.5 s clip, which does not loop, so each event comes
    // up once and the unbound name logs a single line.
    Frames(60);
    EXPECT_EQ(Calls().size(), 1u);
    EXPECT_EQ(other->hits, 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("'NobodyBindsThis' of clip 'shared' on 'Shared': no component binds it"));
}

// The engine's node action is the node's: called once however many components the node has
// (a bad argument logs one line, not one per component), and switching off ends the clip.
TEST_F(ClipEvents, TheSetActiveEventSwitchesTheAnimatorsNodeOnce) {
    // 2 is neither on nor off, so this event must leave the node active and only log.
    ActionArg bad{ActionArg::Kind::Int, 2, 2.0f, {}};
    ActionArg off{ActionArg::Kind::Int, 0, 0.0f, {}};
    auto clip = Clip("closing", 0.5f);
    clip->AddEvent(0.2f, "SetActive", bad).AddEvent(0.5f, "SetActive", off);
    Setup(clip, "Closing");
    node->AddComponent<OtherListener>();
    LogCapture log;
    // 20 frames are about 0.333 s, between the two events; the next 20 pass the one at 0.5 s.
    Frames(20);
    EXPECT_TRUE(node->ActiveSelf());
    EXPECT_EQ(log.Count("SetActive on 'Closing': the argument is not 1 or 0"), 1);
    Frames(20);
    EXPECT_FALSE(node->ActiveSelf());
    EXPECT_EQ(log.Lines().size(), 1u) << "no component was left without the action";
}

TEST_F(ClipEvents, LoopingClipFiresEveryLoopAndOneLongStepMatchesManyShortOnes) {
    // Builds a new clip for each Setup, so the two runs share no clip. Each event carries its time
    // in hundredths, which makes the recorded order readable.
    auto make = [] {
        auto clip = Clip("loop", 0.25f, true);
        ActionArg arg;
        arg.kind = ActionArg::Kind::Int;
        for (float t : {0.0f, 0.1f, 0.25f}) {
            arg.i = static_cast<int>(t * 100.0f);
            clip->AddEvent(t, "TakeInt", arg);
        }
        return clip;
    };
    Setup(make(), "ShortSteps");
    // Eight steps of 0.125 s make 1 s, four loops of 0.25 s. Both lengths are exact in binary, so
    // every second step lands exactly on a loop's end.
    for (int i = 0; i < 8; ++i) Animate(0.125f);
    // Copied because the next Setup replaces recorder.
    const std::vector<std::string> shortSteps = recorder->calls;
    Setup(make(), "LongStep");
    Animate(1.0f);

    const std::vector<std::string> oneLoop{"int 0", "int 10", "int 25"};
    std::vector<std::string> expected;
    // Four loops of three calls plus the final "int 0" make 13 entries.
    for (int loop = 0; loop < 4; ++loop) expected.insert(expected.end(), oneLoop.begin(), oneLoop.end());
    expected.push_back("int 0");  // the fourth loop's end is the fifth's start
    EXPECT_EQ(shortSteps, expected);
    EXPECT_EQ(recorder->calls, expected);
}

using Players = AnimationTest;

TEST_F(Players, IsPlayingDuringTheClipAndNotAfter) {
    Node* bar = MakeNode("SpeedLevel");
    auto* player = bar->AddComponent<AnimationPlayer>();
    auto stripe = Clip("UpdateStripe", 0.5f);
    stripe->AddEvent(0.5f, "Hit");
    stripe->Finish();
    player->AddClip(stripe);
    auto* rec = bar->AddComponent<EventRecorder>();

    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(player->Play("UpdateStripe"));
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(player->IsPlaying("UpdateStripe"));
    EXPECT_FALSE(player->IsPlaying("Other"));
    // The clip lasts 30 frames: it is still playing after 29 and over after 31.
    Frames(29);
    EXPECT_TRUE(player->IsPlaying());
    Frames(2);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(rec->calls, std::vector<std::string>{"Hit"});

    player->Play("UpdateStripe");
    Frames(10);
    player->Play("UpdateStripe");  // restarts
    // 35 frames after the first of these two Plays would be past the end, but only 25, about 0.417
    // s, have run since the restart.
    Frames(25);
    EXPECT_TRUE(player->IsPlaying());
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    // Long enough to have reached the event at 0.5 s had the clip gone on; the one recorded Hit is
    // from the first play.
    Frames(30);
    EXPECT_EQ(rec->calls.size(), 1u) << "a stopped clip fires nothing";

    LogCapture log;
    EXPECT_FALSE(player->Play("Missing"));
    EXPECT_TRUE(log.Contains("no clip 'Missing'"));
}

TEST_F(Players, LoopingClipKeepsPlayingAndPlayAutomaticallyStartsOnEnable) {
    // The player below names its clip by string, so the clip has to be in the library before the
    // node is switched on.
    AnimationLibrary::AddClip([] {
        auto c = std::make_shared<AnimationClip>("Spin", 0.2f, true);
        c->Finish();
        return c;
    }());
    Node* n = MakeNode("Spinner");
    // Switched off first, so that the clip list and the automatic start are set before the player
    // is enabled.
    n->SetActive(false);
    auto* player = n->AddComponent<AnimationPlayer>();
    player->clips = {"Spin"};
    player->playAutomatically = true;
    EXPECT_FALSE(player->IsPlaying());
    n->SetActive(true);
    EXPECT_TRUE(player->IsPlaying("Spin"));
    Frames(60);
    EXPECT_TRUE(player->IsPlaying());
    // 60 frames are 1 s, five loops of 0.2 s: normalized time keeps counting loops instead of
    // wrapping at 1. The tolerance absorbs rounding over the summed steps.
    EXPECT_NEAR(player->NormalizedTime(), 5.0f, 1e-3f);
}

}  // namespace
}  // namespace scoop::animtest
