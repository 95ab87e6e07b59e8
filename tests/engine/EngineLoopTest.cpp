// The frame loop: the order of one frame, fixed-step counting, time values, and scene
// switches (immediate, requested during a frame, asynchronous with held activation).

#include "tests/engine/EngineFixture.h"
#include <algorithm>
#include <limits>
#include <set>

#include "engine/scene/SceneFiles.h"

namespace scoop::enginetest {
namespace {

using EngineLoop = EngineTest;

// Records what Time::DeltaTime() gives inside each hook. The two lists are kept apart because the
// same call answers differently: in FixedUpdate it is the scene's fixed step, in Update the
// clamped time of the frame.
class Ticker : public Behaviour {
public:
    int fixedSteps = 0;
    std::vector<float> fixedDeltas;
    std::vector<float> updateDeltas;
    void FixedUpdate() override {
        ++fixedSteps;
        fixedDeltas.push_back(Time::DeltaTime());
    }
    void Update() override { updateDeltas.push_back(Time::DeltaTime()); }
};

class FrameOrder : public Behaviour {
public:
    Routine EveryFrame() {
        while (true) {
            // Waiting before the note means "routine" is logged only when a frame resumes the
            // coroutine, so each entry marks where in the frame routines run.
            co_await NextFrame{};
            Note("routine");
        }
    }
};

TEST_F(EngineLoop, OneFrameRunsItsPassesInOrder) {
    Node* node = nullptr;
    Adopt([&](Scene& s) {
        node = s.CreateNode("N");
        Rec(node, "r", [](Recorder& r) {
            r.onUpdate = [](Recorder& self) {
                // Destroying from Update in frame 2 shows that destruction is deferred: the node
                // still gets its routine and LateUpdate in that frame, and only then OnDisable and
                // OnDestroy.
                if (Time::FrameCount() == 2) self.GetNode()->Destroy();
            };
        });
    });
    auto* order = node->AddComponent<FrameOrder>();
    order->StartRoutine(order->EveryFrame());
    // Adopting the scene has already logged the recorder's Awake, OnEnable and Start; dropping
    // them leaves only what the two frames do.
    HookLog().clear();
    Step(2);  // frame 2 holds the first fixed step
    EXPECT_EQ(HookLog(), (Log{"r.Update", "routine", "r.LateUpdate",                                    // frame 1
                              "r.FixedUpdate", "r.Update", "routine", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

// Each expected count is the clamped frame time, summed over the frames and divided by the step,
// with the remainder not yet run. Three frames at 60 fps make 0.05 s, which holds two steps of
// 0.02 s and leaves 0.01 s. Four frames of 0.5 s count as 0.1 s each, so 0.4 s gives 20 steps.
TEST_F(EngineLoop, FixedStepsFollowTheAccumulatedFrameTime) {
    struct Case {
        const char* name;
        float frameTime;
        int frames;
        float fixedStep;
        int expectedSteps;
    };
    const std::vector<Case> cases = {
        {"60 fps, one second", 1.0f / 60.0f, 60, 0.02f, 50},
        {"60 fps, three frames", 1.0f / 60.0f, 3, 0.02f, 2},
        {"60 fps, ten seconds", 1.0f / 60.0f, 600, 0.02f, 500},
        {"30 fps, one second", 1.0f / 30.0f, 30, 0.02f, 50},
        {"frame equal to the step", 0.02f, 10, 0.02f, 10},
        {"scene with a finer step", 1.0f / 60.0f, 60, 0.01f, 100},
        {"long frames clamped to 0.1 s", 0.5f, 4, 0.02f, 20},
        {"negative frame time ignored", -1.0f, 5, 0.02f, 0},
        // Mended: a step set this fine in code looped for ever; a frame runs at most 100 steps.
        {"a step too fine to finish", 0.1f, 3, 1e-30f, 300},
        {"a step that is not a number never runs", 0.1f, 3, std::numeric_limits<float>::quiet_NaN(), 0},
        {"a zero step never runs", 0.1f, 3, 0.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ticker* ticker = nullptr;
        // The ticker belongs to the scene adopted for this case, so the pointer is fetched anew
        // each time round, and its counts start at zero.
        Adopt([&](Scene& s) { ticker = s.CreateNode("T")->AddComponent<Ticker>(); }, c.fixedStep);
        Step(c.frames, c.frameTime);
        EXPECT_EQ(ticker->fixedSteps, c.expectedSteps);
        // For the cases that expect no steps this list is empty, so the not-a-number step is never
        // compared with itself, which would fail.
        for (float dt : ticker->fixedDeltas) EXPECT_FLOAT_EQ(dt, c.fixedStep);
    }
}

TEST_F(EngineLoop, FixedStepsSpreadEvenlyOverFrames) {
    Ticker* ticker = nullptr;
    Adopt([&](Scene& s) { ticker = s.CreateNode("T")->AddComponent<Ticker>(); });
    // Counts per frame catch steps that bunch up, which a total would hide. At 60 fps the first
    // frame brings 0.0167 s, too little for a step of 0.02 s. The second reaches 0.0333 s, runs
    // one and carries 0.0133 s over. The carry shrinks by 0.0033 s a frame until the sixth uses it
    // up, and the seventh is again without a step.
    std::vector<int> perFrame;
    for (int i = 0; i < 12; ++i) {
        const int before = ticker->fixedSteps;
        Step();
        perFrame.push_back(ticker->fixedSteps - before);
    }
    // Five steps in every six frames.
    EXPECT_EQ(perFrame, (std::vector<int>{0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}));
}

TEST_F(EngineLoop, TimeReportsTheClampedFrameTime) {
    Ticker* ticker = nullptr;
    Adopt([&](Scene& s) { ticker = s.CreateNode("T")->AddComponent<Ticker>(); });
    Step(1, 0.5f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), Engine::kMaxFrameTime);
    // The clock advances by the clamped time, not by the 0.5 s passed in, so one long frame moves
    // game time on by 0.1 s only.
    EXPECT_DOUBLE_EQ(Time::SinceStart(), static_cast<double>(Engine::kMaxFrameTime));
    EXPECT_EQ(Time::FrameCount(), 1);
    Step(1, kFrame);
    EXPECT_EQ(Time::FrameCount(), 2);
    // The total is a double built from float frame times, so it is compared with a tolerance
    // instead of exactly.
    EXPECT_NEAR(Time::SinceStart(), 0.1 + 1.0 / 60.0, 1e-6);
    ASSERT_EQ(ticker->updateDeltas.size(), 2u);
    EXPECT_FLOAT_EQ(ticker->updateDeltas[0], 0.1f);
    EXPECT_FLOAT_EQ(ticker->updateDeltas[1], kFrame);
    // The flag must be down again once a frame is over, or code outside the fixed pass would take
    // itself to be inside it.
    EXPECT_FALSE(Time::InFixedStep());
}

// Two scene files in a scene list, each with a recorder that notes which scene it is in.
class SceneSwitch : public EngineTest {
protected:
    // The base SetUp comes first because the engine and the content folder are used right after
    // it. A scene's index is its place in the list: 0 is First, 1 is Second, and 2 is a scene that
    // fails to load because no component type "Gone" is registered.
    void SetUp() override {
        EngineTest::SetUp();
        content.Write("scenes.json", R"({"scenes": ["first.json", "second.json", "broken.json"]})");
        content.Write("first.json", R"({"name": "First", "nodes": [
            {"name": "Controller", "components": [{"type": "Recorder", "fields": {"label": "first"}}]}]})");
        content.Write("second.json", R"({"name": "Second", "nodes": [
            {"name": "Controller", "components": [{"type": "Recorder", "fields": {"label": "second"}}]}]})");
        content.Write("broken.json", R"({"name": "Broken", "nodes": [{"name": "X", "components": [{"type": "Gone"}]}]})");
        std::string error;
        ASSERT_TRUE(engine->LoadSceneList(error)) << error;
        ASSERT_TRUE(engine->LoadSceneNow(0, error)) << error;
        // Set after the first scene has loaded, and followed by clearing the log, so that a test
        // sees only the hooks and "started" notes of its own switches.
        engine->onSceneStarted = [](Scene& s) { Note("started " + s.Name()); };
        HookLog().clear();
    }

    // Looks the recorder up in whichever scene is active now. Both loadable scenes have a
    // "Controller" node, so it works on either side of a switch, but a pointer kept from before a
    // switch belongs to a destroyed scene.
    Recorder* Controller() const { return engine->ActiveScene()->Find("Controller")->GetComponent<Recorder>(); }
};

TEST_F(SceneSwitch, RequestDuringAFrameTakesEffectAfterTheFrame) {
    // The hook is set on First's recorder alone, so Second does not ask for another switch. First
    // still gets its LateUpdate, and is fully torn down before Second wakes. Second has no Update
    // in the frame that brings it in.
    Controller()->onUpdate = [](Recorder&) { SceneManager::LoadScene(1); };
    Step();
    EXPECT_EQ(HookLog(), (Log{"first.Update", "first.LateUpdate", "first.OnDisable", "first.OnDestroy",
                              "second.Awake", "second.OnEnable", "second.Start", "started Second"}));
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
    EXPECT_EQ(engine->ActiveScene()->Name(), "Second");
}

// Covers two kinds of failure: index 2 is in the list but its file cannot be built, while index 9
// is not in the list at all. Either way the running scene stays and the reason is logged.
TEST_F(SceneSwitch, RequestForASceneThatFailsToLoadKeepsTheCurrentOne) {
    LogCapture log;
    SceneManager::LoadScene(2);
    Step();
    EXPECT_EQ(engine->ActiveScene()->Name(), "First");
    EXPECT_TRUE(log.Contains("Gone: unknown component type"));
    SceneManager::LoadScene(9);
    Step();
    EXPECT_EQ(engine->ActiveScene()->Name(), "First");
    EXPECT_TRUE(log.Contains("scene index 9"));
}

TEST_F(SceneSwitch, AsyncLoadReportsProgressAndWaitsForActivation) {
    auto load = SceneManager::LoadSceneAsync(1);
    // Must be set before the first Step, since a load that is allowed to activate switches by
    // itself once it is ready.
    load->allowSceneActivation = false;
    std::vector<float> progress;
    // Ten frames are more than this load needs, so the later ones show it parked at 0.9 with
    // isDone still false. A caller that holds activation has to watch progress, because isDone
    // comes only with the switch.
    for (int i = 0; i < 10; ++i) {
        Step();
        progress.push_back(load->progress);
        EXPECT_EQ(engine->ActiveScene()->Name(), "First") << "held while activation is not allowed";
        EXPECT_FALSE(load->isDone);
    }
    EXPECT_GT(progress.front(), 0.0f);
    EXPECT_LT(progress.front(), 0.9f) << "a loading screen sees progress before the build";
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    // Progress may stay level from one frame to the next but must not fall, or a loading bar would
    // run backwards.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(CountOf("second.Awake"), 0) << "the built scene does not wake before it is switched to";

    load->allowSceneActivation = true;
    Step();
    EXPECT_EQ(engine->ActiveScene()->Name(), "Second");
    EXPECT_TRUE(load->isDone);
    EXPECT_FALSE(load->failed);
    EXPECT_FLOAT_EQ(load->progress, 1.0f);
    EXPECT_LT(IndexOf("first.OnDestroy"), IndexOf("second.Awake"));
}

TEST_F(SceneSwitch, AsyncLoadThatFailsIsReportedAndKeepsTheCurrentScene) {
    LogCapture log;
    auto load = SceneManager::LoadSceneAsync(2);
    // A failed load must also set isDone; code that waits on isDone alone would otherwise wait for
    // ever. The failed flag is what tells the two endings apart.
    Step(3);
    EXPECT_TRUE(load->isDone);
    EXPECT_TRUE(load->failed);
    EXPECT_EQ(engine->ActiveScene()->Name(), "First");
    EXPECT_TRUE(log.Contains("broken.json: X: Gone: unknown component type"));
}

TEST_F(SceneSwitch, SwitchingBackAndForthLeavesNothingBehind) {
    // The baseline is taken with First active. Each round goes to Second by a plain request and
    // returns by an asynchronous load, so the final count is again taken with First active and any
    // growth is an object that outlived its scene.
    const size_t live = ObjectTable::LiveCount();
    for (int i = 0; i < 5; ++i) {
        SceneManager::LoadScene(1);
        Step();
        auto load = SceneManager::LoadSceneAsync(0);
        Step(3);
        ASSERT_TRUE(load->isDone);
    }
    EXPECT_EQ(engine->ActiveScene()->Name(), "First");
    EXPECT_EQ(ObjectTable::LiveCount(), live);
}

// Scene files that arrive on the test's word, as the browser's levels arrive from the network.
class ArrivingFiles : public SceneFiles {
public:
    // Held through a shared pointer because the engine owns the ArrivingFiles object itself; the
    // test keeps this half and changes it between frames. Scene 0 is on hand from the start. A
    // non-empty failure fails every scene that is not on hand.
    struct Shared {
        std::set<int> onHand{0};
        std::vector<int> requests;
        float share = 0.0f;
        std::string failure;
    };
    explicit ArrivingFiles(std::shared_ptr<Shared> s) : state(std::move(s)) {}
    Arrival Request(int index) override {
        state->requests.push_back(index);
        Arrival a;
        a.onHand = state->onHand.count(index) > 0;
        a.share = state->share;
        // A scene on hand arrives even while a failure is set: with "offline" and only scene 0 on
        // hand, asking for 0 succeeds and asking for 1 fails. The error text is copied in both
        // cases, so it means something only when failed is true.
        a.failed = !a.onHand && !state->failure.empty();
        a.error = state->failure;
        return a;
    }

private:
    std::shared_ptr<Shared> state;
};

class SceneSwitchWithArrivals : public SceneSwitch {
protected:
    void SetUp() override {
        SceneSwitch::SetUp();
        // Installed after the base SetUp has loaded First, so that load is not among the recorded
        // requests.
        engine->SetSceneFiles(std::make_unique<ArrivingFiles>(files));
        // Collects the loads the engine starts on its own when a plain LoadScene meets files that
        // are not on hand; the test has no other handle to them.
        engine->onSceneArriving = [this](const std::shared_ptr<AsyncSceneLoad>& load) { arriving.push_back(load); };
    }
    std::shared_ptr<ArrivingFiles::Shared> files = std::make_shared<ArrivingFiles::Shared>();
    std::vector<std::shared_ptr<AsyncSceneLoad>> arriving;
};

TEST_F(SceneSwitchWithArrivals, AnAsyncLoadWaitsForTheFilesWithItsProgressFollowingThem) {
    auto load = SceneManager::LoadSceneAsync(1);
    std::vector<float> progress;
    for (float share : {0.0f, 0.25f, 0.5f, 1.0f}) {
        files->share = share;
        Step();
        progress.push_back(load->progress);
    }
    // Arriving files fill the first 0.8 of the bar, so a share of 0.25 shows as 0.2. Exact
    // comparison can hold here because the shares are zero or powers of two, and scaling 0.8f by
    // those loses nothing.
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.2f, 0.4f, 0.8f}));
    EXPECT_EQ(CountOf("second.Awake"), 0) << "nothing is built before the files are on hand";
    EXPECT_EQ(engine->ActiveScene()->Name(), "First");
    // A share of 1 did not start the build; only the files being reported on hand does.
    files->onHand.insert(1);
    Step(3);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(engine->ActiveScene()->Name(), "Second");
    EXPECT_TRUE(arriving.empty()) << "an asynchronous load is the caller's to show";
}

