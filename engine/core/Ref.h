#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"

namespace scoop {

// A weak reference to a node or component. Reads as empty once its object has been
// destroyed (at the end of the frame in which destruction was requested), so `if (ref)`
// is the test for "unset or destroyed". Cheap to copy; never owns.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : handle(object ? object->GetHandle() : Handle{}) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : handle(other.GetHandle()) {}

    // Only for code that has checked the type (loader, cloning).
    static Ref FromHandle(Handle h) {
        Ref r;
        r.handle = h;
        return r;
    }

    T* Get() const { return static_cast<T*>(ObjectTable::Resolve(handle)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    Handle GetHandle() const { return handle; }
    Handle& RawHandle() { return handle; }

    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    Handle handle;
};

// A checked downcast of a reference; empty when the object is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& r) {
    return Ref<U>(dynamic_cast<U*>(r.Get()));
}

}  // namespace scoop
