#pragma once

// The field codec of a material: include it from the .cpp that registers a material field.

#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/scene/Fields.h"

namespace scoop {

// A material: null, an asset name from materials.json, or an inline object.
std::string ReadMaterial(const Json& j, Material& m);

template <>
struct FieldCodec<MaterialAsset> {
    static std::string Read(const Json& j, MaterialAsset& v, LoadContext&) {
        if (j.is_null()) {
            v = nullptr;
            return {};
        }
        if (j.is_string()) {
            v = MaterialLibrary::Get(j.get<std::string>());
            return v ? std::string() : "unknown material '" + j.get<std::string>() + "'";
        }
        auto m = std::make_shared<Material>();
        if (auto e = ReadMaterial(j, *m); !e.empty()) return e;
        v = m;
        return {};
    }
    static Json Write(const MaterialAsset& v) { return v ? Json(v->name) : Json(nullptr); }
    static void Remap(MaterialAsset&, const CloneMap&) {}
};

}  // namespace scoop
