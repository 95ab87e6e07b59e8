/*
 * Builds an animator's state machine and turns the names in it into indices. The Add calls append
 * parameters, states and transitions without checking them, and the condition calls on a
 * transition append to that transition. Finish comes last: it stops at the first bad name or
 * value, and otherwise stores the indices and sorts the transitions by the state they leave.
 * Anything added after it needs another Finish, which rebuilds those lists from scratch.
 */
#include "engine/animation/AnimatorController.h"

namespace scoop {

const char* AnimatorParameter::TypeName(Type type) {
    switch (type) {
        case Type::Bool:
            return "bool";
        case Type::Trigger:
            return "trigger";
        case Type::Int:
            return "int";
        case Type::Float:
            return "float";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

namespace {

// Appends one condition and returns the same transition, so calls chain: t.If("a").Greater("b", 2)
// leaves two conditions on t, and both must hold. The parameter name is not looked up here; its
// index stays -1 until Finish.
AnimatorTransition& AddCondition(AnimatorTransition& t, std::string param, AnimatorCondition::Mode mode,
                                 double value) {
    AnimatorCondition c;
    c.parameter = std::move(param);
    c.mode = mode;
    c.threshold = value;
    t.conditions.push_back(std::move(c));
    return t;
}


// Tells whether a test makes sense for a parameter's type. A trigger takes If but not IfNot, and
// the four comparisons need an int or float, so Greater on a bool gives false and Finish refuses
// it.
bool ModeFits(AnimatorCondition::Mode mode, AnimatorParameter::Type type) {
    using Mode = AnimatorCondition::Mode;
    using Type = AnimatorParameter::Type;
    switch (type) {
        case Type::Bool:
            return mode == Mode::If || mode == Mode::IfNot;
        case Type::Trigger:
            return mode == Mode::If;
        case Type::Int:
        case Type::Float:
            return mode != Mode::If && mode != Mode::IfNot;
    }
    return false;
}

}  // namespace

// If and IfNot compare no number, so the 0.0 only fills the threshold.
AnimatorTransition& AnimatorTransition::If(std::string param) {
    return AddCondition(*this, std::move(param), AnimatorCondition::Mode::If, 0.0);
}
AnimatorTransition& AnimatorTransition::IfNot(std::string param) {
    return AddCondition(*this, std::move(param), AnimatorCondition::Mode::IfNot, 0.0);
}
AnimatorTransition& AnimatorTransition::Greater(std::string param, double value) {
    return AddCondition(*this, std::move(param), AnimatorCondition::Mode::Greater, value);
}
AnimatorTransition& AnimatorTransition::Less(std::string param, double value) {
    return AddCondition(*this, std::move(param), AnimatorCondition::Mode::Less, value);
}
AnimatorTransition& AnimatorTransition::Equals(std::string param, double value) {
    return AddCondition(*this, std::move(param), AnimatorCondition::Mode::Equals, value);
}
AnimatorTransition& AnimatorTransition::NotEquals(std::string param, double value) {
    return AddCondition(*this, std::move(param), AnimatorCondition::Mode::NotEquals, value);
}
// Counts in clip lengths since the state was entered, so 1.5 is halfway through the second loop. A
// negative value is accepted here and refused by Finish.
AnimatorTransition& AnimatorTransition::ExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
}
AnimatorTransition& AnimatorTransition::ToSelf(bool allowed) {
    canTransitionToSelf = allowed;
    return *this;
}

// The reference points into the vector and may dangle after the next AddParameter. The typed Add
// calls below use it at once to store the default in the field matching the type.
AnimatorParameter& AnimatorController::AddParameter(std::string param, AnimatorParameter::Type type) {
    AnimatorParameter p;
    p.name = std::move(param);
    p.type = type;
    parameters.push_back(std::move(p));
    return parameters.back();
}

AnimatorController& AnimatorController::AddBool(std::string param, bool value) {
    AddParameter(std::move(param), AnimatorParameter::Type::Bool).b = value;
    return *this;
}

// The default b stays false, so a trigger starts unset.
AnimatorController& AnimatorController::AddTrigger(std::string param) {
    AddParameter(std::move(param), AnimatorParameter::Type::Trigger);
    return *this;
}

AnimatorController& AnimatorController::AddInt(std::string param, int value) {
    AddParameter(std::move(param), AnimatorParameter::Type::Int).i = value;
    return *this;
}

AnimatorController& AnimatorController::AddFloat(std::string param, float value) {
    AddParameter(std::move(param), AnimatorParameter::Type::Float).f = value;
    return *this;
}

// A negative loop takes the clip's flag, or false without a clip; 0 means no looping and a
// positive value means looping, whatever the clip says.
AnimatorController& AnimatorController::AddState(std::string state, std::shared_ptr<const AnimationClip> clip,
                                                 float speed, int loop) {
    AnimatorState s;
    s.name = std::move(state);
    // Must run before clip is moved from below, or the clip's own loop flag would be lost.
    s.loop = loop < 0 ? (clip && clip->loop) : loop != 0;
    s.clip = std::move(clip);
    s.speed = speed;
    states.push_back(std::move(s));
    return *this;
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    transitions.push_back(std::move(t));
    return transitions.back();
}

// Returns the first state with exactly this name, or -1. Finish relies on getting the first match
// to spot duplicates.
int AnimatorController::FindState(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == state) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view param) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == param) return static_cast<int>(i);
    }
    return -1;
}

