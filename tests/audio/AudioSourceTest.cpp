// The audio source component: what reaches the backend, and the silence of inactive nodes.

#include <gtest/gtest.h>

#include "engine/EngineComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/scene/Scene.h"

namespace scoop {
namespace {

// Each test gets a source on a child node below a holder, so the parent can be switched off while
// the source's own node stays untouched.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineComponents();
        Paths::SetContentPath(std::filesystem::path(SCOOP_SOURCE_DIR) / "content");
        Audio::ResetClips();
        auto owned = std::make_unique<RecordingAudioBackend>();
        recording = owned.get();
        // Ownership moves into Audio here, so the raw pointer is taken first, and the tests only
        // borrow the recorder through it.
        Audio::SetBackend(std::move(owned));
        auto s = std::make_unique<Scene>("Sounds");
        holder = s->CreateNode("Sounds");
        Node* n = s->CreateNode("MoneySound", holder);
        source = n->AddComponent<AudioSource>();
        source->clip = "MoneySound";
        engine.AdoptScene(std::move(s));
    }
    void TearDown() override {
        // The backend and the clips are static state of Audio, so both are reset here to keep one
        // test's recorder and clips out of the next.
        Audio::SetBackend(nullptr);
        Audio::ResetClips();
    }

    Engine engine{{}};
    RecordingAudioBackend* recording = nullptr;
    Node* holder = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlaysItsClipAtTheVolumeScaleAndPitch) {
    source->pitch = 1.5f;
    source->PlayOneShot(0.2f);
    ASSERT_EQ(recording->Plays().size(), 1u);
    EXPECT_EQ(recording->Plays()[0].clipName, "MoneySound");
    EXPECT_FLOAT_EQ(recording->Plays()[0].volumeScale, 0.2f);
    EXPECT_FLOAT_EQ(recording->Plays()[0].pitch, 1.5f);
}

TEST_F(AudioSourceTest, SilentUnderAnInactiveParentOrWhenDisabled) {
    holder->SetActive(false);
    source->PlayOneShot(1.0f);
    holder->SetActive(true);
    source->SetEnabled(false);
    source->PlayOneShot(1.0f);
    EXPECT_TRUE(recording->Plays().empty());
    // The same call now gets through, which shows that the two silent plays came from the switches
    // and not from a clip that failed to load.
    source->SetEnabled(true);
    source->PlayOneShot(1.0f);
    EXPECT_EQ(recording->Plays().size(), 1u);
}

TEST_F(AudioSourceTest, AMissingClipPlaysNothing) {
    // An unknown name must be harmless: the call returns normally and the backend hears nothing.
    source->clip = "NoSuchSound";
    source->PlayOneShot(1.0f);
    EXPECT_TRUE(recording->Plays().empty());
}

// A looping source plays while it is on, follows its volume, pitch and mute while it plays, and
// stops when its parent goes off (the sound switch), when it is disabled or destroyed.
TEST_F(AudioSourceTest, ALoopPlaysWhileItIsOnAndFollowsItsLevels) {
    source->clip = "Music";
    source->loop = true;
    engine.Step(1.0f / 60.0f);
    ASSERT_EQ(recording->PlayingLoopsOf("Music").size(), 1u);
    EXPECT_TRUE(source->LoopPlaying());

    source->volume = 0.3f;
    source->pitch = 1.4f;
    engine.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(recording->Loops()[0].volumeScale, 0.3f);
    EXPECT_FLOAT_EQ(recording->Loops()[0].pitch, 1.4f);
    source->mute = true;
    engine.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(recording->Loops()[0].volumeScale, 0.0f);
    source->mute = false;

    holder->SetActive(false);
    EXPECT_TRUE(recording->PlayingLoopsOf("Music").empty());
    holder->SetActive(true);
    engine.Step(1.0f / 60.0f);
    ASSERT_EQ(recording->PlayingLoopsOf("Music").size(), 1u) << "back on, it plays again";
    EXPECT_FLOAT_EQ(recording->PlayingLoopsOf("Music")[0].volumeScale, 0.3f);
    source->GetNode()->Destroy();
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(recording->PlayingLoopsOf("Music").empty());
    EXPECT_TRUE(recording->Plays().empty()) << "a loop is no one-shot";
}

// A device that opens after the scene (or a test's recorder) gets the loops that play; the old
// backend's voice is never stopped on the new one.
TEST_F(AudioSourceTest, ALoopMovesToANewBackend) {
    source->clip = "Music";
    source->loop = true;
    engine.Step(1.0f / 60.0f);
    auto next = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend* second = next.get();
    auto first = Audio::SetBackend(std::move(next));
    engine.Step(1.0f / 60.0f);
    ASSERT_EQ(second->PlayingLoopsOf("Music").size(), 1u);
    source->SetEnabled(false);
    EXPECT_TRUE(second->PlayingLoopsOf("Music").empty());
    EXPECT_EQ(recording->PlayingLoopsOf("Music").size(), 1u)
        << "the first backend's voice is its own business";
    Audio::SetBackend(std::move(first));
}

}  // namespace
}  // namespace scoop
