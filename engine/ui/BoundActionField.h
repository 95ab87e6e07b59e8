/*
 * Converts a bound action between JSON and memory, leaving the target to the Behaviour reference
 * codec. Read checks the shape first, then fills target, action and argument in that order, and
 * Write emits the same keys. An empty string from Read means success; after an error in "arg" the
 * value is already partly overwritten.
 */
#pragma once

// The field codec of a bound action: include it from the .cpp that registers an action field.

#include <string>

#include "engine/scene/Fields.h"
#include "engine/ui/UiElements.h"

namespace scoop {

// A bound action: {"target": {"ref": ..., "component": ...}, "action": "Name", "arg": 1 | 0.5 | "s"}.
template <>
struct FieldCodec<BoundAction> {
    static std::string Read(const Json& j, BoundAction& v, LoadContext& ctx) {
        if (!j.is_object() || !j.contains("target") || !j.contains("action") || !j["action"].is_string())
            return detail::Expect("{\"target\": ref, \"action\": name}", j);
        // Refusing other keys catches a misspelt "arg", which is optional and would otherwise be
        // dropped silently.
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() != "target" && it.key() != "action" && it.key() != "arg") return "unknown key '" + it.key() + "'";
        }
        if (auto e = FieldCodec<Ref<Behaviour>>::Read(j["target"], v.target, ctx); !e.empty()) return "target: " + e;
        v.action = j["action"].get<std::string>();
        // Clears any earlier argument, so leaving out "arg" gives the default one.
        v.argument = ActionArg{};
        if (auto a = j.find("arg"); a != j.end()) {
            // is_number() is also true for integers, so this test must come first. 1 becomes an
            // Int with i = 1 and f = 1.0, while 0.5 becomes a Float and leaves i at its default.
            if (a->is_number_integer()) {
                v.argument.kind = ActionArg::Kind::Int;
                if (auto e = jsonnumber::ToInt(*a, v.argument.i); !e.empty()) return "arg: " + e;
                v.argument.f = static_cast<float>(v.argument.i);
            } else if (a->is_number()) {
                v.argument.kind = ActionArg::Kind::Float;
                if (auto e = jsonnumber::ToFloat(*a, v.argument.f); !e.empty()) return "arg: " + e;
            } else if (a->is_string()) {
                v.argument.kind = ActionArg::Kind::String;
                v.argument.s = a->get<std::string>();
            } else {
                return "arg: expected a number or a string";
            }
        }
        return {};
    }
    static Json Write(const BoundAction& v) {
        Json j{{"target", FieldCodec<Ref<Behaviour>>::Write(v.target)}, {"action", v.action}};
        if (v.argument.kind == ActionArg::Kind::Int) j["arg"] = v.argument.i;
        if (v.argument.kind == ActionArg::Kind::Float) j["arg"] = v.argument.f;
        if (v.argument.kind == ActionArg::Kind::String) j["arg"] = v.argument.s;
        return j;
    }
    // Only the target refers to something in a node tree; the name and argument hold for a clone
    // unchanged.
    static void Remap(BoundAction& v, const CloneMap& map) { FieldCodec<Ref<Behaviour>>::Remap(v.target, map); }
};

}  // namespace scoop
