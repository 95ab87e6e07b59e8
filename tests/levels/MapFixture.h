#pragma once

// A real level scene from the content, opened as the game opens it, with recording doubles for
// the SDK, the audio output and the vibrator, and helpers to reach its world map.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/EngineComponents.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiElements.h"
#include "feedback/RecordingBridge.h"
#include "feedback/VibrationManager.h"
#include "levels/GameStart.h"
#include "levels/MapCallback.h"
#include "levels/MissionPanelController.h"
#include "levels/RestartLevelPanel.h"
#include "levels/SceneTransition.h"
#include "sdk/RecordingSdk.h"
#include "state/GameComponents.h"
#include "state/GameController.h"
#include "state/SaveSystem.h"
#include "tests/support/TempDir.h"

namespace scoop::test {

class MapTest : public ::testing::Test {
protected:
    static constexpr const char* kPanel = "HUD/WorldMap/MapPanel";
    static constexpr const char* kPopUp = "HUD/WorldMap/MapPanel/PopUpLayer/PopUp";

    void SetUp() override {
        RegisterEngineComponents();
        RegisterGameComponents();
        savedContent = Paths::ContentPath();
        Paths::SetContentPath(std::filesystem::path(SCOOP_SOURCE_DIR) / "content");
        Audio::SetBackend(std::make_unique<RecordingAudioBackend>());
        auto owned = std::make_unique<RecordingSdk>();
        sdk = owned.get();
        previousSdk = PublisherSdk::SetInstance(std::move(owned));
        VibrationManager::SetBridge(std::make_unique<RecordingBridge>());
        SceneTransition::shouldPlayOpeningAnimation = false;
    }
    void TearDown() override {
        engine.reset();
        VibrationManager::SetBridge(nullptr);
        PublisherSdk::SetInstance(std::move(previousSdk));
        Audio::SetBackend(nullptr);
        Paths::SetContentPath(savedContent);
        SceneTransition::shouldPlayOpeningAnimation = false;
    }

    // Opens scene `index` from a save holding `saved`, as choosing it on the map does.
    void Open(int index, const GameData& saved = GameData{}) {
        ASSERT_TRUE(SaveSystem::Save(saved));
        engine = std::make_unique<Engine>(Engine::Options{Paths::ContentPath()});
        std::string error;
        ASSERT_TRUE(GameStart::OpenFirstScene(*engine, index, error)) << error;
        Step(1);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) engine->Step(1.0f / 60.0f);
    }
    // Steps until the scene index is `index` or the frames run out.
    bool StepUntilScene(int index, int frames) {
        for (int i = 0; i < frames && Scene()->BuildIndex() != index; ++i) Step(1);
        return Scene()->BuildIndex() == index;
    }

    class Scene* Scene() const { return engine->ActiveScene(); }
    Node* At(const std::string& path) const { return Scene()->FindPath(path); }
    Node* Panel() const { return At(kPanel); }
    MissionPanelController* Mission() const { return Panel()->GetComponent<MissionPanelController>(); }
    Node* Entry(int i) const { return Mission()->stars[static_cast<size_t>(i)]->Parent(); }
    Node* PopUp() const { return At(kPopUp); }
    RestartLevelPanel* Restart() const { return PopUp()->GetComponent<RestartLevelPanel>(); }
    std::string Message() const { return PopUp()->GetChild(0)->GetChild(0)->GetComponent<UiText>()->text; }
    bool AnswersShown() const {
        Node* body = PopUp()->GetChild(0);
        return body->GetChild(1)->ActiveSelf() && body->GetChild(2)->ActiveSelf();
    }
    static GameController& Game() { return *GameController::instance.Get(); }
    Node* Truck() const { return Game().Player.Get(); }

    // What a finger's tap on a control does: its bound actions, in order.
    static void Tap(Node* control) {
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->ActiveInHierarchy()) << control->name << " is not shown";
        control->GetComponent<UiButton>()->Click();
    }
    void OpenMap() {
        Panel()->SetActive(true);
        Step(20);
    }

    // A record past the first level's tutorial (which hides the map's access until it ends).
    static GameData Saved(int maxReached, std::initializer_list<int> stars) {
        GameData d;
        d.isTutorialPasses = true;
        d.maxReachedLvl = maxReached;
        int i = 0;
        for (int s : stars) d.levelsStars[static_cast<size_t>(i++)] = s;
        return d;
    }

    TempDataDir data{"map"};
    std::unique_ptr<Engine> engine;
    RecordingSdk* sdk = nullptr;

private:
    std::unique_ptr<PublisherSdk> previousSdk;
    std::filesystem::path savedContent;
};

}  // namespace scoop::test
