// Timed routines: when waits end, how routines stop, and that stopped frames are freed.

#include "engine/core/Debug.h"
#include "tests/engine/EngineFixture.h"

namespace scoop::enginetest {
namespace {

// Logs "<name>.Freed" when the coroutine frame holding it is destroyed.
struct FrameGuard {
    std::string name;
    // A local of a coroutine lives in its frame, so this runs both when the body ends and when a
    // suspended frame is destroyed. It does not run if the body never started, as the guard was
    // then never built.
    ~FrameGuard() { Note(name + ".Freed"); }
};

// A component whose coroutines the tests start as routines. Routines of one Waiter share
// `resumes`, so tests that need to tell routines apart by it use a Waiter for each.
class Waiter : public Behaviour {
public:
    // Needed only by StopSelfAfter. The test stores it after StartRoutine returns, by which time
    // the routine has already run to its first wait.
    RoutineHandle handle;
    std::vector<int64_t> resumes;  // frame counts at which a wait ended

    Routine WaitOnce(float seconds) {
        FrameGuard guard{"once"};
        Note("once.Begin");
        co_await WaitSeconds{seconds};
        resumes.push_back(Time::FrameCount());
        Note("once.End");
    }

    Routine NextFrameOnce() {
        co_await NextFrame{};
        resumes.push_back(Time::FrameCount());
    }

    // Never returns, so "loop.Freed" can appear only when the routine is stopped from outside.
    Routine Loop(float seconds) {
        FrameGuard guard{"loop"};
        while (true) {
            co_await WaitSeconds{seconds};
            resumes.push_back(Time::FrameCount());
        }
    }

    Routine EveryFrame() {
        while (true) {
            co_await NextFrame{};
            resumes.push_back(Time::FrameCount());
        }
    }

    Routine StopSelfAfter(int frames) {
        FrameGuard guard{"self"};
        for (int i = 1;; ++i) {
            co_await NextFrame{};
            resumes.push_back(Time::FrameCount());
            if (i == frames) {
                // The frame cannot be destroyed while its own code is running, so the body goes on
                // to the next co_await and ends there. With frames = 2 it resumes twice, logs the
                // note below and is not resumed a third time.
                StopRoutine(handle);
                Note("self.RanOnAfterStop");
            }
        }
    }

    Routine DeactivateOwnNode() {
        FrameGuard guard{"deactivate"};
        co_await NextFrame{};
        // Stops this routine from within, through its node instead of its handle. The last note is
        // reached only if the stop failed.
        GetNode()->SetActive(false);
        Note("deactivate.RanOnToItsWait");
        co_await NextFrame{};
        Note("deactivate.Resumed");
    }

    // Starts many routines while being resumed, so the scheduler's table grows under it.
    Routine Spawner(Waiter* other, int count) {
        // Without this wait the spawning would happen inside the test's own StartRoutine call, not
        // while the scheduler is resuming routines.
        co_await NextFrame{};
        for (int i = 0; i < count; ++i) other->StartRoutine(other->Loop(0.05f));
        Note("spawner.Spawned");
        co_await NextFrame{};
        Note("spawner.Resumed");
    }

