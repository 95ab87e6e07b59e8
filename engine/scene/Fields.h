/*
 * Converts component fields to and from JSON and builds the type descriptions that loading,
 * cloning and writing work from. Each FieldCodec has the same three functions: Read, which returns
 * an empty string on success and an error text otherwise, Write, and Remap, which redirects
 * references after a clone. Define registers a type and returns a TypeBuilder, whose Field and
 * Action calls wrap codecs and member pointers in lambdas stored on the registered type.
 * References given by path are not resolved while reading; Read queues them in the LoadContext, so
 * the objects being read must stay in place until those fix-ups are applied.
 */
#pragma once

// Field codecs and the typed registration builder. Include from the .cpp that registers a
// component type, not from headers: it pulls in the JSON library.

#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/EnumRange.h"
#include "engine/scene/JsonNumbers.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/Node.h"
#include "engine/scene/Registry.h"

namespace scoop {

using Json = nlohmann::json;

// How far content may place and size things: far past any town, well inside float precision
// and what the physics and navigation libraries take.
constexpr float kWorldExtent = 1.0e5f;
constexpr float kMaxScale = 1.0e4f;

// Left undefined on purpose of the type system: a field whose type matches no specialization fails
// to compile. Enable lets enable_if pick whole families such as integers or enums.
template <class V, class Enable = void>
struct FieldCodec;

namespace detail {

// Quotes the offending value as JSON, so a boolean where a number belongs gives "expected an
// integer, got true".
inline std::string Expect(const char* what, const Json& j) {
    return std::string("expected ") + what + ", got " + j.dump();
}

// A JSON number as a float; empty when it is one, else what is wrong (1e300 is no float).
inline std::string ReadFloat(const Json& j, float& out) {
    return jsonnumber::ToFloat(j, out);
}

// Writes N consecutive floats starting at out, which is why callers can pass the address of a
// vector's x. Elements are stored as they are read: [1, "a", 3] fails at the second one with
// out[0] already set to 1.
template <int N>
std::string ReadFloats(const Json& j, float* out) {
    if (!j.is_array() || j.size() != N) return Expect(N == 2 ? "[x, y]" : N == 3 ? "[x, y, z]" : "[x, y, z, w]", j);
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) return Expect("numbers", j);
        if (std::string e = ReadFloat(j[i], out[i]); !e.empty()) return e;
    }
    return {};
}

// Each of n floats within [lo, hi]; empty when they are.
inline std::string CheckRange(const float* v, int n, float lo, float hi) {
    for (int i = 0; i < n; ++i) {
        if (v[i] < lo || v[i] > hi) {
            return "expected values from " + Json(lo).dump() + " to " + Json(hi).dump() + ", got " +
                   Json(v[i]).dump();
        }
    }
    return {};
}

// A handle missing from the map stays as it is, so a clone's reference to something outside the
// cloned tree still points at the shared object.
inline void RemapHandle(Handle& h, const CloneMap& map) {
    auto it = map.find(h.Key());
    if (it != map.end()) h = it->second;
}

std::string NodePathOf(const Node* n);

}  // namespace detail

