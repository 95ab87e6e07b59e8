/*
 * Keeps components sorted by creation order and advances the active ones each frame. Add queues a
 * component in pending and Remove blanks its entry; Merge then drops the blanks and inserts the
 * queued ones. That happens at once outside a pass, or at the end of Animate when the advancing
 * flag is set.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/AnimatedBehaviour.h"
#include "engine/scene/EngineAccess.h"

namespace scoop {

void AnimationSystem::Add(AnimatedBehaviour& component) {
    for (const Entry& e : entries) {
        if (e.component == &component) return;
    }
    // A component removed and added again within one pass matches neither list, because its old
    // entry is blank, so it queues anew and next advances in the following pass.
    for (const Entry& e : pending) {
        if (e.component == &component) return;
    }
    pending.push_back({component.CreationOrder(), Ref<AnimatedBehaviour>(&component)});
    if (!advancing) Merge();
}

void AnimationSystem::Remove(AnimatedBehaviour& component) {
    // Cleared in place and compacted later: Remove may run inside the pass (an event that
    // disables an animator).
    for (Entry& e : entries) {
        if (e.component == &component) {
            e.component = nullptr;
            needsCompact = true;
        }
    }
    for (Entry& e : pending) {
        if (e.component == &component) {
            e.component = nullptr;
            needsCompact = true;
        }
    }
    if (!advancing) Merge();
}

void AnimationSystem::Merge() {
    if (needsCompact) {
        auto gone = [](const Entry& e) { return !e.component; };
        entries.erase(std::remove_if(entries.begin(), entries.end(), gone), entries.end());
        pending.erase(std::remove_if(pending.begin(), pending.end(), gone), pending.end());
        needsCompact = false;
    }
    for (const Entry& e : pending) {
        // With orders 3 and 7 listed, a pending 5 lands before the 7.
        auto at = std::upper_bound(entries.begin(), entries.end(), e.order,
                                   [](uint64_t order, const Entry& x) { return order < x.order; });
        entries.insert(at, e);
    }
    pending.clear();
}

void AnimationSystem::Animate(Scene& /*scene*/, float dt) {
    advancing = true;
    for (size_t i = 0; i < entries.size(); ++i) {
        AnimatedBehaviour* c = entries[i].component.Get();
        if (!c) {
            needsCompact = true;  // destroyed without leaving
            continue;
        }
        // Tested at each turn, since an earlier Advance in this pass may have changed this
        // component's state.
        if (EngineAccess::Dying(*c) || !c->IsActiveAndEnabled()) continue;
        c->Advance(dt);
    }
    advancing = false;
    if (needsCompact || !pending.empty()) Merge();
}

}  // namespace scoop
