#pragma once

// What a test of game components wired by hand needs around it: the process-wide doubles
// (a scratch data folder, the recording publisher SDK, audio backend and vibration bridge), put
// back when the object goes, and the game controller with the upgrade system on one node, their
// start sequences off, so that each test sets exactly the state it is about.

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Paths.h"
#include "engine/scene/Scene.h"
#include "feedback/RecordingBridge.h"
#include "feedback/VibrationManager.h"
#include "sdk/PublisherSdk.h"
#include "sdk/RecordingSdk.h"
#include "state/GameController.h"
#include "tests/support/TempDir.h"
#include "upgrades/UpdateSystem.h"

namespace scoop::test {

class GameDoubles {
public:
    explicit GameDoubles(const std::string& tag) : data(tag) {
        Paths::SetPersistentDataPath(data.Path());
        previousSdk = PublisherSdk::SetInstance(std::make_unique<RecordingSdk>());
        previousAudio = Audio::SetBackend(std::make_unique<RecordingAudioBackend>());
        VibrationManager::SetBridge(std::make_unique<RecordingBridge>());
    }
    ~GameDoubles() {
        GameController::instance = nullptr;
        VibrationManager::ResetForTests();
        Audio::SetBackend(std::move(previousAudio));
        PublisherSdk::SetInstance(std::move(previousSdk));
        Paths::ResetPersistentDataPath();
    }
    GameDoubles(const GameDoubles&) = delete;
    GameDoubles& operator=(const GameDoubles&) = delete;

    const std::filesystem::path& Dir() const { return data.Path(); }

private:
    TempDir data;
    std::unique_ptr<PublisherSdk> previousSdk;
    std::unique_ptr<AudioBackend> previousAudio;
};

struct CentralComponents {
    GameController* game = nullptr;
    UpdateSystem* upgrades = nullptr;
};

// The game controller (made the instance) and the upgrade system, both disabled before their
// first frame, on a node "GameController".
inline CentralComponents AddCentralComponents(Scene& scene) {
    Node* node = scene.CreateNode("GameController");
    CentralComponents c;
    c.game = node->AddComponent<GameController>();
    c.game->SetEnabled(false);
    GameController::instance = c.game;
    c.upgrades = node->AddComponent<UpdateSystem>();
    c.upgrades->SetEnabled(false);
    c.game->updSystem = c.upgrades;
    return c;
}

}  // namespace scoop::test
