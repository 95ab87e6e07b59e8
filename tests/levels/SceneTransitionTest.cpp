// The loading overlay: the animated switch, its percentage label, the opening animation after
// it, and what happens when there is nothing to switch to.
#include "MapFixture.h"
#include "engine/core/Debug.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneFiles.h"
#include "levels/SceneControl.h"

namespace scoop::test {
namespace {

// Small scenes that carry the game's overlay template, so switches are quick.
class SceneTransitionTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        engine = std::make_unique<Engine>(Engine::Options{Paths::ContentPath()});
        std::vector<std::filesystem::path> files;
        for (int i = 0; i < 3; ++i) {
            files.push_back(data.Write("scene" + std::to_string(i) + ".json", R"({"name": "S)" + std::to_string(i) +
                                                                                  R"(", "nodes": [
              {"name": "Main Camera", "components": [{"type": "Camera"}]},
              {"template": "SceneTransition", "name": "SceneTransition", "overrides": {".": {"components":
                {"Canvas": {"worldCamera": {"ref": "Main Camera", "component": "Camera"}}}}}}]})"));
        }
        engine->SetSceneList(files);
        std::string error;
        ASSERT_TRUE(engine->LoadSceneNow(0, error)) << error;
        Step(1);
    }
    static Animator& Overlay() { return *SceneTransition::instance->_animator; }
    static std::string Percent() { return SceneTransition::instance->LoadingPercentage->text; }
};

TEST_F(SceneTransitionTest, TheFirstSceneOpensPlainlyAndEverySceneAfterAnAnimatedSwitchOpensAnimated) {
    Step(5);
    EXPECT_TRUE(Overlay().CurrentStateIs("Idle"));
    EXPECT_FALSE(At("SceneTransition/Curtain")->ActiveSelf());

    SceneTransition::SwitchToScene(1);
    Step(1);
    EXPECT_TRUE(Overlay().CurrentStateIs("Closing"));
    EXPECT_TRUE(At("SceneTransition/Curtain")->ActiveSelf());
    // The load is built but held back while the curtain falls; the label counts.
    Step(10);
    EXPECT_EQ(Scene()->BuildIndex(), 0);
    EXPECT_EQ(Percent(), "90%");
    EXPECT_FALSE(SceneTransition::shouldPlayOpeningAnimation);
    ASSERT_TRUE(StepUntilScene(1, 40)) << "the closing animation's end lets the load activate";
    EXPECT_TRUE(SceneTransition::shouldPlayOpeningAnimation);
    Step(1);
    EXPECT_TRUE(Overlay().CurrentStateIs("Opening"));

    // From now on every scene opens animated, however it was loaded.
    engine->RequestScene(2);
    ASSERT_TRUE(StepUntilScene(2, 2));
    Step(1);
    EXPECT_TRUE(Overlay().CurrentStateIs("Opening"));
    Step(40);
    EXPECT_FALSE(At("SceneTransition/Curtain")->ActiveSelf()) << "the curtain is lifted";
}

TEST_F(SceneTransitionTest, TheLabelRoundsThePercentageHalfToEven) {
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0%"}, {0.025f, "2%"}, {0.125f, "12%"}, {0.5f, "50%"}, {0.905f, "90%"}, {1.0f, "100%"}};
    for (const auto& [progress, text] : cases) EXPECT_EQ(SceneTransition::PercentText(progress), text) << progress;
}

TEST_F(SceneTransitionTest, WithNothingToSwitchToTheCurtainLiftsAgain) {
    // The closing animation's end without a pending load.
    LogCapture log;
    SceneTransition::instance->OnAnimationOver();
    EXPECT_FALSE(SceneTransition::shouldPlayOpeningAnimation);
    EXPECT_TRUE(log.Contains("no scene loading"));
    Step(1);
    EXPECT_TRUE(Overlay().CurrentStateIs("Opening"));
    Step(40);
    EXPECT_FALSE(At("SceneTransition/Curtain")->ActiveSelf());

    // A load that fails: the game stays, the curtain does not stay down.
    SceneTransition::SwitchToScene(7);
    Step(5);
    EXPECT_EQ(Scene()->BuildIndex(), 0);
    EXPECT_EQ(SceneTransition::instance->loadingSceneOperation, nullptr);
    EXPECT_TRUE(Overlay().CurrentStateIs("Opening"));

    // A scene without the overlay still switches, unanimated.
    engine->AdoptScene(std::make_unique<class Scene>("Bare"));
    ASSERT_FALSE(SceneTransition::instance);
    SceneTransition::SwitchToScene(2);
    Step(1);
    EXPECT_EQ(Scene()->BuildIndex(), 2);
    EXPECT_FALSE(SceneTransition::shouldPlayOpeningAnimation);
}

// The browser's levels: a switch whose scene's files are still arriving, covered by the overlay.
class HeldFiles : public SceneFiles {
public:
    explicit HeldFiles(float& s) : share(s) {}
    Arrival Request(int index) override {
        Arrival a;
        a.onHand = index == 0 || share >= 1.0f;
        a.share = share;
        return a;
    }
    float& share;
};

TEST_F(SceneTransitionTest, ALevelStillArrivingIsCoveredWithItsPercentageUntilItIsThere) {
    float share = 0.0f;
    engine->SetSceneFiles(std::make_unique<HeldFiles>(share));
    engine->onSceneArriving = [](const std::shared_ptr<AsyncSceneLoad>& load) { SceneTransition::Cover(load); };
    engine->RequestScene(1);
    Step(2);  // the switch becomes a covered load at the end of the first frame
    EXPECT_TRUE(Overlay().CurrentStateIs("Closing"));
    share = 0.5f;
    Step(60);
    EXPECT_EQ(Scene()->BuildIndex(), 0) << "the curtain is down but the files have not all arrived";
    EXPECT_EQ(Percent(), "40%");
    share = 1.0f;
    ASSERT_TRUE(StepUntilScene(1, 5));
    Step(1);
    EXPECT_TRUE(Overlay().CurrentStateIs("Opening"));
}

TEST_F(SceneTransitionTest, SceneControlSetsTheEmissionStrengthForDayAndNight) {
    for (const bool day : {true, false, true}) {
        auto scene = std::make_unique<class Scene>("Lights");
        scene->CreateNode("World")->AddComponent<SceneControl>()->Daytime = day;
        engine->AdoptScene(std::move(scene));
        Step(1);
        EXPECT_EQ(Shader::GetGlobalFloat("EmissionStrenght", -1.0f), day ? 0.0f : 1.0f);
    }
}

}  // namespace
}  // namespace scoop::test
