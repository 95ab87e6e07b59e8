#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatedBehaviour.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipPlayhead.h"

namespace scoop {

// Plays an animator controller (a content asset named by `controller`, see AnimationLibrary
// and AnimationLoader) on its node: one current state whose clip writes the tracks and fires
// the events, switched by Play or by the controller's transitions.
//
// Each frame, at the animation step, while active and enabled: the transitions of the current
// state are checked (those from "any" first; the first whose conditions and exit time hold is
// taken, consuming its triggers, and the new state starts at time 0), then the current state
// advances by dt times its speed. A disabled animator, or one on an inactive node, neither
// advances nor fires events; Play and the parameter setters still work on it. When it is
// enabled again after having been enabled before (a panel switched off and on), it starts
// over: default state, parameters at their defaults.
//
// Layers: there is one, layer 0. Play on layer 0 or -1 plays there; another layer is ignored
// with a log line.
class Animator : public AnimatedBehaviour {
public:
    // Name of the controller asset; set per scene.
    std::string controller;

    void Awake() override;
    void OnEnable() override;

    // Switches to the state at once, at time 0. A state that is already current and still
    // running keeps playing unless a start time is given (game code replays "Cheer" every
    // frame while a crowd cheers); a finished one starts again. Play(state, 0, 0.0f) restarts.
    void Play(std::string_view state, int layer = 0, float normalizedTime = kKeepTime);
    static constexpr float kKeepTime = -1.0f;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    bool CurrentStateIs(std::string_view state) const;
    // Empty while no controller is loaded.
    const std::string& CurrentStateName() const;
    // Of the current state: time since it was entered over its clip's length, loops counted.
    float NormalizedTime() const;

    // Uses this controller instead of loading `controller` by name (tests, code-built scenes).
    void SetController(std::shared_ptr<const AnimatorController> asset);
    const AnimatorController* Controller() const { return asset.get(); }

    void Advance(float dt) override;

private:
    struct Value {
        bool b = false;
        int i = 0;
        float f = 0.0f;
    };
    // Loads the named controller when it is not the one loaded; false when there is none.
    bool Ensure();
    void Reset();
    void Enter(int state);
    // The parameter's index when it exists with that type, else -1 after one log line.
    int Parameter(std::string_view name, AnimatorParameter::Type type) const;
    bool Holds(const AnimatorTransition& t) const;
    bool TryTransition();

    std::shared_ptr<const AnimatorController> asset;
    std::string loadedName;
    bool loadFailed = false;
    bool everEnabled = false;
    std::vector<Value> values;
    int state = -1;
    ClipPlayhead playhead;
};

}  // namespace scoop
