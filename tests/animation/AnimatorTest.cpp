/*
 * Checks how an animator moves between states, both through transitions and through direct Play
 * calls. Controllers are built in code, handed to MakeAnimator, which finishes and attaches them,
 * and then driven by setting parameters and stepping time. Frames goes through the engine at 1/60
 * s a step, so 6 frames are 0.1 s; Animate steps the scene directly and takes any length, even
 * zero. Setting a parameter moves nothing by itself: transitions are looked at during a step,
 * while Play switches at once.
 */
#include "AnimationFixture.h"

namespace scoop::animtest {
namespace {

using AnimatorTransitions = AnimationTest;

TEST_F(AnimatorTransitions, BoolSwitchesBothWays) {
    auto c = std::make_shared<AnimatorController>("BoolSwitch");
    // Hidden is added first and no default is named, so it is the state the animator starts in.
    c->AddBool("Full").AddState("Hidden", Clip("h", 1.0f, true)).AddState("Shown", Clip("s", 1.0f, true));
    c->AddTransition("Hidden", "Shown").If("Full");
    c->AddTransition("Shown", "Hidden").IfNot("Full");
    Animator* a = MakeAnimator(MakeNode("Indicator"), c);

    EXPECT_EQ(a->CurrentStateName(), "Hidden");
    Frames(3);
    EXPECT_TRUE(a->CurrentStateIs("Hidden"));
    a->SetBool("Full", true);
    EXPECT_TRUE(a->GetBool("Full"));
    Frames(1);
    EXPECT_TRUE(a->CurrentStateIs("Shown"));
    Frames(3);
    EXPECT_TRUE(a->CurrentStateIs("Shown"));  // stays while the bool holds
    a->SetBool("Full", false);
    Frames(1);
    EXPECT_TRUE(a->CurrentStateIs("Hidden"));
}

// A trigger stays set until a transition that tests it fires, however many states are passed
// meanwhile.
TEST_F(AnimatorTransitions, TriggerIsConsumedOnlyByTheTransitionThatUsesIt) {
    auto c = std::make_shared<AnimatorController>("TriggerUse");
    // Jump lasts 0.1 s, which is 6 frames; the frame counts below are chosen around that.
    c->AddTrigger("Go").AddState("Idle", Clip("i", 1.0f, true)).AddState("Jump", Clip("j", 0.1f));
    c->AddTransition("Idle", "Jump").If("Go");
    c->AddTransition("Jump", "Idle").ExitTime(1.0f);
    Animator* a = MakeAnimator(MakeNode("Jumper"), c);

    a->SetTrigger("Go");
    Frames(1);
    EXPECT_TRUE(a->CurrentStateIs("Jump"));
    Frames(10);
    EXPECT_TRUE(a->CurrentStateIs("Idle"));
    Frames(10);
    EXPECT_TRUE(a->CurrentStateIs("Idle")) << "the trigger was consumed: no second jump";

    // Set while in a state that does not use it, it waits for one that does.
    a->SetTrigger("Go");
    // Leaves Idle before any step has looked at the trigger, so it is still set when Jump begins.
    a->Play("Jump");
    Frames(1);
    EXPECT_TRUE(a->CurrentStateIs("Jump"));
    // Ten frames let Jump's six run out and Idle be passed, but are too few for the second Jump to
    // end as well, so the animator is caught inside it.
    Frames(10);  // back in Idle, where the pending trigger fires at once
    EXPECT_TRUE(a->CurrentStateIs("Jump"));

    a->SetTrigger("Go");
    a->ResetTrigger("Go");
    Frames(20);
    EXPECT_TRUE(a->CurrentStateIs("Idle"));
}

// An exit time and a condition must both hold. The exit time is a lower limit, not a moment to be
// hit, so a condition that comes true later still fires.
TEST_F(AnimatorTransitions, ExitTimeWaitsForTheNormalisedTimeThenForTheConditions) {
    auto c = std::make_shared<AnimatorController>("ExitTimes");
    c->AddBool("Ready").AddState("A", Clip("a", 1.0f)).AddState("B", Clip("b", 1.0f));
    c->AddTransition("A", "B").ExitTime(0.5f).If("Ready");
    Animator* a = MakeAnimator(MakeNode("Waiter"), c);

    a->SetBool("Ready", true);
    Animate(0.4f);
    // A zero step adds no time but lets transitions be checked at 0.4, which is short of the exit
    // time of 0.5 even though Ready is true.
    Animate(0.0f);
    EXPECT_TRUE(a->CurrentStateIs("A"));
    EXPECT_NEAR(a->NormalizedTime(), 0.4f, 1e-6f);

    a->SetBool("Ready", false);
    Animate(0.2f);  // past the exit time, condition false
    // 0.4 + 0.2 + 0.5 gives 1.1 on a clip of 1 s that does not loop.
    Animate(0.5f);  // the clip has ended; its state stays
    EXPECT_TRUE(a->CurrentStateIs("A"));
    EXPECT_GT(a->NormalizedTime(), 1.0f) << "a finished state keeps counting";

    a->SetBool("Ready", true);
    // Nothing but the condition has changed, so this step shows that the passed exit time still
    // counts. With no time added, B is entered at exactly 0.
    Animate(0.0f);
    EXPECT_TRUE(a->CurrentStateIs("B"));
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.0f);
}

TEST_F(AnimatorTransitions, ExitTimeAloneLeavesAtTheEndOfTheClip) {
    auto c = std::make_shared<AnimatorController>("ExitAtEnd");
    c->AddState("Open", Clip("open", 0.5f)).AddState("Idle", Clip("idle", 1.0f, true));
    c->AddTransition("Open", "Idle").ExitTime(1.0f);
    Animator* a = MakeAnimator(MakeNode("Panel"), c);

    // The clip's 0.5 s are 30 frames, so 29 stop just short of its end. The three that follow
    // leave room for rounding and for the step in which the switch is made.
    Frames(29);
    EXPECT_TRUE(a->CurrentStateIs("Open"));
    Frames(3);
    EXPECT_TRUE(a->CurrentStateIs("Idle"));
}

// A transition from "any" whose condition stays true must not fire again once its target is the
// current state, or Run would hang at its start.
TEST_F(AnimatorTransitions, AnyStateTransitionFiresFromEveryStateWithoutRestartingItself) {
    auto c = std::make_shared<AnimatorController>("Pedestrian");
    c->AddBool("Danger")
        .AddState("Walk", Clip("w", 1.0f, true))
        .AddState("LookAround", Clip("l", 1.0f, true));
    c->AddState("Run", Clip("r", 1.0f, true));
    c->AddTransition("any", "Run").If("Danger");
    c->AddTransition("Run", "Walk").IfNot("Danger");
    Animator* a = MakeAnimator(MakeNode("Walker"), c);

    for (const char* from : {"Walk", "LookAround"}) {
        // Danger has to be cleared before the step below, or the any transition would pull the
        // animator straight out of the state under test. On the second pass Play also leaves Run
        // before its own way back to Walk can fire.
        a->SetBool("Danger", false);
        a->Play(from);
        Frames(1);
        ASSERT_TRUE(a->CurrentStateIs(from));
        a->SetBool("Danger", true);
        Frames(1);
        EXPECT_TRUE(a->CurrentStateIs("Run")) << "from " << from;
    }
    // Had Run been entered anew on each frame, its time would stay near 1/60 instead of reaching
    // 31/60.
    Frames(30);
    // Entered and advanced in the same frame, then 30 more.
    EXPECT_NEAR(a->NormalizedTime(), 31.0f / 60.0f, 1e-3f) << "Run was not re-entered every frame";
    a->SetBool("Danger", false);
    Frames(1);
    EXPECT_TRUE(a->CurrentStateIs("Walk"));
}

// Both transitions wait for the same trigger, and the state's own is added first, so the result
// comes from the rule and not from the order of adding.
TEST_F(AnimatorTransitions, AnyStateIsCheckedBeforeTheStatesOwn) {
    auto c = std::make_shared<AnimatorController>("Priority");
    c->AddTrigger("Go").AddState("Start").AddState("Own").AddState("Any");
    c->AddTransition("Start", "Own").If("Go");
    c->AddTransition("any", "Any").If("Go");
    Animator* a = MakeAnimator(MakeNode("Prio"), c);
    a->SetTrigger("Go");
    Frames(1);
    EXPECT_TRUE(a->CurrentStateIs("Any"));
}

struct CompareCase {
    const char* name;
    bool isInt;
    AnimatorCondition::Mode mode;
    double threshold;
    // Held as a float for both kinds; int cases cast it before setting the parameter.
    float value;
    // Whether one step must take the animator from From to To.
    bool moves;
};

TEST_F(AnimatorTransitions, NumberConditions) {
    using M = AnimatorCondition::Mode;
    // Greater and Less are strict, so a value equal to the threshold does not move. The float case
    // at the limit uses 0.5, which float and double both hold exactly, so the comparison is a true
    // tie.
    const CompareCase cases[] = {
        {"int greater, above", true, M::Greater, 2, 3, true},
        {"int greater, equal", true, M::Greater, 2, 2, false},
        {"int less, below", true, M::Less, 2, 1, true},
        {"int less, equal", true, M::Less, 2, 2, false},
        {"int equals", true, M::Equals, 4, 4, true},
        {"int equals, other", true, M::Equals, 4, 5, false},
        {"int not equals", true, M::NotEquals, 4, 5, true},
        {"int not equals, same", true, M::NotEquals, 4, 4, false},
        {"float greater", false, M::Greater, 0.5, 0.51f, true},
        {"float greater, equal", false, M::Greater, 0.5, 0.5f, false},
        {"float less", false, M::Less, 0.5, 0.49f, true},
        {"float less, above", false, M::Less, -1.0, 0.0f, false},
    };
    int n = 0;
    for (const CompareCase& k : cases) {
        auto c = std::make_shared<AnimatorController>("Compare" + std::to_string(n++));
        if (k.isInt) {
            c->AddInt("P");
        } else {
            c->AddFloat("P");
        }
        c->AddState("From").AddState("To");
        // Built by hand because the table picks the mode. It is added before MakeAnimator, which
        // finishes the controller.
        AnimatorCondition cond;
        cond.parameter = "P";
        cond.mode = k.mode;
        cond.threshold = k.threshold;
        c->AddTransition("From", "To").conditions.push_back(cond);
        Animator* a = MakeAnimator(MakeNode(k.name), c);
        if (k.isInt) {
            a->SetInteger("P", static_cast<int>(k.value));
            EXPECT_EQ(a->GetInteger("P"), static_cast<int>(k.value));
        } else {
            a->SetFloat("P", k.value);
            EXPECT_EQ(a->GetFloat("P"), k.value);
        }
        // Animators from earlier cases are still in the scene and step along, which does no harm
        // as their results were already read.
        Animate(kFrame);
        EXPECT_EQ(a->CurrentStateIs("To"), k.moves) << k.name;
    }
}

using AnimatorPlay = AnimationTest;

TEST_F(AnimatorPlay, SwitchesAtOnceAndRestartsOnlyWhenAskedTo) {
    auto c = std::make_shared<AnimatorController>("Player");
    c->AddState("Idle", Clip("idle", 1.0f, true)).AddState("Work", Clip("work", 1.0f));
    Animator* a = MakeAnimator(MakeNode("Shovel"), c);

    // Lets Idle run first, so that the zero read after Play shows a new start and not an untouched
    // clock.
    Frames(10);
    a->Play("Work");
    EXPECT_TRUE(a->CurrentStateIs("Work"));
    EXPECT_EQ(a->NormalizedTime(), 0.0f);
    Frames(30);
    EXPECT_NEAR(a->NormalizedTime(), 0.5f, 1e-3f);
    a->Play("Work");
    EXPECT_NEAR(a->NormalizedTime(), 0.5f, 1e-3f) << "playing the current state keeps it going";
    // The second argument is the layer and the third the start time. Giving a time, even 0, is
    // what separates a restart from the call above, which left the clock at 0.5.
    a->Play("Work", 0, 0.0f);
    EXPECT_EQ(a->NormalizedTime(), 0.0f) << "a start time restarts it";
    Frames(6);
    EXPECT_NEAR(a->NormalizedTime(), 0.1f, 1e-3f);
    a->Play("Idle", -1);  // "any layer" is layer 0
    EXPECT_TRUE(a->CurrentStateIs("Idle"));
    EXPECT_EQ(a->NormalizedTime(), 0.0f);
}

// Wrong names must not stop the game or flood the log: the animator stays in Idle and each
// distinct mistake is logged once.
TEST_F(AnimatorPlay, UnknownStatesLayersAndParametersAreLoggedOnceAndIgnored) {
    auto c = std::make_shared<AnimatorController>("Strict");
    c->AddBool("Flag").AddTrigger("Go").AddState("Idle");
    Animator* a = MakeAnimator(MakeNode("Strict"), c);
    LogCapture log;

    a->Play("Nope");
    a->Play("Nope");
    a->Play("Idle", 1);
    a->SetBool("Missing", true);
    a->SetBool("Go", true);  // a trigger, not a bool
    a->SetBool("Go", true);
    EXPECT_TRUE(a->CurrentStateIs("Idle"));
    EXPECT_FALSE(a->GetBool("Missing"));
    // Seven faulty calls give four lines. The second Play of Nope and the second SetBool on Go add
    // nothing, and GetBool on Missing repeats what SetBool already reported.
    ASSERT_EQ(log.Lines().size(), 4u);
    EXPECT_TRUE(log.Contains("has no state 'Nope'"));
    EXPECT_TRUE(log.Contains("layer 1"));
    EXPECT_TRUE(log.Contains("has no parameter bool 'Missing'"));
    EXPECT_TRUE(log.Contains("has another type than bool 'Go'"));
}

// Covers two ways of pausing: the component switched off, and a parent node switched off.
TEST_F(AnimatorPlay, DisabledOrInactiveAnimatorDoesNotAdvanceOrTransition) {
    auto c = std::make_shared<AnimatorController>("Pausable");
    c->AddBool("Go").AddState("A", Clip("a", 1.0f)).AddState("B");
    c->AddTransition("A", "B").If("Go");
    Node* node = MakeNode("Pausable");
    Animator* a = MakeAnimator(node, c);
    Frames(6);
    const float before = a->NormalizedTime();

    a->SetEnabled(false);
    // Set while disabled, this neither moves the animator now nor survives enabling, which puts Go
    // back to its default.
    a->SetBool("Go", true);
    Frames(6);
    EXPECT_EQ(a->NormalizedTime(), before);
    EXPECT_TRUE(a->CurrentStateIs("A"));

    a->SetEnabled(true);  // enabled again: starts over from the default state and defaults
    EXPECT_TRUE(a->CurrentStateIs("A"));
    EXPECT_EQ(a->NormalizedTime(), 0.0f);
    EXPECT_FALSE(a->GetBool("Go"));

    Node* parent = MakeNode("Parent");
    node->SetParent(parent);
    // Brings the clock to about 0.1, so that a reset to 0 during the pause would show.
    Frames(6);
    // Only the parent is switched off; the animator's own node and the component keep their
    // settings, and it still has to stand still.
    parent->SetActive(false);
    const float held = a->NormalizedTime();
    Frames(6);
    EXPECT_EQ(a->NormalizedTime(), held);
}

TEST_F(AnimatorPlay, AnimatorsAdvanceInCreationOrder) {
    // Each clip's event at 0 records which node heard it.
    auto clip = Clip("mark", 1.0f);
    clip->AddEvent(0.0f, "Hit");
    clip->Finish();
    std::vector<std::string> journal;
    std::vector<Animator*> animators;
    for (const char* name : {"First", "Second", "Third"}) {
        Node* n = MakeNode(name);
        auto c = std::make_shared<AnimatorController>(std::string("Order") + name);
        c->AddState("S", clip);
        animators.push_back(MakeAnimator(n, c));
        // Added after the animator, but in time: the event at 0 is first heard during the step
        // below.
        n->AddComponent<EventRecorder>()->journal = &journal;
    }
    // Enabling order differs from creation order.
    animators[0]->SetEnabled(false);
    // Ordering by time of enabling would now give Second, Third, First. Enabling also starts the
    // clip over, so the first animator still has its event ahead of it.
    animators[0]->SetEnabled(true);
    auto* system = scene->FindSystem<AnimationSystem>();
    ASSERT_NE(system, nullptr);
    // The animator that was switched off and on must be counted once, not twice.
    EXPECT_EQ(system->Count(), 3u);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"First", "Second", "Third"}));
}

}  // namespace
}  // namespace scoop::animtest
