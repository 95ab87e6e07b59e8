/*
 * Parses materials from JSON and keeps them, along with global shader floats, in process-wide
 * maps. Load reads a file and passes each entry to ReadMaterial, then stores the result under its
 * key, where Get finds it. Errors travel up as text, each level prefixing its key or file name.
 * The maps have no locking, so callers must not change them concurrently.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include "engine/scene/Fields.h"
#include "engine/scene/SceneLoader.h"

namespace scoop {
namespace {

// Built on first call, so it is usable even during static initialization; std::less<> allows
// lookup by string_view without a temporary string.
std::map<std::string, MaterialAsset, std::less<>>& Assets() {
    static std::map<std::string, MaterialAsset, std::less<>> assets;
    return assets;
}

std::map<std::string, float, std::less<>>& Globals() {
    static std::map<std::string, float, std::less<>> globals;
    return globals;
}

}  // namespace

Vec2 Material::GetTextureOffset(std::string_view property) const {
    auto it = textureOffsets.find(property);
    return it == textureOffsets.end() ? Vec2(0.0f) : it->second;
}

// Returns an empty string on success. Keys left out keep the values m came with, and on an error
// the fields read before it stay changed.
std::string ReadMaterial(const Json& j, Material& m) {
    if (!j.is_object()) return "a material must be an object";
    LoadContext ctx;
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string e;
        if (it.key() == "color") {
            e = FieldCodec<Vec4>::Read(*it, m.color, ctx);
        } else if (it.key() == "emission") {
            e = FieldCodec<Vec3>::Read(*it, m.emission, ctx);
        } else if (it.key() == "transparent") {
            e = FieldCodec<bool>::Read(*it, m.transparent, ctx);
        } else if (it.key() == "texture") {
            e = FieldCodec<std::string>::Read(*it, m.texture, ctx);
        } else if (it.key() == "textureScale") {
            e = FieldCodec<Vec2>::Read(*it, m.textureScale, ctx);
        } else {
            e = "unknown key";
        }
        if (!e.empty()) return it.key() + ": " + e;
    }
    return {};
}

bool MaterialLibrary::Load(const std::filesystem::path& file, std::string& error) {
    Json doc;
    if (!SceneLoader::ReadJson(file, doc, error)) return false;
    if (!doc.is_object()) {
        error = file.string() + ": expected an object of name: material";
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        auto m = std::make_shared<Material>();
        m->name = it.key();
        if (std::string e = ReadMaterial(*it, *m); !e.empty()) {
            error = file.string() + ": " + it.key() + ": " + e;
            return false;
        }
        // Entries stored before a bad one stay in the library. A repeated name gets a new object,
        // so holders of the old asset keep the old values.
        Assets()[it.key()] = m;
    }
    return true;
}

MaterialAsset MaterialLibrary::Get(std::string_view name) {
    auto it = Assets().find(name);
    return it == Assets().end() ? nullptr : it->second;
}

// m must not be null, since its name is the key; a material already under that name is replaced.
void MaterialLibrary::Add(MaterialAsset m) { Assets()[m->name] = std::move(m); }

// Drops only the library's references: materials held elsewhere live on, and the global floats
// stay.
void MaterialLibrary::Clear() { Assets().clear(); }

void Shader::SetGlobalFloat(std::string_view name, float value) { Globals()[std::string(name)] = value; }

float Shader::GetGlobalFloat(std::string_view name, float fallback) {
    auto it = Globals().find(name);
    return it == Globals().end() ? fallback : it->second;
}

}  // namespace scoop
