#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace scoop {

// A surface description the renderer reads: colour, an optional procedural texture with
// offsets by property name ("_MainTex"), emission and transparency.
struct Material {
    std::string name;
    Vec4 color{1.0f};
    Vec3 emission{0.0f};
    bool transparent = false;
    // Procedural texture: "" (none), "stripes", "checker", "road", "outline" (see-through glass
    // with the edges drawn, whatever the colour's alpha).
    std::string texture;
    Vec2 textureScale{1.0f};
    std::map<std::string, Vec2, std::less<>> textureOffsets;

    Vec2 GetTextureOffset(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vec2 offset) { textureOffsets[std::string(property)] = offset; }
};

using MaterialAsset = std::shared_ptr<Material>;

// Named material assets from content/materials.json: {"Name": {"color": [r,g,b,a], ...}}.
class MaterialLibrary {
public:
    static bool Load(const std::filesystem::path& file, std::string& error);
    // The shared asset; nullptr when unknown.
    static MaterialAsset Get(std::string_view name);
    static void Add(MaterialAsset m);
    static void Clear();
};

// Global shader values by name, set once and read by every material.
class Shader {
public:
    static void SetGlobalFloat(std::string_view name, float value);
    static float GetGlobalFloat(std::string_view name, float fallback = 0.0f);
};

}  // namespace scoop