// Leaves error untouched on success. A failed run can leave some indices and lists filled and
// others not, so the controller is ready only after a true result.
bool AnimatorController::Finish(std::string& error) {
    auto fail = [&error](std::string message) {
        error = std::move(message);
        return false;
    };
    for (size_t i = 0; i < parameters.size(); ++i) {
        const std::string where = "parameters[" + std::to_string(i) + "]: ";
        if (parameters[i].name.empty()) return fail(where + "a parameter needs a name");
        // The search returns the first match, so a different index means an earlier namesake: with
        // "speed" at 0 and 2, the check at 2 gets 0 back and fails.
        if (FindParameter(parameters[i].name) != static_cast<int>(i))
            return fail(where + "duplicate parameter '" + parameters[i].name + "'");
    }
    if (states.empty()) return fail("states: a controller needs at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string where = "states[" + std::to_string(i) + "]: ";
        // Emptied so that a repeated Finish does not list the same transition twice.
        states[i].transitions.clear();
        if (states[i].name.empty()) return fail(where + "a state needs a name");
        if (states[i].name == "any")
            return fail(where + "'any' is reserved for transitions from every state");
        if (FindState(states[i].name) != static_cast<int>(i))
            return fail(where + "duplicate state '" + states[i].name + "'");
        // Written as a negated comparison so that NaN is refused along with negative speeds; 0 is
        // allowed.
        if (!(states[i].speed >= 0.0f)) return fail(where + "speed: must be 0 or more");
    }
    // front() relies on the check above that there is at least one state.
    if (defaultStateName.empty()) defaultStateName = states.front().name;
    defaultState = FindState(defaultStateName);
    if (defaultState < 0) return fail("defaultState: unknown state '" + defaultStateName + "'");

    anyTransitions.clear();
    for (size_t i = 0; i < transitions.size(); ++i) {
        AnimatorTransition& t = transitions[i];
        const std::string where = "transitions[" + std::to_string(i) + "]: ";
        // "any" gets -1, the same value a failed lookup gives, so the next line tests the name as
        // well.
        t.fromIndex = t.from == "any" ? -1 : FindState(t.from);
        if (t.from != "any" && t.fromIndex < 0) return fail(where + "from: unknown state '" + t.from + "'");
        t.toIndex = FindState(t.to);
        if (t.toIndex < 0) return fail(where + "to: unknown state '" + t.to + "'");
        // The negated comparison refuses NaN here too.
        if (t.hasExitTime && !(t.exitTime >= 0.0f)) return fail(where + "exitTime: must be 0 or more");
        for (size_t c = 0; c < t.conditions.size(); ++c) {
            AnimatorCondition& cond = t.conditions[c];
            const std::string at = where + "conditions[" + std::to_string(c) + "]: ";
            cond.index = FindParameter(cond.parameter);
            if (cond.index < 0) return fail(at + "unknown parameter '" + cond.parameter + "'");
            const AnimatorParameter::Type type = parameters[static_cast<size_t>(cond.index)].type;
            if (!ModeFits(cond.mode, type))
                return fail(at + "this test does not fit the " + AnimatorParameter::TypeName(type) + " parameter '" +
                            cond.parameter + "'");
        }
        // Only "any" still has -1 at this point. Indices are appended in ascending order, so each
        // list keeps the declaration order, which decides between transitions that hold at the
        // same time.
        if (t.fromIndex < 0) {
            anyTransitions.push_back(static_cast<int>(i));
        } else {
            states[static_cast<size_t>(t.fromIndex)].transitions.push_back(static_cast<int>(i));
        }
    }
    return true;
}

}  // namespace scoop
