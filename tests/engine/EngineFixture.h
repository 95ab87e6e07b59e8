#pragma once

// Shared pieces of the engine tests: a recorder component that logs its hooks into one list,
// a pointer recorder for UI routing, a fixture that owns an Engine and checks that nothing
// outlives it, and a temporary content folder for file-based loads.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "engine/EngineComponents.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/scene/EngineAccess.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"

namespace scoop::enginetest {

// Every recorder appends "label.Hook" here, in the order the hooks ran.
inline std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}

inline void Note(const std::string& entry) { HookLog().push_back(entry); }

// The log without the per-frame ticks, for tests about the one-off hooks.
inline std::vector<std::string> LifecycleLog() {
    std::vector<std::string> out;
    for (const auto& e : HookLog()) {
        const auto dot = e.rfind('.');
        const std::string hook = dot == std::string::npos ? e : e.substr(dot + 1);
        if (hook != "Update" && hook != "FixedUpdate" && hook != "LateUpdate") out.push_back(e);
    }
    return out;
}

inline int CountOf(const std::string& entry) {
    int n = 0;
    for (const auto& e : HookLog()) n += e == entry ? 1 : 0;
    return n;
}

// Index of the first occurrence of entry in the log, or -1.
inline int IndexOf(const std::string& entry) {
    const auto& log = HookLog();
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i] == entry) return static_cast<int>(i);
    }
    return -1;
}

class Recorder : public Behaviour {
public:
    std::string label = "r";
    int count = 0;
    float speed = 0.0f;
    bool flag = false;
    Vec3 offset{0.0f};
    Vec4 color{1.0f};
    Ref<Node> target;
    Ref<Recorder> peer;
    std::vector<Ref<Node>> targets;

    // Scripts run after the hook is logged; not registered fields, so clones do not get them.
    std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate, onFixedUpdate, onLateUpdate, onDisable,
        onDestroy;

    int lastHit = 0;
    void Hit(int amount) {
        lastHit = amount;
        Record("Hit" + std::to_string(amount));
    }

    void Awake() override { Hook("Awake", onAwake); }
    void OnEnable() override { Hook("OnEnable", onEnable); }
    void Start() override { Hook("Start", onStart); }
    void Update() override { Hook("Update", onUpdate); }
    void FixedUpdate() override { Hook("FixedUpdate", onFixedUpdate); }
    void LateUpdate() override { Hook("LateUpdate", onLateUpdate); }
    void OnDisable() override { Hook("OnDisable", onDisable); }
    void OnDestroy() override { Hook("OnDestroy", onDestroy); }

    void Record(const std::string& what) { Note(label + "." + what); }

private:
    void Hook(const char* name, const std::function<void(Recorder&)>& script) {
        Record(name);
        if (script) script(*this);
    }
};

// A UI element handler that logs what reaches it: "label.Down#id", "label.Drag#id", "label.Up#id".
class PointerRecorder : public Behaviour {
public:
    std::string label = "p";
    std::function<void(PointerRecorder&, const PointerEvent&)> onDown;

    bool WantsPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override {
        Note(label + ".Down#" + std::to_string(e.pointerId));
        if (onDown) onDown(*this, e);
    }
    void OnDrag(const PointerEvent& e) override { Note(label + ".Drag#" + std::to_string(e.pointerId)); }
    void OnPointerUp(const PointerEvent& e) override { Note(label + ".Up#" + std::to_string(e.pointerId)); }
};

inline void RegisterTestComponents() {
    RegisterEngineComponents();
    Define<Recorder>("Recorder")
        .Field("label", &Recorder::label)
        .Field("count", &Recorder::count)
        .Field("speed", &Recorder::speed)
        .Field("flag", &Recorder::flag)
        .Field("offset", &Recorder::offset)
        .Field("color", &Recorder::color)
        .Field("target", &Recorder::target)
        .Field("peer", &Recorder::peer)
        .Field("targets", &Recorder::targets)
        .Action("Hit", &Recorder::Hit);
    Define<PointerRecorder>("PointerRecorder").Field("label", &PointerRecorder::label);
}

using test::TempDir;

// Owns a running Engine over a temporary content folder. On tear-down the engine goes and
// every node, component and routine it made must be gone with it.
class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        RegisterTestComponents();
        HookLog().clear();
        liveBefore = ObjectTable::LiveCount();
        routinesBefore = RoutineScheduler::ActiveCount();
        engine = std::make_unique<Engine>(Engine::Options{content.Path()});
    }

    void TearDown() override {
        engine.reset();
        EXPECT_EQ(ObjectTable::LiveCount(), liveBefore) << "objects outlived the engine";
        EXPECT_EQ(RoutineScheduler::ActiveCount(), routinesBefore) << "routines outlived the engine";
    }

    // Builds a scene in code and starts it, as a loaded scene starts.
    Scene* Adopt(const std::function<void(Scene&)>& build, float fixedStep = 0.02f) {
        auto scene = std::make_unique<Scene>("Test");
        scene->SetFixedTimeStep(fixedStep);
        if (build) build(*scene);
        return engine->AdoptScene(std::move(scene));
    }

    // Builds a scene from a JSON document and starts it; fails the test on a load error.
    Scene* Load(const std::string& json) {
        SceneLoader loader(engine->Templates());
        std::string error;
        auto scene = loader.Build(nlohmann::json::parse(json), "test.json", 0, error);
        EXPECT_TRUE(scene) << error;
        if (!scene) return nullptr;
        return engine->AdoptScene(std::move(scene));
    }

    // Adds a recorder whose label (and scripts) are set before it wakes.
    static Recorder* Rec(Node* node, const std::string& label, const std::function<void(Recorder&)>& setup = {}) {
        auto r = std::make_unique<Recorder>();
        r->label = label;
        if (setup) setup(*r);
        return static_cast<Recorder*>(EngineAccess::AttachComponent(*node, std::move(r)));
    }

    void Step(int frames = 1, float frameTime = kFrame) {
        for (int i = 0; i < frames; ++i) engine->Step(frameTime);
    }

    TempDir content;
    std::unique_ptr<Engine> engine;
    size_t liveBefore = 0;
    size_t routinesBefore = 0;
};

using Log = std::vector<std::string>;

}  // namespace scoop::enginetest
