#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace scoop {

class Behaviour;
class LoadContext;

// Source handle -> clone handle, filled while a node tree is cloned.
using CloneMap = std::unordered_map<uint64_t, Handle>;

// The argument of a bound action (UI button, animation event): none, an int, a float or a
// string, as the binding gives it.
struct ActionArg {
    enum class Kind { None, Int, Float, String } kind = Kind::None;
    int i = 0;
    float f = 0.0f;
    std::string s;
};

struct FieldInfo {
    std::string name;
    // Returns an empty string or what is wrong with the value.
    std::function<std::string(Behaviour&, const nlohmann::json&, LoadContext&)> read;
    std::function<void(const Behaviour& src, Behaviour& dst)> copy;
    std::function<void(Behaviour&, const CloneMap&)> remap;
    std::function<nlohmann::json(const Behaviour&)> write;
};

struct ActionInfo {
    std::string name;
    ActionArg::Kind argKind = ActionArg::Kind::None;
    std::function<void(Behaviour&, const ActionArg&)> call;
};

// What the registry knows of one component type: how to make one, its fields and its
// bindable actions. The scene loader, template cloning, UI buttons and animation events all
// go through this; there is no other reflection.
struct ComponentType {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<std::unique_ptr<Behaviour>()> create;
    std::vector<FieldInfo> fields;
    std::vector<ActionInfo> actions;
    // Per-frame hooks (Behaviour::Hook bits) the type is known not to override: the scene
    // never lists its components for them (a hidden level's hundreds of mesh renderers and
    // UI elements would otherwise be looked at three times a frame).
    uint8_t lacksHooks = 0;

    const FieldInfo* FindField(std::string_view n) const;
    // The type's own action of that name, else the engine's node action (NodeAction).
    const ActionInfo* FindAction(std::string_view n) const;
    // Actions every component offers on the node it sits on, so that a control or an animation
    // event needs no component of its own to switch a node: "SetActive" with 1 (on) or 0 (off).
    static const ActionInfo* NodeAction(std::string_view n);
};

class Registry {
public:
    static ComponentType& Add(std::string name, std::type_index type, std::function<std::unique_ptr<Behaviour>()> create);
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(std::type_index type);
    static std::vector<const ComponentType*> All();
    // Creates a component by type name; nullptr when unknown.
    static std::unique_ptr<Behaviour> Create(std::string_view name);
    // Calls a named action on a component; false when its type has no such action.
    static bool Invoke(Behaviour& target, std::string_view action, const ActionArg& arg = {});
};

}  // namespace scoop
