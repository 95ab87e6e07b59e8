#pragma once

namespace scoop {

// The HUD's icons, drawn as distance fields in the UI shader so they stay sharp at every
// screen size and need no image files. A UiImage names one by its sprite ("icon-money",
// "star", ...); any other sprite is a rounded shape.
struct UiIcons {
    enum Id {
        None = 0,
        Star,
        Coin,
        Gear,
        Pin,
        Play,
        Lock,
        Speed,
        Capacity,
        Income,
        Truck,
        Close,
        Chest,
        Claw,
        Sound,
        Vibrate,
        Ring,
        Count
    };
    // The icon a sprite name draws, or None.
    static int FromSprite(const char* sprite);
    // The sprite name of an icon (for tests and tools), or "" for None.
    static const char* SpriteName(int id);
    // GLSL: `float iconDistance(float id, vec2 p)`, the signed distance (negative inside) of
    // icon `id` at p, in units of the shorter half side, p in -1..1.
    static const char* ShaderSource();
};

}  // namespace scoop
