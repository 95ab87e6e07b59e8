#pragma once

#include "app/GlApi.h"

#include <string>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/FontAtlas.h"
#include "engine/math/Math.h"

namespace scoop {

// How much of a shape is drawn (UiImage's fill).
struct UiFill {
    int method = 0;  // UiImage::FillMethod: 0 none, 1 horizontal, 2 vertical, 3 radial
    float amount = 1.0f;
    int origin = 0;  // linear: 0 from left/bottom, 1 from right/top; radial: 0 bottom, 1 right, 2 top, 3 left
};

// 2D drawing in screen pixels (y up): rounded shapes with fills and distance-field text,
// collected in order and drawn in one call per flush. The UI pass, the SDK's screens and
// the overlays all draw through it.
class UiBatch {
public:
    enum class Align { Left = 0, Center = 1, Right = 2 };
    using Fill = UiFill;

    UiBatch() = default;
    ~UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;

    // Needs a current GL context; again after ContextLost once the context is back (the font
    // is baked once and only uploaded again).
    bool Init(std::string& error);
    void ContextLost();
    FontAtlas& Font() { return font; }

    void Begin(int width, int height);
    // A rectangle with corners rounded by radius pixels (half the short side: a circle or pill).
    void Shape(Vec2 min, Vec2 max, Vec4 color, float radius, Fill fill = {});
    // One of UiIcons' shapes, centred in the rectangle at the size of its shorter side.
    void Icon(Vec2 min, Vec2 max, Vec4 color, int icon, Fill fill = {});
    // Text laid out in a box: wrapped at spaces to its width, lines centred vertically.
    void Text(std::string_view utf8, Vec2 min, Vec2 max, float pixelSize, Vec4 color, Align align);
    void End();

    int DrawCalls() const { return drawCalls; }
    void ResetStats() { drawCalls = 0; }

private:
    struct Vertex {
        Vec2 pos;
        Vec2 local;   // pixels from the shape's centre
        Vec2 half;    // the shape's half size
        Vec4 color;
        Vec4 params;  // mode (0 shape, 1 text, 1 + icon id), radius or outline, radial fill amount, radial origin
        Vec2 uv;
    };
    // A text as laid out in a box of one width at one size: its lines, their widths and each
    // glyph with the kerning after it. Laid out once and kept while it is drawn, since the
    // decoding, wrapping and kerning cost far more than drawing the glyphs.
    struct TextLayout {
        std::string text;
        float maxWidth = 0.0f;
        float pixelSize = 0.0f;
        uint64_t usedFrame = 0;
        struct Line {
            float width;
            uint32_t first, count;
        };
        std::vector<Line> lines;
        std::vector<const FontAtlas::Glyph*> glyphs;
        std::vector<float> kerning;  // after each glyph, in bake pixels; 0 after a line's last
    };
    void Quad(Vec2 min, Vec2 max, Vec2 centre, Vec2 half, Vec4 color, Vec4 params, Vec2 uvMin, Vec2 uvMax);
    void Flush();
    std::vector<std::u32string> WrapLines(std::u32string_view text, float maxWidth, float pixelSize) const;
    const TextLayout& Layout(std::string_view utf8, float maxWidth, float pixelSize);

    GLuint program = 0, vao = 0, vbo = 0, ibo = 0;
    GLint screenLoc = -1, atlasLoc = -1, edgeLoc = -1;
    size_t indexCapacity = 0;
    size_t vertexCapacity = 0;  // of vbo, in vertices
    std::vector<Vertex> vertices;
    FontAtlas font;
    int width = 1, height = 1;
    int drawCalls = 0;
    // By a hash of text, width and size; a layout not drawn for kTextKeepFrames is dropped.
    std::unordered_map<uint64_t, TextLayout> layouts;
    uint64_t frame = 0;
    static constexpr uint64_t kTextKeepFrames = 120;
};

}  // namespace scoop
