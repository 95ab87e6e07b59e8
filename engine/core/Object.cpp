#include "engine/core/Object.h"

namespace scoop {

Object::Object() : handle(ObjectTable::Add(this)) {}

Object::~Object() { ObjectTable::Remove(handle); }

Handle ObjectTable::Add(Object* o) {
    uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back(Slot{});
    }
    Slot& s = slots[index];
    s.object = o;
    // Generation 0 never names a live object, so a default Handle is always null.
    if (++s.generation == 0) s.generation = 1;
    ++live;
    return Handle{index, s.generation};
}

void ObjectTable::Remove(Handle h) {
    if (h.index == 0 || h.index >= slots.size()) return;
    Slot& s = slots[h.index];
    if (s.generation != h.generation) return;
    s.object = nullptr;
    // Bump now so stale handles stop resolving even before the slot is reused.
    if (++s.generation == 0) s.generation = 1;
    freeList.push_back(h.index);
    --live;
}

}  // namespace scoop
