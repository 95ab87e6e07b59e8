#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace scoop {

// A generational handle into the process-wide object table: index plus generation,
// zero as null. A handle whose object is gone no longer resolves.
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;

    explicit operator bool() const { return index != 0; }
    bool operator==(const Handle&) const = default;
    uint64_t Key() const { return (static_cast<uint64_t>(generation) << 32) | index; }
};

// Base of everything a Ref can point at (nodes and components). Registers itself in the
// object table on construction and leaves it on destruction, which is what empties every
// Ref to it at once.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle GetHandle() const { return handle; }

private:
    Handle handle;
};

namespace detail {
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 0;
};
}  // namespace detail

class ObjectTable {
public:
    static Object* Resolve(Handle h) {
        if (h.index == 0 || h.index >= slots.size()) return nullptr;
        const detail::ObjectSlot& s = slots[h.index];
        return s.generation == h.generation ? s.object : nullptr;
    }
    static size_t LiveCount() { return live; }

private:
    friend class Object;
    using Slot = detail::ObjectSlot;
    static Handle Add(Object* o);
    static void Remove(Handle h);

    // Single-threaded by design: the whole game runs on the main thread.
    static inline std::vector<Slot> slots{Slot{}};
    static inline std::vector<uint32_t> freeList;
    static inline size_t live = 0;
};

}  // namespace scoop
