#include "engine/scene/Behaviour.h"

#include "engine/core/Debug.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace scoop {

Behaviour::~Behaviour() {
    // Normally gone from the index already (destroyed or unloaded); a component freed some
    // other way must not stay behind in it.
    if (indexPlace.in) indexPlace.in->IndexRemove(this);
    RoutineScheduler::StopAllOf(GetHandle());
}

Scene* Behaviour::GetScene() const { return node ? node->GetScene() : nullptr; }

void Behaviour::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    SyncEnabledState();
}

bool Behaviour::IsActiveAndEnabled() const { return enabled && node && node->ActiveInHierarchy(); }

void Behaviour::SyncEnabledState() {
    Scene* s = GetScene();
    const bool want = lifecycle.awoken && IsActiveAndEnabled() && s && s->IsLive();
    if (want && !lifecycle.started) s->MayStart(*this);
    if (want && !lifecycle.enabledHookCalled) {
        lifecycle.enabledHookCalled = true;
        OnEnable();
    } else if (!want && lifecycle.enabledHookCalled) {
        lifecycle.enabledHookCalled = false;
        OnDisable();
    }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!node || !node->ActiveInHierarchy()) {
        // A routine on an inactive node would be stopped at once; refuse it visibly.
        Debug::Log("StartRoutine: node '" + (node ? node->name : std::string("?")) + "' is inactive");
        return {};
    }
    return RoutineScheduler::Start(std::move(routine), GetHandle());
}

void Behaviour::StopRoutine(RoutineHandle& handle) {
    RoutineScheduler::Stop(handle);
    handle = {};
}

void Behaviour::StopAllRoutines() { RoutineScheduler::StopAllOf(GetHandle()); }

}  // namespace scoop