TEST_F(SceneSwitchWithArrivals, ARequestedSwitchToAnArrivingSceneBecomesAnAsyncLoad) {
    SceneManager::LoadScene(1);
    Step();
    ASSERT_EQ(arriving.size(), 1u);
    EXPECT_EQ(arriving[0]->sceneIndex, 1);
    EXPECT_EQ(engine->ActiveScene()->Name(), "First") << "the game plays on while the files arrive";
    // Further frames alone must not finish the load while its files are missing.
    Step(5);
    EXPECT_FALSE(arriving[0]->isDone);
    files->onHand.insert(1);
    Step(3);
    EXPECT_TRUE(arriving[0]->isDone);
    EXPECT_EQ(engine->ActiveScene()->Name(), "Second");
    // A scene on hand switches at the end of the frame as before.
    SceneManager::LoadScene(0);
    Step();
    EXPECT_EQ(engine->ActiveScene()->Name(), "First");
    // Still one: the return to scene 0 needed no waiting, so no load was announced for it.
    EXPECT_EQ(arriving.size(), 1u);
}

TEST_F(SceneSwitchWithArrivals, FilesThatCannotBeFetchedFailTheLoadAndKeepTheCurrentScene) {
    LogCapture log;
    files->failure = "offline";
    SceneManager::LoadScene(1);
    Step(3);
    // The load is announced even though its files fail, so whoever shows it can learn of the
    // failure from the load itself.
    ASSERT_EQ(arriving.size(), 1u);
    EXPECT_TRUE(arriving[0]->isDone);
    EXPECT_TRUE(arriving[0]->failed);
    EXPECT_EQ(engine->ActiveScene()->Name(), "First");
    EXPECT_TRUE(log.Contains("scene 1: its files could not be fetched: offline"));
    std::string error;
    // An immediate load cannot wait for files, so it returns false at once and gives the reason
    // through its error argument, worded differently from the logged one.
    EXPECT_FALSE(engine->LoadSceneNow(1, error));
    EXPECT_EQ(error, "scene 1: its files have not arrived: offline");
    // Indices outside the list are the scene list's error, not the files'.
    SceneManager::LoadScene(9);
    Step();
    EXPECT_TRUE(log.Contains("scene index 9"));
    // The index is checked against the list before the files are asked for, so a source is not
    // handed an index the list does not have.
    EXPECT_EQ(std::count(files->requests.begin(), files->requests.end(), 9), 0);
}

}  // namespace
}  // namespace scoop::enginetest
