/*
 * Logs each bridge call before deciding its answer, so refused calls appear in the log too. The
 * answers form a chain: the player class yields the activity, the activity yields the vibrator,
 * and only the vibrator accepts vibrate and cancel. A script switch can break any link, and Lines
 * and Count read the log afterwards.
 */
#include "feedback/RecordingBridge.h"

namespace scoop {

BridgeObject RecordingBridge::FindPlayerClass() {
    calls.push_back({CallKind::FindPlayerClass, {}, "FindPlayerClass", std::nullopt, std::nullopt});
    return script.playerClass ? playerClassObject : BridgeObject{};
}

BridgeObject RecordingBridge::GetStaticObjectField(BridgeObject ownerClass, std::string_view field) {
    // The name is copied into a std::string because the view may not outlive the call.
    calls.push_back({CallKind::GetStaticObjectField, ownerClass, std::string(field), std::nullopt,
                     std::nullopt});
    // Compared with the fixed constant, not with what FindPlayerClass returned: a test passing
    // playerClassObject directly gets the activity even when script.playerClass is false.
    if (ownerClass == playerClassObject && field == "currentActivity" && script.currentActivity) {
        return activityObject;
    }
    return {};
}

BridgeObject RecordingBridge::CallObjectMethod(BridgeObject target, std::string_view method,
                                               std::string_view argument) {
    calls.push_back({CallKind::CallObjectMethod, target, std::string(method), std::string(argument),
                     std::nullopt});
    if (target == activityObject && method == "getSystemService" && argument == "vibrator" &&
        script.vibratorService) {
        return vibratorObject;
    }
    return {};
}

bool RecordingBridge::CallVoidMethod(BridgeObject target, std::string_view method,
                                     std::int64_t argument) {
    calls.push_back({CallKind::CallVoidMethod, target, std::string(method), std::nullopt, argument});
    return target == vibratorObject && method == "vibrate" && script.callsSucceed;
}

bool RecordingBridge::CallVoidMethod(BridgeObject target, std::string_view method) {
    calls.push_back({CallKind::CallVoidMethod, target, std::string(method), std::nullopt, std::nullopt});
    // The overload matters: "vibrate" without a length ends up here and fails, just as "cancel"
    // with a number fails in the other one.
    return target == vibratorObject && method == "cancel" && script.callsSucceed;
}

std::vector<std::string> RecordingBridge::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(calls.size());
    for (const Call& call : calls) {
        // This call has no target, so the general form below would put "null." in front of it.
        if (call.kind == CallKind::FindPlayerClass) {
            lines.push_back(call.name);
            continue;
        }
        std::string line = ObjectName(call.target) + "." + call.name;
        // Field reads get no parentheses, which tells playerClass.currentActivity apart from
        // vibrator.cancel().
        if (call.kind == CallKind::CallObjectMethod || call.kind == CallKind::CallVoidMethod) {
            line += "(";
            if (call.stringArgument) line += "\"" + *call.stringArgument + "\"";
            if (call.longArgument) line += std::to_string(*call.longArgument);
            line += ")";
        }
        lines.push_back(line);
    }
    return lines;
}

// Counts failed calls as well, and adds up both CallVoidMethod overloads when they share a name.
int RecordingBridge::Count(std::string_view name) const {
    int n = 0;
    for (const Call& call : calls) {
        if (call.name == name) ++n;
    }
    return n;
}

std::string RecordingBridge::ObjectName(BridgeObject object) {
    if (object == playerClassObject) return "playerClass";
    if (object == activityObject) return "activity";
    if (object == vibratorObject) return "vibrator";
    if (!object) return "null";
    return "object#" + std::to_string(object.id);
}

}  // namespace scoop
