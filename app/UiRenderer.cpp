#include "app/UiRenderer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <typeinfo>
#include <utility>
#include <vector>

#include "app/UiBatch.h"
#include "app/UiIcons.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiElements.h"

namespace scoop {

float UiRenderer::SpriteRadius(const char* sprite, float width, float height, float scale) {
    if (std::strcmp(sprite, "rect") == 0 || sprite[0] == '\0') return 0.0f;
    if (std::strcmp(sprite, "circle") == 0) return 0.5f * std::min(width, height);
    // Up to 36 scaled pixels, but no more than half the short side: at scale 1, 200 by 100 gets 36
    // and 100 by 60 gets 30, a pill.
    return std::min(36.0f * scale, 0.5f * std::min(width, height));
}

namespace {

// The UI components of a node, found in one pass over its components: asking for each type
// in turn tries a cast of every component per type. What each component type is, is worked
// out once per type.
struct UiParts {
    UiRect* rect = nullptr;
    UiButton* button = nullptr;
    UiImage* image = nullptr;
    UiText* text = nullptr;
};

enum : uint8_t { kRect = 1, kButton = 2, kImage = 4, kText = 8 };

uint8_t KindOf(Behaviour& c) {
    static std::vector<std::pair<const std::type_info*, uint8_t>> known;
    const std::type_info* type = &typeid(c);
    for (const auto& k : known) {
        if (k.first == type) return k.second;
    }
    const uint8_t kind = (dynamic_cast<UiRect*>(&c) ? kRect : 0) | (dynamic_cast<UiButton*>(&c) ? kButton : 0) |
                         (dynamic_cast<UiImage*>(&c) ? kImage : 0) | (dynamic_cast<UiText*>(&c) ? kText : 0);
    known.emplace_back(type, kind);
    return kind;
}

// The first of each, as GetComponent would find it.
UiParts PartsOf(const Node& node) {
    UiParts p;
    for (const auto& c : node.Components()) {
        const uint8_t kind = KindOf(*c);
        if (!kind) continue;
        if ((kind & kRect) && !p.rect) p.rect = static_cast<UiRect*>(c.get());
        if ((kind & kButton) && !p.button) p.button = static_cast<UiButton*>(c.get());
        if ((kind & kImage) && !p.image) p.image = static_cast<UiImage*>(c.get());
        if ((kind & kText) && !p.text) p.text = static_cast<UiText*>(c.get());
    }
    return p;
}

}  // namespace

void UiRenderer::DrawNode(Node& node, UiBatch& batch, float scale) {
    if (!node.ActiveInHierarchy()) return;
    const UiParts parts = PartsOf(node);
    if (UiRect* rect = parts.rect) {
        Vec2 lo = rect->screenMin;
        Vec2 hi = rect->screenMax;
        UiButton* button = parts.button;
        const bool pressed = button && button->Enabled() && button->pressed && button->interactable;
        // A pressed button sinks a little and darkens; a disabled one greys out.
        if (pressed) {
            const Vec2 sink(0.0f, -6.0f * scale);
            lo += sink;
            hi += sink;
        }
        if (UiImage* img = parts.image; img && img->Enabled()) {
            Vec4 color = img->color;
            if (pressed) color = Vec4(Vec3(color) * 0.78f, color.a);
            if (button && button->Enabled() && !button->interactable) color = Vec4(Vec3(color) * 0.55f + 0.2f, color.a);
            UiBatch::Fill fill{static_cast<int>(img->fillMethod), img->fillAmount, img->fillOrigin};
            if (const int icon = UiIcons::FromSprite(img->sprite.c_str()); icon != UiIcons::None) {
                batch.Icon(lo, hi, color, icon, fill);
            } else {
                const float radius = SpriteRadius(img->sprite.c_str(), hi.x - lo.x, hi.y - lo.y, scale);
                // A raised button shows a darker lip under it, gone while it is held down.
                if (button && button->Enabled() && !pressed && color.a > 0.5f) {
                    const Vec2 lip(0.0f, -6.0f * scale);
                    batch.Shape(lo + lip, hi + lip, Vec4(Vec3(color) * 0.6f, color.a), radius);
                }
                batch.Shape(lo, hi, color, radius, fill);
            }
        }
        if (UiText* text = parts.text; text && text->Enabled() && !text->text.empty()) {
            batch.Text(text->text, lo, hi, text->fontSize * scale, text->color, static_cast<UiBatch::Align>(text->alignment));
        }
    }
    for (const auto& child : node.Children()) DrawNode(*child, batch, scale);
}

void UiRenderer::Draw(Scene& scene, UiBatch& batch) {
    static std::vector<Canvas*> canvases;  // kept, so that a frame does not allocate
    scene.FindComponents(canvases);
    // A canvas inside another is drawn as part of it.
    canvases.erase(std::remove_if(canvases.begin(), canvases.end(),
                                  [](Canvas* c) {
                                      Node* p = c->GetNode()->Parent();
                                      return !c->Enabled() || (p && p->GetComponentInParent<Canvas>());
                                  }),
                   canvases.end());
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvases) DrawNode(*c->GetNode(), batch, c->ScaleFactor());
}

}  // namespace scoop
