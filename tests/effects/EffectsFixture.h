#pragma once

// A level of the shipped content played headless with the sounds recorded, for the effects'
// tests: each test opens a level, moves things the way play would and looks at what answers.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bot/BotFinger.h"
#include "bot/HeadlessGame.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiElements.h"
#include "state/GameController.h"
#include "state/GameData.h"
#include "state/SaveSystem.h"
#include "tests/support/TempDir.h"

namespace scoop::test {

class EffectsTest : public ::testing::Test {
protected:
    void TearDown() override {
        game.reset();
        Paths::ResetPersistentDataPath();
    }
    // Opens scene `level` past the tutorial with `money`. With the first level the highest
    // reached, the panel offers no videos: its paid buttons always show.
    void Open(int level, int money = 0) {
        Paths::SetPersistentDataPath(data.Path());
        GameData record;
        record.isTutorialPasses = true;
        record.maxReachedLvl = 0;
        record.money = money;
        ASSERT_TRUE(SaveSystem::Save(record));
        HeadlessGame::Options o;
        o.contentDir = std::filesystem::path(SCOOP_SOURCE_DIR) / "content";
        o.level = level;
        game = std::make_unique<HeadlessGame>(o);
        std::string error;
        ASSERT_TRUE(game->Start(error)) << error;
        auto owned = std::make_unique<RecordingAudioBackend>();
        audio = owned.get();
        // HeadlessGame puts its own silent backend back when it goes.
        Audio::SetBackend(std::move(owned));
        finger = std::make_unique<BotFinger>(game->GetEngine());
        Run(3);
    }
    void Run(int frames) { game->Run(frames); }
    Scene& ActiveScene() { return *game->GetEngine().ActiveScene(); }
    Node* At(const std::string& path) { return ActiveScene().FindPath(path); }
    static GameController& Gc() { return *GameController::instance.Get(); }
    // A finger's tap on the middle of a UI element, then a few frames.
    void Tap(const std::string& path) {
        Node* n = At(path);
        ASSERT_NE(n, nullptr) << path;
        ASSERT_TRUE(n->ActiveInHierarchy()) << path;
        finger->Tap(n->GetComponent<UiRect>()->ScreenCenter());
        Run(2);
    }

    TempDir data{"effects"};
    std::unique_ptr<HeadlessGame> game;
    std::unique_ptr<BotFinger> finger;
    RecordingAudioBackend* audio = nullptr;
};

}  // namespace scoop::test
