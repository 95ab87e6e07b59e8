/*
 * Gives each listed MeshRenderer a slot index and stores it in the renderer itself, so removal and
 * material changes reach the slot without a search. Add, Remove and MaterialChanged all pass
 * through Changed, which queues the slot until TakeChanges empties the queue. The slots and
 * changed vectors grow together, so one index serves both.
 */
#include "engine/render/RenderList.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/EngineAccess.h"

namespace scoop {
namespace {
uint64_t nextSerial = 1;
}

RenderList::RenderList() : serial(nextSerial++) {}

RenderList& RenderList::Of(Scene& scene) {
    if (RenderList* list = scene.FindSystem<RenderList>()) return *list;
    RenderList& list = scene.GetSystem<RenderList>();
    for (MeshRenderer* r : scene.FindComponents<MeshRenderer>()) {
        // A renderer whose hook has yet to run adds itself from OnEnable, since FindSystem now
        // finds the list.
        if (EngineAccess::EnableHookRan(*r)) list.Add(*r);
    }
    return list;
}

void RenderList::Add(MeshRenderer& r) {
    if (r.renderSlot >= 0) return;
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
        changed.push_back(0);
    }
    Slot& s = slots[index];
    s.renderer = &r;
    s.order = EngineAccess::CreationOrder(r);
    ++s.generation;
    r.renderSlot = static_cast<int32_t>(index);
    ++count;
    Changed(index);
}

void RenderList::Remove(MeshRenderer& r) {
    if (r.renderSlot < 0) return;
    const auto index = static_cast<uint32_t>(r.renderSlot);
    if (index < slots.size() && slots[index].renderer == &r) {
        slots[index].renderer = nullptr;
        freeSlots.push_back(index);
        --count;
        Changed(index);
    }
    r.renderSlot = -1;
}

void RenderList::MaterialChanged(const MeshRenderer& r) {
    const auto index = static_cast<uint32_t>(r.renderSlot);
    if (r.renderSlot >= 0 && index < slots.size() && slots[index].renderer == &r) Changed(index);
}

void RenderList::Changed(uint32_t slot) {
    // Freeing slot 3 and refilling it before TakeChanges queues it once, so the reader finds only
    // its latest occupant.
    if (changed[slot]) return;
    changed[slot] = 1;
    changes.push_back(slot);
}

void RenderList::TakeChanges() {
    for (uint32_t slot : changes) changed[slot] = 0;
    changes.clear();
}

}  // namespace scoop
