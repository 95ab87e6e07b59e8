/*
 * Runs a state machine in which parameters pick the transitions and each state plays its clip on
 * one shared playhead. The controller comes from SetController or is loaded by name on first need
 * in Ensure; both ways end in Reset, which restores the default parameter values and enters the
 * default state. Setters write into `values`, which runs parallel to the controller's parameter
 * list. Each Advance takes at most one transition based on those values, then steps the playhead.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationLibrary.h"
#include "engine/scene/Fields.h"

namespace scoop {

namespace {

// CurrentStateName returns a reference, so the case without a state needs a string that outlives
// the call.
const std::string kNoState;

}  // namespace

void Animator::Awake() {
    // No name yet: a component built in code gets its controller from SetController.
    if (!controller.empty()) Ensure();
}

void Animator::OnEnable() {
    AnimatedBehaviour::OnEnable();
    // The first enable keeps parameters and state set up before it. Each later one starts over
    // from the defaults, so values set while the component was disabled are lost.
    if (everEnabled && Ensure()) Reset();
    everEnabled = true;
}

// `loadedName` is the name that the current asset or the last failure belongs to. Changing
// `controller` therefore triggers a new load on the next call, while a name that failed is not
// tried again on every frame.
bool Animator::Ensure() {
    if (asset && loadedName == controller) return true;
    if (loadFailed && loadedName == controller) return false;
    loadedName = controller;
    std::string error;
    asset = AnimationLibrary::GetController(controller, error);
    loadFailed = !asset;
    if (!asset) {
        // With state -1, Advance does nothing and the state queries report no state.
        state = -1;
        playhead.Clear();
        AnimationLibrary::LogOnce("Animator on '" + detail::NodePathOf(GetNode()) + "': controller '" +
                                  controller + "' not loaded: " + error);
        return false;
    }
    Reset();
    return true;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    asset = std::move(c);
    // Both names are set to the asset's own, so Ensure accepts it as loaded and does not look the
    // name up in the library. A null controller counts as a failed load of the empty name, which
    // makes Ensure return false until a controller is set or named.
    controller = asset ? asset->name : std::string();
    loadedName = controller;
    loadFailed = !asset;
    if (asset) {
        Reset();
    } else {
        state = -1;
        playhead.Clear();
    }
}

// Needs a non-null asset. `values` gets one slot per parameter in the same order, so an index from
// Parameter or from a condition is valid for both lists.
void Animator::Reset() {
    values.resize(asset->parameters.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const AnimatorParameter& p = asset->parameters[i];
        values[i].b = p.b;
        values[i].i = p.i;
        values[i].f = p.f;
    }
    Enter(asset->defaultState);
}

// `s` must be a valid index into the states. Entering the state that is already current is allowed
// and restarts its clip; the serial then changes although `state` does not.
void Animator::Enter(int s) {
    state = s;
    const AnimatorState& st = asset->states[static_cast<size_t>(s)];
    playhead.Start(st.clip, st.loop);
    BumpPlaySerial();
}

void Animator::Play(std::string_view name, int layer, float normalizedTime) {
    if (layer != 0 && layer != -1) {
        AnimationLibrary::LogOnce("Animator on '" + detail::NodePathOf(GetNode()) + "': layer " +
                                  std::to_string(layer) + " does not exist; only layer 0 plays");
        return;
    }
    if (!Ensure()) return;
    const int s = asset->FindState(name);
    if (s < 0) {
        AnimationLibrary::LogOnce("Animator on '" + detail::NodePathOf(GetNode()) + "': controller '" +
                                  asset->name + "' has no state '" + std::string(name) + "'");
        return;
    }
    // A negative time leaves the named state running if it is current and unfinished. Zero or more
    // enters it again from the start, as does a negative time once its clip has finished.
    if (normalizedTime < 0.0f && CurrentStateIs(name) && !playhead.Finished()) return;
    Enter(s);
}

// Returns -1 for an unknown name or a mismatched type, and callers then write nothing or return
// false or zero. It does not load the controller, so getters called before the first load get
// those same results without a log line.
int Animator::Parameter(std::string_view name, AnimatorParameter::Type type) const {
    if (!asset) return -1;
    const int index = asset->FindParameter(name);
    const char* problem = nullptr;
    if (index < 0) {
        problem = "has no parameter";
    } else if (asset->parameters[static_cast<size_t>(index)].type != type) {
        problem = "has another type than";
    }
    if (problem) {
        AnimationLibrary::LogOnce("Animator on '" + detail::NodePathOf(GetNode()) + "': controller '" +
                                  asset->name + "' " + problem + " " + AnimatorParameter::TypeName(type) + " '" +
                                  std::string(name) + "'");
        return -1;
    }
    return index;
}

void Animator::SetBool(std::string_view name, bool value) {
    // Ensure comes first because loading runs Reset, which sizes `values` and fills in the
    // defaults; a value written earlier would be overwritten.
    if (!Ensure()) return;
    if (int p = Parameter(name, AnimatorParameter::Type::Bool); p >= 0)
        values[static_cast<size_t>(p)].b = value;
}

bool Animator::GetBool(std::string_view name) const {
    const int p = Parameter(name, AnimatorParameter::Type::Bool);
    return p >= 0 && values[static_cast<size_t>(p)].b;
}

void Animator::SetTrigger(std::string_view name) {
    if (!Ensure()) return;
    // The trigger stays set over any number of frames until a transition that tests it is taken,
    // ResetTrigger clears it or Reset restores its default.
    if (int p = Parameter(name, AnimatorParameter::Type::Trigger); p >= 0)
        values[static_cast<size_t>(p)].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (!Ensure()) return;
    if (int p = Parameter(name, AnimatorParameter::Type::Trigger); p >= 0)
        values[static_cast<size_t>(p)].b = false;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (!Ensure()) return;
    if (int p = Parameter(name, AnimatorParameter::Type::Int); p >= 0)
        values[static_cast<size_t>(p)].i = value;
}

int Animator::GetInteger(std::string_view name) const {
    const int p = Parameter(name, AnimatorParameter::Type::Int);
    return p >= 0 ? values[static_cast<size_t>(p)].i : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (!Ensure()) return;
    if (int p = Parameter(name, AnimatorParameter::Type::Float); p >= 0)
        values[static_cast<size_t>(p)].f = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int p = Parameter(name, AnimatorParameter::Type::Float);
    return p >= 0 ? values[static_cast<size_t>(p)].f : 0.0f;
}

bool Animator::CurrentStateIs(std::string_view name) const {
    return state >= 0 && CurrentStateName() == name;
}

const std::string& Animator::CurrentStateName() const {
    if (!asset || state < 0) return kNoState;
    return asset->states[static_cast<size_t>(state)].name;
}

float Animator::NormalizedTime() const {
    return state >= 0 ? playhead.NormalizedTime() : 0.0f;
}

// The exit time and all conditions must hold together. A transition with neither passes at once.
bool Animator::Holds(const AnimatorTransition& t) const {
    if (t.hasExitTime && playhead.NormalizedTime() < t.exitTime) return false;
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values[static_cast<size_t>(c.index)];
        const bool isInt =
            asset->parameters[static_cast<size_t>(c.index)].type == AnimatorParameter::Type::Int;
        // Double represents every 32-bit int exactly, whereas float would turn 16777217 into
        // 16777216 and make Equals match the wrong number. For bools and triggers `x` is computed
        // but not used by If and IfNot.
        const double x = isInt ? static_cast<double>(v.i) : static_cast<double>(v.f);
        bool ok = false;
        switch (c.mode) {
            case AnimatorCondition::Mode::If:
                ok = v.b;
                break;
            case AnimatorCondition::Mode::IfNot:
                ok = !v.b;
                break;
            case AnimatorCondition::Mode::Greater:
                ok = x > c.threshold;
                break;
            case AnimatorCondition::Mode::Less:
                ok = x < c.threshold;
                break;
            case AnimatorCondition::Mode::Equals:
                ok = x == c.threshold;
                break;
            case AnimatorCondition::Mode::NotEquals:
                ok = x != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::TryTransition() {
    // Only triggers tested by the transition being taken are used up; others stay set for later
    // frames. If two transitions wait on the same trigger, the first that holds consumes it.
    auto take = [this](const AnimatorTransition& t) {
        for (const AnimatorCondition& c : t.conditions) {
            if (asset->parameters[static_cast<size_t>(c.index)].type == AnimatorParameter::Type::Trigger)
                values[static_cast<size_t>(c.index)].b = false;
        }
        Enter(t.toIndex);
    };
    for (int index : asset->anyTransitions) {
        const AnimatorTransition& t = asset->transitions[static_cast<size_t>(index)];
        // Without this, a bool that stays true would make an "any" transition re-enter its own
        // target on every frame, holding the clip at its start.
        if (t.toIndex == state && !t.canTransitionToSelf) continue;
        if (Holds(t)) {
            take(t);
            return true;
        }
    }
    // These have no such check, so a state's own transition back to itself restarts it whenever it
    // holds.
    for (int index : asset->states[static_cast<size_t>(state)].transitions) {
        const AnimatorTransition& t = asset->transitions[static_cast<size_t>(index)];
        if (Holds(t)) {
            take(t);
            return true;
        }
    }
    return false;
}

void Animator::Advance(float dt) {
    if (!Ensure() || state < 0) return;
    // The controller is held for the frame: an event may swap it.
    const std::shared_ptr<const AnimatorController> holding = asset;
    // Comes before the step so that a parameter set earlier in the frame already moves the new
    // state's clip, at that state's speed. Exit times are thus compared with the position left by
    // the previous step, and a chain such as A to B to C needs two frames.
    TryTransition();
    playhead.Advance(dt * asset->states[static_cast<size_t>(state)].speed, *this);
}

}  // namespace scoop
