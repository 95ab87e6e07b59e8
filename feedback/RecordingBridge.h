#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "feedback/AndroidBridge.h"

namespace scoop {

// A stand-in Android runtime for tests. It answers like a device with a player class, a
// current activity and a vibrator unless the script says otherwise, and records every
// call in order. Calls on the wrong object (vibrate on the activity, a field of the
// vibrator) fail, as they would on a device, so a caller that mixes them up is caught.
class RecordingBridge final : public AndroidBridge {
public:
    struct Script {
        bool playerClass = true;
        bool currentActivity = true;
        bool vibratorService = true;
        // False makes every "vibrate" and "cancel" fail after it has been recorded.
        bool callsSucceed = true;
    };

    enum class CallKind { FindPlayerClass, GetStaticObjectField, CallObjectMethod, CallVoidMethod };

    struct Call {
        CallKind kind;
        BridgeObject target;
        std::string name;
        std::optional<std::string> stringArgument;
        std::optional<std::int64_t> longArgument;
    };

    // The objects it hands out; fixed so that tests can name them.
    static constexpr BridgeObject playerClassObject{1};
    static constexpr BridgeObject activityObject{2};
    static constexpr BridgeObject vibratorObject{3};

    RecordingBridge() = default;
    explicit RecordingBridge(Script script) : script(script) {}

    BridgeObject FindPlayerClass() override;
    BridgeObject GetStaticObjectField(BridgeObject ownerClass, std::string_view field) override;
    BridgeObject CallObjectMethod(BridgeObject target, std::string_view method,
                                  std::string_view argument) override;
    bool CallVoidMethod(BridgeObject target, std::string_view method, std::int64_t argument) override;
    bool CallVoidMethod(BridgeObject target, std::string_view method) override;

    const std::vector<Call>& Calls() const { return calls; }

    // The calls as readable lines, e.g. "vibrator.vibrate(15)", for comparing in tests.
    std::vector<std::string> Lines() const;

    // How many calls named `name` (a method, a field, or "FindPlayerClass") were made.
    int Count(std::string_view name) const;

private:
    static std::string ObjectName(BridgeObject object);

    Script script;
    std::vector<Call> calls;
};

}  // namespace scoop
