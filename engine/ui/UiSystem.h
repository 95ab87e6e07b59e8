#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Ref.h"
#include "engine/scene/Scene.h"

namespace scoop {

class Canvas;
class UiRect;

// Lays out the scene's canvases and routes pointer events: a press goes to the topmost
// active element under it that takes pointer input; that pointer's drags and its release
// go to the same element. Each pointer is routed on its own.
class UiSystem : public SceneSystem {
public:
    void Dispatch(Scene& scene, const std::vector<PointerInput>& events);
    // Which elements a layout pass reaches. Every element is laid out when the scene starts, so
    // hidden ones have their places too; after that the frame lays out the active ones, and
    // an element that comes on is laid out then (LayoutOne).
    enum class Reach { All, Active };
    void Layout(Scene& scene, Reach reach = Reach::All);
    // One element and its active children, from its parent's last layout.
    static void LayoutOne(UiRect& rect);
    // The topmost raycast target under a screen point, or nullptr.
    Node* HitTest(Scene& scene, Vec2 screenPoint);
    // Fingers on the screen now, on an element or not.
    int PointersDown() const { return static_cast<int>(down.size()); }

    // The active, enabled canvases in the order they were enabled (Canvas calls these).
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    const std::vector<Ref<Canvas>>& Canvases() const { return canvases; }

    // Clicks of the scene's buttons by a pointer, so far (for the HUD's tap sound).
    unsigned long long ClickCount() const { return clicks; }
    void CountClick() { ++clicks; }

    void BeforeUpdate(Scene& scene, float dt) override;
    void EndOfFrame(Scene& scene) override;
    void OnSceneStarted(Scene& scene) override { Layout(scene, Reach::All); }
    int Order() const override { return -100; }

private:
    struct Capture {
        Ref<Node> receiver;
        Vec2 pressPosition{0.0f};
        Vec2 lastPosition{0.0f};
    };
    void LayoutCanvas(Canvas& canvas, Reach reach);
    std::unordered_map<int, Capture> captures;
    std::vector<int> down;
    std::vector<Ref<Canvas>> canvases;
    std::vector<Canvas*> sortedScratch;  // reused by HitTest so routing does not allocate
    unsigned long long clicks = 0;
};

}  // namespace scoop