    Routine Immediate() {
        Note("immediate.Ran");
        // Makes this function a coroutine although it never waits.
        co_return;
    }
};

using Routines = EngineTest;

Waiter* AddWaiter(Scene& scene, const std::string& name) { return scene.CreateNode(name)->AddComponent<Waiter>(); }

TEST_F(Routines, WaitEndsAtTheFirstFrameAtOrAfterItsDuration) {
    // At 60 frames a second; a wait never ends in the frame it began, even at 0.
    struct Case {
        float seconds;
        int64_t framesLater;
    };
    // The duration is rounded up to whole frames, with a minimum of one: 0.01 s is 0.6 of a frame
    // and ends after 1, 0.05 s is 3 frames.
    const std::vector<Case> cases = {{0.0f, 1},   {0.01f, 1},  {1.0f / 120.0f, 1}, {1.0f / 60.0f, 1}, {0.05f, 3},
                                     {0.1f, 6},   {0.5f, 30},  {1.0f, 60},         {2.0f, 120}};
    // The second round starts at a later frame, which shows that waits are measured from their
    // start and not from the beginning of the scene.
    for (int framesBefore : {0, 10}) {
        SCOPED_TRACE("started after " + std::to_string(framesBefore) + " frames");
        Scene* scene = Adopt({});
        Step(framesBefore);
        const int64_t startFrame = Time::FrameCount();
        std::vector<Waiter*> waiters;
        for (const auto& c : cases) {
            Waiter* w = AddWaiter(*scene, "W");
            w->StartRoutine(w->WaitOnce(c.seconds));
            waiters.push_back(w);
        }
        // Enough for the longest wait, 120 frames.
        Step(125);
        for (size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE("wait of " + std::to_string(cases[i].seconds) + " s");
            EXPECT_EQ(waiters[i]->resumes, (std::vector<int64_t>{startFrame + cases[i].framesLater}));
        }
    }
}

TEST_F(Routines, WaitEndsOnTimeAtOtherFrameRates) {
    // Frame times summed in single precision can fall just short of the nominal time
    // (50 frames of 0.02f sum to 0.99999998); the wait still ends at frame 50, not 51.
    struct Case {
        float frameTime;
        float seconds;
        int64_t expectedFrame;
    };
    // With frames of 0.25 s the 1 s wait is expected to take 10 frames, not 4, the same as with
    // frames of 0.1 s: a frame that long counts for only about 0.1 s.
    const std::vector<Case> cases = {{0.02f, 1.0f, 50}, {0.02f, 0.1f, 5},     {1.0f / 30.0f, 1.0f, 30},
                                     {0.1f, 1.0f, 10},  {0.25f, 1.0f, 10},    {1.0f / 144.0f, 0.5f, 72}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s at frames of " + std::to_string(c.frameTime) + " s");
        Scene* scene = Adopt({});
        const int64_t start = Time::FrameCount();
        Waiter* w = AddWaiter(*scene, "W");
        w->StartRoutine(w->WaitOnce(c.seconds));
        // Two frames more than needed, so a wait that ends late still shows its frame in the
        // failure message.
        Step(static_cast<int>(c.expectedFrame) + 2, c.frameTime);
        EXPECT_EQ(w->resumes, (std::vector<int64_t>{start + c.expectedFrame}));
    }
}

TEST_F(Routines, WaitStartedInsideAnUpdateMeasuresFromThatFrame) {
    // Routines resume after the update pass: one that starts waiting in an Update must still
    // not end in that frame's resume, even for 0 s or a NextFrame.
    struct Case {
        const char* name;
        float seconds;  // < 0: NextFrame
        int64_t expectedFrame;
    };
    // The waits start in the update of frame 10, so the earliest end is frame 11, and 2 s, or 120
    // frames, end at 130.
    const std::vector<Case> cases = {{"0 s", 0.0f, 11}, {"next frame", -1.0f, 11}, {"0.01 s", 0.01f, 11},
                                     {"2 s", 2.0f, 130}};
    std::vector<Waiter*> waiters;
    Adopt([&](Scene& s) {
        for (size_t i = 0; i < cases.size(); ++i) waiters.push_back(AddWaiter(s, "W"));
        Rec(s.CreateNode("Starter"), "starter", [&](Recorder& r) {
            // Runs during Step(140) below, long after Adopt has returned. It refers to `cases` and
            // `waiters`, which belong to the test body and are still alive then.
            r.onUpdate = [&](Recorder&) {
                // Starts each wait just once, from inside the update pass of that one frame.
                if (Time::FrameCount() != 10) return;
                for (size_t i = 0; i < cases.size(); ++i) {
                    Waiter* w = waiters[i];
                    w->StartRoutine(cases[i].seconds < 0 ? w->NextFrameOnce() : w->WaitOnce(cases[i].seconds));
                }
            };
        });
    });
    Step(140);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(waiters[i]->resumes, (std::vector<int64_t>{cases[i].expectedFrame}));
    }
}

TEST_F(Routines, WaitsInALoopKeepTheirPeriod) {
    Waiter* periodic = nullptr;
    Waiter* everyFrame = nullptr;
    Adopt([&](Scene& s) {
        periodic = AddWaiter(s, "Periodic");
        everyFrame = AddWaiter(s, "EveryFrame");
    });
    periodic->StartRoutine(periodic->Loop(0.5f));
    RoutineHandle every = everyFrame->StartRoutine(everyFrame->EveryFrame());
    Step(121);
    // Each wait begins in the frame where the last one ended, so a period of 30 frames must not
    // drift to 31.
    EXPECT_EQ(periodic->resumes, (std::vector<int64_t>{30, 60, 90, 120}));
    // ASSERT, because front() and back() below need a non-empty vector.
    ASSERT_EQ(everyFrame->resumes.size(), 121u);
    EXPECT_EQ(everyFrame->resumes.front(), 1);
    EXPECT_EQ(everyFrame->resumes.back(), 121);
    everyFrame->StopRoutine(every);
    // StopRoutine empties the handle it is given.
    EXPECT_FALSE(every);
    Step();
    EXPECT_EQ(everyFrame->resumes.size(), 121u);
}

TEST_F(Routines, RoutineRunsSynchronouslyToItsFirstWait) {
    Waiter* w = nullptr;
    Adopt([&](Scene& s) { w = AddWaiter(s, "W"); });
    RoutineHandle h = w->StartRoutine(w->WaitOnce(1.0f));
    // Logged before any Step, so the body ran inside StartRoutine.
    EXPECT_EQ(HookLog(), (Log{"once.Begin"}));
    EXPECT_TRUE(RoutineScheduler::IsRunning(h));

    // One that never waits has finished (and been freed) when StartRoutine returns.
    const size_t before = RoutineScheduler::ActiveCount();
    RoutineHandle done = w->StartRoutine(w->Immediate());
    EXPECT_EQ(HookLog().back(), "immediate.Ran");
    EXPECT_FALSE(RoutineScheduler::IsRunning(done));
    EXPECT_EQ(RoutineScheduler::ActiveCount(), before);

    Step(60);
    EXPECT_EQ(HookLog(), (Log{"once.Begin", "immediate.Ran", "once.End", "once.Freed"}));
    EXPECT_FALSE(RoutineScheduler::IsRunning(h));
}

TEST_F(Routines, DeactivatingTheNodeOrAnAncestorStopsAndFreesRoutines) {
    for (bool viaParent : {false, true}) {
        SCOPED_TRACE(viaParent ? "parent deactivated" : "own node deactivated");
        Node* parent = nullptr;
        Waiter* w = nullptr;
        Adopt([&](Scene& s) {
            parent = s.CreateNode("Parent");
            w = s.CreateNode("W", parent)->AddComponent<Waiter>();
        });
        // In the second round the log still holds "loop.Freed" from the first.
        HookLog().clear();
        RoutineHandle h = w->StartRoutine(w->Loop(0.1f));
        const int64_t startFrame = Time::FrameCount();
        Step(7);
        // A wait of 0.1 s is 6 frames, so seven frames hold one resume; the next would come at
        // frame 12.
        const std::vector<int64_t> once{startFrame + 6};
        EXPECT_EQ(w->resumes, once);
        (viaParent ? parent : w->GetNode())->SetActive(false);
        EXPECT_EQ(HookLog(), (Log{"loop.Freed"})) << "stopped at once, not at the next resume";
        EXPECT_FALSE(RoutineScheduler::IsRunning(h));
        // Coming back does not bring a stopped routine back.
        (viaParent ? parent : w->GetNode())->SetActive(true);
        // Long enough for about ten more resumes, had the routine survived.
        Step(60);
        EXPECT_EQ(w->resumes, once);
    }
}

TEST_F(Routines, DestroyingTheComponentOrItsNodeStopsItsRoutines) {
    for (bool wholeNode : {false, true}) {
        SCOPED_TRACE(wholeNode ? "node destroyed" : "component destroyed");
        Waiter* w = nullptr;
        Waiter* bystander = nullptr;
        Scene* scene = Adopt([&](Scene& s) {
            w = AddWaiter(s, "W");
            bystander = AddWaiter(s, "Bystander");
        });
        HookLog().clear();
        w->StartRoutine(w->Loop(0.1f));
        bystander->StartRoutine(bystander->EveryFrame());
        Step(7);
        if (wholeNode) {
            w->GetNode()->Destroy();
        } else {
            scene->RequestDestroy(w);
        }
        // The check waits for this step, giving a requested destruction a frame to be carried out.
        // `w` is not used again after it.
        Step();
        // Only Loop holds a guard, so the bystander's EveryFrame could not show up here.
        EXPECT_EQ(HookLog(), (Log{"loop.Freed"}));
        Step(30);
        // It resumed in each frame run: 7 + 1 + 30.
        EXPECT_EQ(bystander->resumes.size(), 38u) << "other components' routines go on";
    }
}

TEST_F(Routines, StopRoutineFromInsideTheRoutineLetsItReachItsWaitThenFreesIt) {
    Waiter* w = nullptr;
    Adopt([&](Scene& s) { w = AddWaiter(s, "W"); });
    w->handle = w->StartRoutine(w->StopSelfAfter(2));
    Step(5);
    // Five frames ran, but the stop in the second resume was the last the routine saw.
    EXPECT_EQ(w->resumes, (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(HookLog(), (Log{"self.RanOnAfterStop", "self.Freed"}));
    EXPECT_FALSE(w->handle);
}

TEST_F(Routines, DeactivatingItsOwnNodeFromInsideARoutineStopsIt) {
    Waiter* w = nullptr;
    Adopt([&](Scene& s) { w = AddWaiter(s, "W"); });
    w->StartRoutine(w->DeactivateOwnNode());
    Step(3);
    // The node is active again for three frames, so a routine that was merely paused would log
    // "deactivate.Resumed".
    w->GetNode()->SetActive(true);
    Step(3);
    EXPECT_EQ(HookLog(), (Log{"deactivate.RanOnToItsWait", "deactivate.Freed"}));
}

TEST_F(Routines, AStaleHandleDoesNotStopTheRoutineThatReusedItsSlot) {
    Waiter* w = nullptr;
    Adopt([&](Scene& s) { w = AddWaiter(s, "W"); });
    RoutineHandle first = w->StartRoutine(w->EveryFrame());
    // A copy, because StopRoutine empties only the handle it is passed.
    RoutineHandle stale = first;
    w->StopRoutine(first);
    w->StopRoutine(first);  // already empty: harmless
    RoutineHandle second = w->StartRoutine(w->Loop(0.1f));
    // Both handles now carry the same index, so the index alone cannot tell the old routine from
    // the new one.
    EXPECT_EQ(second.index, stale.index) << "the freed slot is reused";
    w->StopRoutine(stale);
    EXPECT_TRUE(RoutineScheduler::IsRunning(second));
    Step(6);
    // The stopped EveryFrame would have added frames 1 to 5; Loop's 0.1 s wait ends at frame 6.
    EXPECT_EQ(w->resumes, (std::vector<int64_t>{6}));
}

TEST_F(Routines, RoutinesStartedWhileTheSchedulerResumesRunAndWakeLater) {
    Waiter* spawner = nullptr;
    Waiter* target = nullptr;
    Adopt([&](Scene& s) {
        spawner = AddWaiter(s, "Spawner");
        target = AddWaiter(s, "Target");
    });
    spawner->StartRoutine(spawner->Spawner(target, 300));
    Step();
    EXPECT_EQ(CountOf("spawner.Spawned"), 1);
    EXPECT_TRUE(target->resumes.empty()) << "new routines wait for their own next frame";
    // The spawner must still be resumed properly after 300 routines were added during its own
    // resume.
    Step();
    EXPECT_EQ(CountOf("spawner.Resumed"), 1);
    Step(2);
    EXPECT_EQ(target->resumes.size(), 300u);  // 0.05 s after frame 1: frame 4
    EXPECT_EQ(target->resumes.front(), 4);
    EXPECT_EQ(target->resumes.back(), 4);
}

TEST_F(Routines, StartRoutineOnAnInactiveNodeIsRefusedVisibly) {
    Waiter* w = nullptr;
    Adopt([&](Scene& s) {
        Node* n = s.CreateNode("Off");
        n->SetActive(false);
        w = n->AddComponent<Waiter>();
    });
    LogCapture log;
    // The coroutine is created before StartRoutine can refuse it. Its body has not begun, so
    // neither "once.Begin" nor the guard's "once.Freed" is logged.
    RoutineHandle h = w->StartRoutine(w->WaitOnce(0.1f));
    EXPECT_FALSE(h);
    EXPECT_TRUE(log.Contains("StartRoutine: node 'Off' is inactive"));
    EXPECT_TRUE(HookLog().empty()) << "the refused routine never ran (its frame is freed unrun)";
}

TEST_F(Routines, ReplacingTheSceneStopsEveryRoutineOfIt) {
    // Counts are compared with this starting value, so the test does not depend on the scheduler
    // being empty.
    const size_t before = RoutineScheduler::ActiveCount();
    Waiter* w = nullptr;
    Adopt([&](Scene& s) { w = AddWaiter(s, "W"); });
    w->StartRoutine(w->Loop(1.0f));
    w->StartRoutine(w->EveryFrame());
    Step(2);
    EXPECT_EQ(RoutineScheduler::ActiveCount(), before + 2);
    // Replaces the scene with an empty one. No frame runs afterwards, so the routines must be
    // stopped within this call.
    Adopt({});
    EXPECT_EQ(RoutineScheduler::ActiveCount(), before);
    // EveryFrame has no guard, so the count above is what shows that it was stopped too.
    EXPECT_EQ(HookLog(), (Log{"loop.Freed"}));
}

}  // namespace
}  // namespace scoop::enginetest