template <>
struct FieldCodec<bool> {
    static std::string Read(const Json& j, bool& v, LoadContext&) {
        if (!j.is_boolean()) return detail::Expect("true or false", j);
        v = j.get<bool>();
        return {};
    }
    static Json Write(const bool& v) { return v; }
    static void Remap(bool&, const CloneMap&) {}
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    // The value must be written as an integer: 3 is accepted, 3.0 is a floating-point number to
    // the JSON library and is refused.
    static std::string Read(const Json& j, V& v, LoadContext&) {
        if (!j.is_number_integer()) return detail::Expect("an integer", j);
        constexpr long long lo = static_cast<long long>(std::numeric_limits<V>::min());
        // Keeps the upper bound representable as long long. For uint8_t it is 255; for uint64_t
        // the maximum would turn into -1 when cast, so LLONG_MAX is used and larger values cannot
        // be read.
        constexpr long long hi = static_cast<unsigned long long>(std::numeric_limits<V>::max()) >
                                         static_cast<unsigned long long>(LLONG_MAX)
                                     ? LLONG_MAX
                                     : static_cast<long long>(std::numeric_limits<V>::max());
        long long wide = 0;
        if (std::string e = jsonnumber::ToInteger(j, lo, hi, wide); !e.empty()) return e;
        v = static_cast<V>(wide);
        return {};
    }
    static Json Write(const V& v) { return v; }
    static void Remap(V&, const CloneMap&) {}
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_floating_point_v<V>>> {
    // Goes through float even for a double field, so a double holds only float precision after
    // loading: 0.1 becomes about 0.10000000149.
    static std::string Read(const Json& j, V& v, LoadContext&) {
        float f = 0.0f;
        if (std::string e = detail::ReadFloat(j, f); !e.empty()) return e;
        v = static_cast<V>(f);
        return {};
    }
    static Json Write(const V& v) { return v; }
    static void Remap(V&, const CloneMap&) {}
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
    // An enum with an EnumRange entry is limited to its first and last values, others to the range
    // of int. The message from ToInteger is replaced by one that names the bounds: with 0 and 3, a
    // rejected 7 gives "expected an integer from 0 to 3, got 7".
    static std::string Read(const Json& j, V& v, LoadContext&) {
        if (!j.is_number_integer()) return detail::Expect("an integer", j);
        long long first = std::numeric_limits<int>::min(), last = std::numeric_limits<int>::max();
        if constexpr (EnumRange<V>::known) {
            first = EnumRange<V>::first;
            last = EnumRange<V>::last;
        }
        long long wide = 0;
        if (!jsonnumber::ToInteger(j, first, last, wide).empty()) {
            return "expected an integer from " + std::to_string(first) + " to " + std::to_string(last) + ", got " +
                   j.dump();
        }
        v = static_cast<V>(wide);
        return {};
    }
    static Json Write(const V& v) { return static_cast<int>(v); }
    static void Remap(V&, const CloneMap&) {}
};

template <>
struct FieldCodec<std::string> {
    static std::string Read(const Json& j, std::string& v, LoadContext&) {
        if (!j.is_string()) return detail::Expect("a string", j);
        v = j.get<std::string>();
        return {};
    }
    static Json Write(const std::string& v) { return v; }
    static void Remap(std::string&, const CloneMap&) {}
};

template <>
struct FieldCodec<Vec2> {
    static std::string Read(const Json& j, Vec2& v, LoadContext&) { return detail::ReadFloats<2>(j, &v.x); }
    static Json Write(const Vec2& v) { return Json::array({v.x, v.y}); }
    static void Remap(Vec2&, const CloneMap&) {}
};

template <>
struct FieldCodec<Vec3> {
    static std::string Read(const Json& j, Vec3& v, LoadContext&) { return detail::ReadFloats<3>(j, &v.x); }
    static Json Write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static void Remap(Vec3&, const CloneMap&) {}
};

template <>
struct FieldCodec<Vec4> {
    static std::string Read(const Json& j, Vec4& v, LoadContext&) {
        // Colours may leave out alpha.
        if (j.is_array() && j.size() == 3) {
            // Reading into a temporary leaves v untouched if an element is bad. [1, 0.5, 0]
            // becomes (1, 0.5, 0, 1).
            float rgb[3];
            if (auto e = detail::ReadFloats<3>(j, rgb); !e.empty()) return e;
            v = Vec4(rgb[0], rgb[1], rgb[2], 1.0f);
            return {};
        }
        return detail::ReadFloats<4>(j, &v.x);
    }
    static Json Write(const Vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
    static void Remap(Vec4&, const CloneMap&) {}
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
    static std::string Read(const Json& j, Quat& v, LoadContext&) {
        Vec3 e;
        if (auto err = detail::ReadFloats<3>(j, &e.x); !err.empty()) return err;
        v = math::Euler(e);
        return {};
    }
    // A quaternion does not keep the angles it was made from, so a rotation read as 370 degrees
    // need not be written as 370.
    static Json Write(const Quat& v) {
        Vec3 e = math::EulerAngles(v);
        return Json::array({e.x, e.y, e.z});
    }
    static void Remap(Quat&, const CloneMap&) {}
};

// A reference: null, {"ref": "path"} (optionally "component": "Type"), or {"template": "Name"}.
template <class T>
struct FieldCodec<Ref<T>> {
    // Finds the object a reference means on a given node. A Node reference accepts no component
    // name. Otherwise the first component that casts to T wins, in the node's component order; a
    // given name must equal the registered type name exactly, so naming a base type does not find
    // a derived one, while leaving the name out does.
    static Object* Pick(Node* node, std::string_view component) {
        if constexpr (std::is_same_v<T, Node>) {
            return component.empty() ? node : nullptr;
        } else {
            for (const auto& c : node->Components()) {
                if (!component.empty() && (!c->Type() || c->Type()->name != component)) continue;
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
            }
            return nullptr;
        }
    }
    // The reference is emptied first, so it stays null after any error. A template is looked up at
    // once, but a path is only queued, and the handle remains empty until its fix-up is applied.
    static std::string Read(const Json& j, Ref<T>& v, LoadContext& ctx) {
        v = Ref<T>();
        if (j.is_null()) return {};
        if (!j.is_object()) return detail::Expect("null, {\"ref\": path} or {\"template\": name}", j);
        std::string component;
        if (auto c = j.find("component"); c != j.end()) {
            if (!c->is_string()) return detail::Expect("a component type name", *c);
            component = c->get<std::string>();
        }
        // When both keys are present, "template" is used and "ref" is not looked at.
        if (auto t = j.find("template"); t != j.end()) {
            if (!t->is_string()) return detail::Expect("a template name", *t);
            std::string error;
            Node* proto = ctx.findTemplate ? ctx.findTemplate(t->get<std::string>(), error) : nullptr;
            if (!proto) return error.empty() ? "unknown template '" + t->get<std::string>() + "'" : error;
            Object* o = Pick(proto, component);
            if (!o) return "template '" + t->get<std::string>() + "' has no matching component";
            v.RawHandle() = o->GetHandle();
            return {};
        }
        auto r = j.find("ref");
        if (r == j.end() || !r->is_string()) return detail::Expect("{\"ref\": path}", j);
        // Stores the address of the handle inside v, so v must neither move nor be destroyed
        // before the fix-up runs. Pick goes along because it knows T, which the untyped list does
        // not.
        ctx.fixups.push_back({&v.RawHandle(), r->get<std::string>(), component, &Pick, {}});
        return {};
    }
    // A handle that no longer resolves is written as null. Targets are written by path, never in
    // the template form. A component without a registered type gets an empty name, which Read
    // treats as no name given.
    static Json Write(const Ref<T>& v) {
        Object* o = ObjectTable::Resolve(v.GetHandle());
        if (!o) return nullptr;
        if (auto* n = dynamic_cast<Node*>(o)) return Json{{"ref", detail::NodePathOf(n)}};
        auto* b = dynamic_cast<Behaviour*>(o);
        return Json{{"ref", detail::NodePathOf(b->GetNode())}, {"component", b->Type() ? b->Type()->name : ""}};
    }
    static void Remap(Ref<T>& v, const CloneMap& map) { detail::RemapHandle(v.RawHandle(), map); }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static std::string Read(const Json& j, std::vector<V>& v, LoadContext& ctx) {
        if (!j.is_array()) return detail::Expect("an array", j);
        // Sized once before reading: reference fix-ups keep pointers into the elements.
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // The index is put before the element's own error, so nested arrays build up a path
            // such as "[1] [0] expected an integer, got true".
            if (auto e = FieldCodec<V>::Read(j[i], v[i], ctx); !e.empty()) return "[" + std::to_string(i) + "] " + e;
        }
        return {};
    }
    static Json Write(const std::vector<V>& v) {
        Json out = Json::array();
        for (const auto& e : v) out.push_back(FieldCodec<V>::Write(e));
        return out;
    }
    static void Remap(std::vector<V>& v, const CloneMap& map) {
        for (auto& e : v) FieldCodec<V>::Remap(e, map);
    }
};

// Typed registration: one function per component type lists its fields and actions.
//   Registry::Define<TouchPad>("TouchPad").Field("joystick", &TouchPad::joystick);
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& t) : type(t) {}

    // B is deduced apart from T because a pointer to an inherited member has the type of the class
    // that declares it. The lambdas cast the Behaviour to T without a check, so they may only be
    // used on components of the type being registered.
    template <class B, class V>
    TypeBuilder& Field(const char* name, V B::*member) {
        static_assert(std::is_base_of_v<B, T>);
        FieldInfo f;
        f.name = name;
        f.read = [member](Behaviour& b, const Json& j, LoadContext& ctx) {
            return FieldCodec<V>::Read(j, static_cast<T&>(b).*member, ctx);
        };
        // A plain assignment: a copied reference still points at the original's target until remap
        // runs.
        f.copy = [member](const Behaviour& src, Behaviour& dst) {
            static_cast<T&>(dst).*member = static_cast<const T&>(src).*member;
        };
        f.remap = [member](Behaviour& b, const CloneMap& map) { FieldCodec<V>::Remap(static_cast<T&>(b).*member, map); };
        f.write = [member](const Behaviour& b) { return FieldCodec<V>::Write(static_cast<const T&>(b).*member); };
        type.fields.push_back(std::move(f));
        return *this;
    }

    // A float or vector field whose every component must lie within [lo, hi] (sizes, radii).
    template <class B, class V>
    TypeBuilder& Field(const char* name, V B::*member, float lo, float hi) {
        static_assert(std::is_same_v<V, float> || std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3>);
        // The plain overload adds the complete entry, then only its read function is replaced;
        // copy, remap and write need no range.
        Field(name, member);
        FieldInfo& f = type.fields.back();
        f.read = [member, lo, hi](Behaviour& b, const Json& j, LoadContext& ctx) {
            V& value = static_cast<T&>(b).*member;
            // The value is stored before it is checked. With bounds 0 and 1, a 5 returns an error
            // while the field already holds 5.
            if (std::string e = FieldCodec<V>::Read(j, value, ctx); !e.empty()) return e;
            if constexpr (std::is_same_v<V, float>) return detail::CheckRange(&value, 1, lo, hi);
            else return detail::CheckRange(&value.x, static_cast<int>(V::length()), lo, hi);
        };
        return *this;
    }

    // The overload is chosen by the method's parameter, and the recorded kind says which member of
    // ActionArg the lambda reads. This one ignores its argument.
    template <class B>
    TypeBuilder& Action(const char* name, void (B::*fn)()) {
        type.actions.push_back({name, ActionArg::Kind::None,
                                [fn](Behaviour& b, const ActionArg&) { (static_cast<T&>(b).*fn)(); }});
        return *this;
    }
    template <class B>
    TypeBuilder& Action(const char* name, void (B::*fn)(int)) {
        type.actions.push_back(
            {name, ActionArg::Kind::Int, [fn](Behaviour& b, const ActionArg& a) { (static_cast<T&>(b).*fn)(a.i); }});
        return *this;
    }
    template <class B>
    TypeBuilder& Action(const char* name, void (B::*fn)(float)) {
        type.actions.push_back(
            {name, ActionArg::Kind::Float, [fn](Behaviour& b, const ActionArg& a) { (static_cast<T&>(b).*fn)(a.f); }});
        return *this;
    }
    template <class B>
    TypeBuilder& Action(const char* name, void (B::*fn)(bool)) {
        // A bool travels as an Int: 0 is false and any other number, including -1, is true.
        type.actions.push_back({name, ActionArg::Kind::Int,
                                [fn](Behaviour& b, const ActionArg& a) { (static_cast<T&>(b).*fn)(a.i != 0); }});
        return *this;
    }
    template <class B>
    TypeBuilder& Action(const char* name, void (B::*fn)(std::string)) {
        type.actions.push_back({name, ActionArg::Kind::String,
                                [fn](Behaviour& b, const ActionArg& a) { (static_cast<T&>(b).*fn)(a.s); }});
        return *this;
    }

    ComponentType& Type() { return type; }

