#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace scoop {

struct AnimatorParameter {
    enum class Type { Bool, Trigger, Int, Float };
    std::string name;
    Type type = Type::Bool;
    // The default, read by type: a bool or trigger as b, an int as i, a float as f.
    bool b = false;
    int i = 0;
    float f = 0.0f;

    // "bool", "trigger", "int" or "float", for messages.
    static const char* TypeName(Type type);
};

struct AnimatorCondition {
    // If: bool true or trigger set; IfNot: bool false; the rest compare an int or float.
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEquals };
    std::string parameter;
    Mode mode = Mode::If;
    double threshold = 0.0;
    int index = -1;  // into the controller's parameters, set by Finish
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be empty: a state that only waits
    float speed = 1.0f;
    bool loop = false;
    std::vector<int> transitions;  // into the controller's transitions, set by Finish
};

// A transition switches at once (no blending) when all its conditions hold and, with an
// exit time, once the state's normalised time since it was entered has reached it.
struct AnimatorTransition {
    std::string from;  // a state name, or "any"
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.0f;
    // A transition from "any" back into the current state would restart it every frame;
    // it is skipped unless this is set.
    bool canTransitionToSelf = false;
    int fromIndex = -1;  // -1 for "any"; set by Finish
    int toIndex = -1;

    AnimatorTransition& If(std::string param);
    AnimatorTransition& IfNot(std::string param);
    AnimatorTransition& Greater(std::string param, double value);
    AnimatorTransition& Less(std::string param, double value);
    AnimatorTransition& Equals(std::string param, double value);
    AnimatorTransition& NotEquals(std::string param, double value);
    AnimatorTransition& ExitTime(float normalizedTime);
    AnimatorTransition& ToSelf(bool allowed = true);
};

// An animator's state machine: parameters with defaults, states, a default state and
// transitions. Shared, read-only, by every animator that plays it; the runtime values live
// in the Animator. Built by the animation loader or in code (add everything, then Finish).
class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultStateName;     // empty: the first state
    int defaultState = -1;            // set by Finish
    std::vector<int> anyTransitions;  // set by Finish, in declaration order

    explicit AnimatorController(std::string controllerName = {}) : name(std::move(controllerName)) {}

    AnimatorController& AddBool(std::string param, bool value = false);
    AnimatorController& AddTrigger(std::string param);
    AnimatorController& AddInt(std::string param, int value = 0);
    AnimatorController& AddFloat(std::string param, float value = 0.0f);
    AnimatorParameter& AddParameter(std::string param, AnimatorParameter::Type type);
    // loop < 0 takes the clip's own loop flag.
    AnimatorController& AddState(std::string state, std::shared_ptr<const AnimationClip> clip = nullptr,
                                 float speed = 1.0f, int loop = -1);
    // The reference is valid until the next AddTransition; use it to add conditions.
    AnimatorTransition& AddTransition(std::string from, std::string to);

    // Resolves names to indices and checks them. On a fault returns false with `error`
    // naming the place as it appears in a controller file ("transitions[2]: to: ...").
    bool Finish(std::string& error);

    int FindState(std::string_view state) const;
    int FindParameter(std::string_view param) const;
};

}  // namespace scoop
