/*
 * Keeps one process-wide table of component types and makes components from it by name. Add
 * returns a ComponentType whose fields and actions the registering code fills in; Create and
 * Invoke later look that description up. Create stamps the description on the new component, and
 * Invoke reads it back from the component to find an action, so the two meet through that pointer.
 */
#include "engine/scene/Registry.h"

#include "engine/core/Debug.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"

namespace scoop {
namespace {

// types owns the descriptions and the two maps point to them. The unique_ptr keeps an address
// fixed while the vector grows.
struct RegistryState {
    std::vector<std::unique_ptr<ComponentType>> types;
    std::unordered_map<std::string, ComponentType*> byName;
    std::unordered_map<std::type_index, ComponentType*> byType;
};

// Built on first use, so Add works even when called from another file's static initialiser.
RegistryState& State() {
    static RegistryState s;
    return s;
}

}  // namespace

const FieldInfo* ComponentType::FindField(std::string_view n) const {
    for (const auto& f : fields) {
        if (f.name == n) return &f;
    }
    return nullptr;
}

const ActionInfo* ComponentType::FindAction(std::string_view n) const {
    for (const auto& a : actions) {
        if (a.name == n) return &a;
    }
    return NodeAction(n);
}

const ActionInfo* ComponentType::NodeAction(std::string_view n) {
    static const ActionInfo setActive{"SetActive", ActionArg::Kind::Int, [](Behaviour& b, const ActionArg& a) {
        Node* node = b.GetNode();
        if (!node) return;
        // Without 1 or 0 the binding says neither; switching off by default would hide a panel.
        if (a.kind != ActionArg::Kind::Int || (a.i != 0 && a.i != 1)) {
            Debug::Log("SetActive on '" + detail::NodePathOf(node) + "': the argument is not 1 or 0");
            return;
        }
        node->SetActive(a.i == 1);
    }};
    return n == setActive.name ? &setActive : nullptr;
}

ComponentType& Registry::Add(std::string name, std::type_index type, std::function<std::unique_ptr<Behaviour>()> create) {
    RegistryState& s = State();
    if (auto it = s.byName.find(name); it != s.byName.end()) {
        // Registering again (a second test fixture) starts the description afresh.
        ComponentType& t = *it->second;
        // Emptied in place: pointers to the description handed out earlier stay valid.
        t.fields.clear();
        t.actions.clear();
        t.create = std::move(create);
        return t;
    }
    auto owned = std::make_unique<ComponentType>();
    owned->name = name;
    owned->type = type;
    owned->create = std::move(create);
    ComponentType* raw = owned.get();
    s.types.push_back(std::move(owned));
    s.byName[name] = raw;
    s.byType[type] = raw;
    return *raw;
}

const ComponentType* Registry::Find(std::string_view name) {
    auto& m = State().byName;
    auto it = m.find(std::string(name));
    return it == m.end() ? nullptr : it->second;
}

const ComponentType* Registry::Find(std::type_index type) {
    auto& m = State().byType;
    auto it = m.find(type);
    return it == m.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> Registry::All() {
    std::vector<const ComponentType*> out;
    for (const auto& t : State().types) out.push_back(t.get());
    return out;
}

std::unique_ptr<Behaviour> Registry::Create(std::string_view name) {
    const ComponentType* t = Find(name);
    if (!t) return nullptr;
    auto b = t->create();
    // Invoke and Scene::RegisterBehaviour read this; without it the component has node actions
    // alone and is listed for all three frame hooks.
    b->type = t;
    return b;
}

bool Registry::Invoke(Behaviour& target, std::string_view action, const ActionArg& arg) {
    const ComponentType* t = target.Type();
    const ActionInfo* a = t ? t->FindAction(action) : ComponentType::NodeAction(action);
    // True means the action was found, not that it did anything: SetActive with 5 logs, leaves the
    // node alone and still gives true.
    if (!a) return false;
    a->call(target, arg);
    return true;
}

namespace detail {

std::string NodePathOf(const Node* n) {
    if (!n) return {};
    std::string path = n->name;
    // Goes upward and prepends: from Money under Canvas, "Money" becomes "Canvas/Money".
    for (const Node* p = n->Parent(); p; p = p->Parent()) path = p->name + "/" + path;
    return path;
}

}  // namespace detail
}  // namespace scoop
