#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "engine/EngineComponents.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/scene/Fields.h"
#include "engine/ui/UiElements.h"
#include "engine/scene/Scene.h"

namespace scoop::animtest {

// Records the bound actions an animation event calls on it, in order.
class EventRecorder : public Behaviour {
public:
    std::vector<std::string> calls;
    // Set by a test: what "Stop" does to the animator of this node.
    bool stopDisablesAnimator = true;
    // When set, Hit also writes the node's name here (order across nodes).
    std::vector<std::string>* journal = nullptr;

    void Hit() {
        calls.push_back("Hit");
        if (journal) journal->push_back(GetNode()->name);
    }
    void Second() { calls.push_back("Second"); }
    void TakeInt(int v) { calls.push_back("int " + std::to_string(v)); }
    void TakeFloat(float v) { calls.push_back("float " + std::to_string(v)); }
    void TakeString(std::string v) { calls.push_back("string " + v); }
    void Stop() {
        calls.push_back("Stop");
        if (stopDisablesAnimator) GetComponent<Animator>()->SetEnabled(false);
    }
    void Replay() {
        calls.push_back("Replay");
        GetComponent<Animator>()->Play("Other");
    }
};

// A second recorder type on the same node: every component binding an action hears it.
class OtherListener : public Behaviour {
public:
    int hits = 0;
    void Hit() { ++hits; }
};

// The panel pattern: Close plays the "Close" state, whose last event switches the node off.
class ClosingPanel : public Behaviour {
public:
    int disabled = 0;
    void Close() { GetComponent<Animator>()->Play("Close"); }
    void DisableGO() {
        ++disabled;
        GetNode()->SetActive(false);
    }
};

inline void RegisterTestComponents() {
    RegisterEngineComponents();
    RegisterAnimationComponents();
    Define<EventRecorder>("AnimEventRecorder")
        .Action("Hit", &EventRecorder::Hit)
        .Action("Second", &EventRecorder::Second)
        .Action("TakeInt", &EventRecorder::TakeInt)
        .Action("TakeFloat", &EventRecorder::TakeFloat)
        .Action("TakeString", &EventRecorder::TakeString)
        .Action("Stop", &EventRecorder::Stop)
        .Action("Replay", &EventRecorder::Replay);
    Define<OtherListener>("AnimOtherListener").Action("Hit", &OtherListener::Hit);
    Define<ClosingPanel>("AnimClosingPanel")
        .Action("Close", &ClosingPanel::Close)
        .Action("DisableGO", &ClosingPanel::DisableGO);
}

// A folder for content files of one test, removed afterwards.
class TempContent : public test::TempDir {
public:
    TempContent() : TempDir("anim") {
        for (const char* sub : {"animators", "animations", "scenes"}) std::filesystem::create_directories(Path() / sub);
    }
};

// A running engine with an empty live scene; nodes added to it wake at once. Frames step
// through Engine::Step at 1/60 s unless a test asks otherwise.
class AnimationTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        RegisterTestComponents();
        AnimationLibrary::Clear();
        engine = std::make_unique<Engine>(Engine::Options{content.Path()});
        scene = engine->AdoptScene(std::make_unique<Scene>("AnimationTest"));
    }
    void TearDown() override {
        engine.reset();
        AnimationLibrary::Clear();
    }

    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine->Step(dt);
    }
    // One animation step of any length (Engine::Step clamps frames to 0.1 s).
    void Animate(float dt) { scene->Animate(dt); }

    Node* MakeNode(const std::string& name, Node* parent = nullptr) {
        return scene->CreateNode(name, parent);
    }

    // An animator on a new node playing a controller built in code.
    Animator* MakeAnimator(Node* node, std::shared_ptr<AnimatorController> controller) {
        std::string error;
        EXPECT_TRUE(controller->Finish(error)) << error;
        auto* a = node->AddComponent<Animator>();
        a->SetController(std::move(controller));
        return a;
    }

    static std::shared_ptr<AnimationClip> Clip(const std::string& name, float length, bool loop = false) {
        return std::make_shared<AnimationClip>(name, length, loop);
    }

    TempContent content;
    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
};

}  // namespace scoop::animtest
