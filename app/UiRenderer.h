#pragma once

namespace scoop {

class Node;
class Scene;
class UiBatch;

// The UI pass: every enabled canvas by sortingOrder, its elements in hierarchy order (later on
// top), from the rectangles the engine's layout wrote in screen pixels.
class UiRenderer {
public:
    static void Draw(Scene& scene, UiBatch& batch);
    // Corner radius of a sprite shape in pixels: "rect" square, "circle" fully round, other
    // sprites ("round", the pads and icons) rounded.
    static float SpriteRadius(const char* sprite, float width, float height, float scale);

private:
    static void DrawNode(Node& node, UiBatch& batch, float scale);
};

}  // namespace scoop
