/*
 * Renders an icon by running the game for a single frame: Draw opens a window of the icon's size,
 * has SceneLoader build a small scene from JSON made in memory, and reads the frame back. The
 * pixels arrive as RGB and gain an alpha channel here, which RoundCorners then cuts for the kinds
 * that are not maskable. A window or scene that cannot be made ends Draw with false before the
 * caller's pixels are touched.
 */
#include "app/AppIcon.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/WindowedGame.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace scoop {
namespace {

// The title screen's colours (tools/levelgen/settings_ui.py).
constexpr float kGreen[] = {0.16f, 0.55f, 0.32f, 1.0f};
constexpr float kYellow[] = {1.0f, 0.85f, 0.2f, 1.0f};

nlohmann::json Colour(const float (&c)[4]) { return {c[0], c[1], c[2], c[3]}; }

// The truck's shape sits low in its square (its wheels hang below the box): lift it to the middle.
constexpr float kTruckLift = 0.055f;

// In nlohmann::json a braced list is an object when each element is a pair starting with a string,
// otherwise an array, so an array holding one object needs its own braces. The reference
// resolution equals the window's side, which lets the sizes be given in icon pixels: a 192 icon at
// 0.78 has a truck square of 149.76, lifted by about 8.2.
nlohmann::json IconScene(const AppIcon::Kind& kind) {
    const float side = static_cast<float>(kind.size);
    const float truck = side * kind.truck;
    return {{"name", "AppIcon"},
            {"nodes",
             {{{"name", "Camera"}, {"components", {{{"type", "Camera"}, {"fields", {{"backgroundColor", Colour(kGreen)}}}}}}},
              {{"name", "Canvas"},
               {"components",
                {{{"type", "Canvas"},
                  {"fields", {{"renderMode", 0}, {"referenceResolution", {side, side}}, {"matchWidthOrHeight", 0.5}}}},
                 {{"type", "UiRect"}}}},
               {"children",
                {{{"name", "Truck"},
                  {"components",
                   {{{"type", "UiRect"},
                     {"fields",
                      {{"anchorMin", {0.5, 0.5}},
                       {"anchorMax", {0.5, 0.5}},
                       {"pivot", {0.5, 0.5}},
                       {"anchoredPosition", {0.0, truck * kTruckLift}},
                       {"sizeDelta", {truck, truck}}}}},
                    {{"type", "UiImage"}, {"fields", {{"color", Colour(kYellow)}, {"sprite", "icon-truck"}}}}}}}}}}}}};
}

// Clear corners of a rounded square, a pixel wide edge smoothed.
void RoundCorners(std::vector<uint8_t>& rgba, int size) {
    const float half = static_cast<float>(size) * 0.5f;
    const float radius = static_cast<float>(size) * 0.22f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // How far the pixel's centre lies beyond the inner square where the corner arcs have
            // their centres. At size 192 that square reaches 53.76 from the middle and the radius
            // is 42.24: pixel (0, 0) gives 41.74 on both axes, a distance of about 59, so alpha 0.
            // Halfway along an edge one axis is negative and counts as 0, leaving -0.5 and alpha
            // 1.
            const float px = std::abs(static_cast<float>(x) + 0.5f - half) - (half - radius);
            const float py = std::abs(static_cast<float>(y) + 0.5f - half) - (half - radius);
            const float outside = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f)) - radius;
            const float alpha = std::clamp(0.5f - outside, 0.0f, 1.0f);
            uint8_t& a = rgba[static_cast<size_t>((y * size + x) * 4 + 3)];
            a = static_cast<uint8_t>(std::lround(alpha * 255.0f));
        }
    }
}

}  // namespace

const std::vector<AppIcon::Kind>& AppIcon::Kinds() {
    // The maskable safe zone is the middle circle of 80 % of the side; the truck's corners
    // stay inside it at 0.66.
    static const std::vector<Kind> kinds = {
        {"icon-192.png", 192, false, 0.78f},
        {"icon-512.png", 512, false, 0.78f},
        {"maskable-192.png", 192, true, 0.66f},
        {"maskable-512.png", 512, true, 0.66f},
        {"apple-touch-icon.png", 180, true, 0.72f},
    };
    return kinds;
}

bool AppIcon::Draw(const Kind& kind, std::vector<uint8_t>& rgba, std::string& error) {
    Engine engine(Engine::Options{});
    // Built on the engine, so declared after it: the game is then destroyed first.
    WindowedGame game(engine);
    WindowedGame::Options options;
    options.window.width = kind.size;
    options.window.height = kind.size;
    options.window.msaaSamples = 0;
    options.fixedFrameTime = true;
    options.limitFrameRate = false;
    options.openAudio = false;
    options.installSdk = false;
    options.installVibration = false;
    if (!game.Open(options, error)) return false;
    // A high-density display can give a window more pixels than its nominal size. The copy below
    // indexes by kind.size, so any other size is refused.
    if (game.DrawableSize() != glm::ivec2(kind.size, kind.size)) {
        error = "the window is not " + std::to_string(kind.size) + " pixels square";
        return false;
    }
    SceneLoader loader(engine.Templates());
    auto scene = loader.Build(IconScene(kind), "app icon", 0, error);
    if (!scene) return false;
    engine.AdoptScene(std::move(scene));
    game.Frame();
    const std::vector<uint8_t> rgb = game.ReadPixels();
    // Filled with 255 so that maskable icons stay opaque; the loop writes the three colours only.
    rgba.assign(static_cast<size_t>(kind.size * kind.size * 4), 255);
    for (size_t i = 0; i < static_cast<size_t>(kind.size * kind.size); ++i) {
        for (size_t c = 0; c < 3; ++c) rgba[i * 4 + c] = rgb[i * 3 + c];
    }
    if (!kind.maskable) RoundCorners(rgba, kind.size);
    return true;
}

}  // namespace scoop