private:
    ComponentType& type;
};

// The per-frame hooks T leaves to Behaviour: naming the hook through T gives Behaviour's own
// member unless T or a base between overrides it.
template <class T>
constexpr uint8_t HooksLeftToBehaviour() {
    using Hook = void (Behaviour::*)();
    // A type that overrides only Update gets 2 | 4 = 6. Taking the address needs each hook to be
    // accessible and not overloaded in T, otherwise this does not compile.
    uint8_t lacks = 0;
    if constexpr (std::is_same_v<decltype(&T::Update), Hook>) lacks |= Behaviour::kUpdate;
    if constexpr (std::is_same_v<decltype(&T::FixedUpdate), Hook>) lacks |= Behaviour::kFixedUpdate;
    if constexpr (std::is_same_v<decltype(&T::LateUpdate), Hook>) lacks |= Behaviour::kLateUpdate;
    return lacks;
}

// Registers T under its name and C++ type with a factory, so T needs a default constructor. The
// hook mask is worked out at compile time, without having to run a default hook once to learn that
// it is missing.
template <class T>
TypeBuilder<T> Define(std::string name) {
    ComponentType& t = Registry::Add(std::move(name), std::type_index(typeid(T)),
                                     []() -> std::unique_ptr<Behaviour> { return std::make_unique<T>(); });
    t.lacksHooks = HooksLeftToBehaviour<T>();
    return TypeBuilder<T>(t);
}

}  // namespace scoop
