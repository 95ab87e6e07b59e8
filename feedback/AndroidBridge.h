#pragma once

#include <cstdint>
#include <string_view>

namespace scoop {

// A class or object held by a bridge; the bridge keeps it alive until the bridge is destroyed.
// Zero is null: a lookup that found nothing or failed.
struct BridgeObject {
    std::uint32_t id = 0;

    explicit operator bool() const { return id != 0; }
    friend bool operator==(BridgeObject, BridgeObject) = default;
};

// The few calls into the Android runtime that the vibration service makes. Every call
// reports failure (a null object or false) instead of throwing or crashing: a missing
// class, field, method or service, a null target, or an exception on the other side.
// Calls come from the game's main thread.
class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;

    // The engine's player class, the one that holds the running activity.
    virtual BridgeObject FindPlayerClass() = 0;

    // A static field of object type.
    virtual BridgeObject GetStaticObjectField(BridgeObject ownerClass, std::string_view field) = 0;

    // An instance method taking one string and returning an object; null also when the
    // method itself returns null.
    virtual BridgeObject CallObjectMethod(BridgeObject target, std::string_view method,
                                          std::string_view argument) = 0;

    // An instance method taking one 64-bit integer and returning nothing.
    virtual bool CallVoidMethod(BridgeObject target, std::string_view method,
                                std::int64_t argument) = 0;

    // An instance method taking nothing and returning nothing.
    virtual bool CallVoidMethod(BridgeObject target, std::string_view method) = 0;
};

}  // namespace scoop
