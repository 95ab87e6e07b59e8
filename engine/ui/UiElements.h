#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/EnumRange.h"
#include "engine/scene/Registry.h"

namespace scoop {

class Camera;

// Where a laid-out element's rectangle lies: in its own unscaled layout space, and its pivot on
// the canvas once its and its ancestors' scales are applied. Kept so that one element can be
// laid out again from its parent's last layout.
struct UiLayoutRect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    Vec2 pivotPoint{0.0f};
    Vec2 canvasPivot{0.0f};
    Vec2 canvasScale{1.0f};
    float pixelsPerUnit = 1.0f;
    // The screen's safe rectangle in canvas units (the canvas's own, handed down unchanged).
    Vec2 safeMin{0.0f};
    Vec2 safeMax{0.0f};
    bool valid = false;
};

// A UI element's rectangle, laid out in the canvas's reference units (1080 x 1920 portrait,
// scaled to the screen): anchors in the parent's rectangle, a pivot, an offset and a size.
class UiRect : public Behaviour {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
    // Anchored in the part of the parent's rectangle that the screen's safe insets leave free,
    // so that a bar at an edge stays clear of a notch or the home indicator; backdrops that
    // fill the screen leave it off.
    bool safeArea = false;

    // Written by the layout pass: the rectangle on screen in pixels (y up).
    Vec2 screenMin{0.0f};
    Vec2 screenMax{0.0f};
    bool Contains(Vec2 screenPoint) const {
        return screenPoint.x >= screenMin.x && screenPoint.x <= screenMax.x && screenPoint.y >= screenMin.y &&
               screenPoint.y <= screenMax.y;
    }
    Vec2 ScreenCenter() const { return (screenMin + screenMax) * 0.5f; }

    // The last layout of this element (the layout pass writes it).
    UiLayoutRect laidOut;

    // The per-frame layout skips inactive elements, so one that comes on is laid out at once,
    // from its parent's last layout, before anything reads its rectangle or position.
    void OnEnable() override;
};

// The root of a UI tree. A camera canvas lies on a plane planeDistance in front of its
// camera, so its elements also have world positions that follow the camera.
class Canvas : public Behaviour {
public:
    enum class Mode { Overlay = 0, Camera = 1 };
    Mode renderMode = Mode::Camera;
    Ref<Camera> worldCamera;
    float planeDistance = 5.0f;
    Vec2 referenceResolution{1080.0f, 1920.0f};
    // 0 matches width, 1 height, between blends (logarithmically).
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    // Pixels per reference unit for the current screen.
    float ScaleFactor() const;

    // The canvas's own rectangle at its last layout, which its child elements are laid out in.
    UiLayoutRect laidOut;

    // A canvas is laid out and hit-tested while it is active and enabled: it joins its
    // scene's UI system then, so the frame never searches the scene for canvases.
    void OnEnable() override;
    void OnDisable() override;
};

class UiImage : public Behaviour {
public:
    enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial = 3 };
    Vec4 color{1.0f};
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::None;
    // 0 fills from left/bottom, 1 from right/top.
    int fillOrigin = 0;
    // A shape name the renderer knows ("rect", "round", "circle", "pad", "icon-money" ...).
    std::string sprite = "rect";
    bool raycastTarget = true;
};

class UiText : public Behaviour {
public:
    enum class Align { Left = 0, Center = 1, Right = 2 };
    std::string text;
    float fontSize = 48.0f;
    Vec4 color{1.0f};
    Align alignment = Align::Center;
    bool raycastTarget = false;
};

// A bound action: a target component and an action name, with an optional argument.
struct BoundAction {
    Ref<Behaviour> target;
    std::string action;
    ActionArg argument;
    // Calls the action; false (and one log line) when the target or action is missing.
    bool Invoke() const;
};

// A button: a press followed by a release over it calls every bound action in order.
class UiButton : public Behaviour {
public:
    std::vector<BoundAction> onClick;
    bool interactable = true;
    bool pressed = false;  // for drawing

    bool WantsPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    // Also bindable: what a click does.
    void Click();
};

template <>
struct EnumRange<Canvas::Mode> {
    static constexpr bool known = true;
    static constexpr int first = 0, last = static_cast<int>(Canvas::Mode::Camera);
};
template <>
struct EnumRange<UiImage::FillMethod> {
    static constexpr bool known = true;
    static constexpr int first = 0, last = static_cast<int>(UiImage::FillMethod::Radial);
};
template <>
struct EnumRange<UiText::Align> {
    static constexpr bool known = true;
    static constexpr int first = 0, last = static_cast<int>(UiText::Align::Right);
};

}  // namespace scoop
