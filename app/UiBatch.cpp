/*
 * Gathers a frame's UI as quads in one vertex list and draws them with a single shader, which
 * handles rounded shapes, icons and text by distance fields. Begin clears the list, Shape, Icon
 * and Text add to it through Quad, and End has Flush send it to the GL. The first shader parameter
 * tells the kind: 0 a shape, 1 text, above that an icon. Positions start at the bottom left with y
 * upwards, and later quads blend over earlier ones, as there is no depth test. Text layouts are
 * cached between frames.
 */
#include "app/UiBatch.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "app/GlShader.h"
#include "app/GlState.h"
#include "app/UiIcons.h"
#include "engine/core/Debug.h"

namespace scoop {

namespace {

// The browser's start bakes only the glyphs its first frame shows, and the rest a few a frame
// after it: baking them all is a good part of the start on a slow phone.
#ifdef __EMSCRIPTEN__
constexpr bool kGlyphsOnDemand = true;
#else
constexpr bool kGlyphsOnDemand = false;
#endif
constexpr int kGlyphsAheadPerFrame = 2;

constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aHalf;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aParams;
layout(location = 5) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vHalf;
out vec4 vColor;
out vec4 vParams;
out vec2 vUv;
void main() {
    vLocal = aLocal;
    vHalf = aHalf;
    vColor = aColor;
    vParams = aParams;
    vUv = aUv;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(
in vec2 vLocal;
in vec2 vHalf;
in vec4 vColor;
in vec4 vParams;
in vec2 vUv;
uniform sampler2D uAtlas;
uniform float uEdge;
out vec4 fragColor;
)";

// Shape and icon distances are in the units of uScreen, so an edge fades over one unit. The radius
// is cut to the shorter half side: 100 on a 100 by 40 box becomes 20, a pill. For a radial fill,
// swept is the share of a turn clockwise from the origin (0 bottom, 1 right, 2 top, 3 left). From
// the bottom, a point on the left has -pi/2 - pi, which mod makes pi/2, so 0.25, and it shows once
// the fill reaches 0.25.
constexpr const char* kFragmentMain = R"(
void main() {
    if (vParams.x > 1.5) {
        // An icon: its distance field in units of the shorter half side.
        float unit = max(min(vHalf.x, vHalf.y), 1.0);
        float d = iconDistance(vParams.x - 1.0, vLocal / unit) * unit;
        float a = clamp(0.5 - d, 0.0, 1.0);
        if (vParams.z < 0.999) {
            float start = vParams.w < 0.5 ? -1.5707963 : vParams.w < 1.5 ? 0.0 : vParams.w < 2.5 ? 1.5707963 : 3.1415926;
            float swept = mod(start - atan(vLocal.y, vLocal.x), 6.2831853) / 6.2831853;
            a *= step(swept, vParams.z);
        }
        fragColor = vec4(vColor.rgb, vColor.a * a);
        return;
    }
    if (vParams.x > 0.5) {
        // Text: the distance field, with a thin dark rim so light text reads on bright ground.
        float d = texture(uAtlas, vUv).r;
        float w = clamp(fwidth(d) * 0.7, 0.01, 0.25);
        float body = smoothstep(uEdge - w, uEdge + w, d);
        float rim = smoothstep(uEdge - vParams.y - w, uEdge - vParams.y + w, d) * 0.45;
        float a = max(body, rim);
        vec3 rgb = mix(vec3(0.08, 0.1, 0.16), vColor.rgb, body / max(a, 0.001));
        fragColor = vec4(rgb, vColor.a * a);
        return;
    }
    float r = min(vParams.y, min(vHalf.x, vHalf.y));
    vec2 q = abs(vLocal) - vHalf + vec2(r);
    float dist = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
    float a = clamp(0.5 - dist, 0.0, 1.0);
    if (vParams.z < 0.999) {
        // Radial fill, clockwise from the origin side.
        float start = vParams.w < 0.5 ? -1.5707963 : vParams.w < 1.5 ? 0.0 : vParams.w < 2.5 ? 1.5707963 : 3.1415926;
        float swept = mod(start - atan(vLocal.y, vLocal.x), 6.2831853) / 6.2831853;
        a *= step(swept, vParams.z);
    }
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

}  // namespace

UiBatch::~UiBatch() {
    // The other objects are made after the program, so without one there are none.
    if (!program) return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteProgram(program);
    GlState::Deleted();
}

bool UiBatch::Init(std::string& error) {
    GlState::Forget();
    // The icon source goes between the two parts because main calls iconDistance, which GLSL needs
    // declared first.
    const std::string fragment = std::string(kFragment) + UiIcons::ShaderSource() + kFragmentMain;
    program = GlShader::Build(kVertex, fragment.c_str(), error);
    if (!program) return false;
    screenLoc = glGetUniformLocation(program, "uScreen");
    atlasLoc = glGetUniformLocation(program, "uAtlas");
    edgeLoc = glGetUniformLocation(program, "uEdge");
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    GlState::BindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // The vertex array remembers this index buffer, so Flush does not bind it again. The
    // GL_ARRAY_BUFFER binding is not remembered, so Flush sets it before it uploads.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    const struct {
        GLint size;
        size_t offset;
    } attribs[] = {{2, offsetof(Vertex, pos)},   {2, offsetof(Vertex, local)},  {2, offsetof(Vertex, half)},
                   {4, offsetof(Vertex, color)}, {4, offsetof(Vertex, params)}, {2, offsetof(Vertex, uv)}};
    for (GLuint i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, attribs[i].size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(attribs[i].offset));
    }
    GlState::BindVertexArray(0);
    // A font baked before the context was lost needs its texture again, but not the baking.
    if (font.Baked()) {
        font.Upload();
        return true;
    }
    const std::string fontPath = FontAtlas::FindDefaultFont();
    std::string fontError;
    if (fontPath.empty()) {
        Debug::Log("UI font DejaVuSans-Bold.ttf not found (install fonts-dejavu-core); text is not drawn");
    } else if (!font.Load(fontPath, fontError, kGlyphsOnDemand)) {
        Debug::Log("UI font: " + fontError + "; text is not drawn");
    }
    // A missing font is no failure: Text returns early while none is loaded, and shapes and icons
    // still draw.
    return true;
}

void UiBatch::ContextLost() {
    program = vao = vbo = ibo = 0;
    // Zero capacities make the next Flush allocate stores for the new buffers; glBufferSubData
    // into a buffer without one would fail.
    indexCapacity = 0;
    vertexCapacity = 0;
    font.ContextLost();
}

void UiBatch::Begin(int w, int h) {
    // At least 1, as the vertex shader divides by the size.
    width = std::max(1, w);
    height = std::max(1, h);
    vertices.clear();
    font.BakeAhead(kGlyphsAheadPerFrame);
}

void UiBatch::Quad(Vec2 min, Vec2 max, Vec2 centre, Vec2 half, Vec4 color, Vec4 params, Vec2 uvMin, Vec2 uvMax) {
    const Vec2 corners[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
    // The atlas has v downwards while y goes up, so the bottom corners take uvMax.y.
    const Vec2 uvs[4] = {{uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}, {uvMin.x, uvMin.y}};
    // The local position is measured from the given centre, not the quad's middle, so a clipped
    // quad still shows the right part of its shape.
    for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], corners[i] - centre, half, color, params, uvs[i]});
}

void UiBatch::Icon(Vec2 min, Vec2 max, Vec4 color, int icon, Fill fill) {
    if (color.a <= 0.0f || max.x <= min.x || max.y <= min.y) return;
    const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    // Method 0 ignores the amount; a horizontal (1), vertical (2) or radial (3) fill draws nothing
    // at 0.
    if (fill.method != 0 && amount <= 0.0f) return;
    // Icons keep their aspect: drawn in the centred square of the rectangle.
    const Vec2 centre = (min + max) * 0.5f;
    const float side = std::min(max.x - min.x, max.y - min.y) * 0.5f;
    const Vec2 half(side, side);
    Vec2 lo = centre - half, hi = centre + half;
    // The quad is cut while centre and half stay whole. In a square 40 wide from x = 100, an
    // amount of 0.25 ends it at 110 for origin 0, or starts it at 130 for another origin.
    if (fill.method == 1) {
        if (fill.origin == 0) hi.x = lo.x + 2.0f * side * amount;
        else lo.x = hi.x - 2.0f * side * amount;
    } else if (fill.method == 2) {
        if (fill.origin == 0) hi.y = lo.y + 2.0f * side * amount;
        else lo.y = hi.y - 2.0f * side * amount;
    }
    const float radial = fill.method == 3 ? amount : 1.0f;
    // The shader takes the 1 off again. Icon numbers must start at 1, since 1 + 0 would read as
    // text.
    Quad(lo, hi, centre, half, color, Vec4(1.0f + static_cast<float>(icon), 0.0f, radial, static_cast<float>(fill.origin)),
         Vec2(0.0f), Vec2(0.0f));
}

void UiBatch::Shape(Vec2 min, Vec2 max, Vec4 color, float radius, Fill fill) {
    if (color.a <= 0.0f || max.x <= min.x || max.y <= min.y) return;
    const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    if (fill.method != 0 && amount <= 0.0f) return;
    const Vec2 centre = (min + max) * 0.5f;
    const Vec2 half = (max - min) * 0.5f;
    Vec2 lo = min, hi = max;
    // Linear fills clip the quad; the shape stays that of the whole rectangle.
    if (fill.method == 1) {
        if (fill.origin == 0) hi.x = min.x + (max.x - min.x) * amount;
        else lo.x = max.x - (max.x - min.x) * amount;
    } else if (fill.method == 2) {
        if (fill.origin == 0) hi.y = min.y + (max.y - min.y) * amount;
        else lo.y = max.y - (max.y - min.y) * amount;
    }
    // Linear fills are done by the clipping above, so they pass 1 here, which skips the shader's
    // radial test.
    const float radial = fill.method == 3 ? amount : 1.0f;
    Quad(lo, hi, centre, half, color, Vec4(0.0f, radius, radial, static_cast<float>(fill.origin)), Vec2(0.0f), Vec2(0.0f));
}

std::vector<std::u32string> UiBatch::WrapLines(std::u32string_view text, float maxWidth, float pixelSize) const {
    std::vector<std::u32string> lines;
    size_t start = 0;
    // With <=, an empty text gives one empty line, and a final newline adds a last empty one, so
    // the result is never empty.
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string_view::npos) end = text.size();
        std::u32string_view para = text.substr(start, end - start);
        std::u32string line;
        size_t word = 0;
        while (word < para.size()) {
            size_t next = para.find(U' ', word);
            if (next == std::u32string_view::npos) next = para.size();
            std::u32string candidate = line.empty() ? std::u32string(para.substr(word, next - word))
                                                    : line + U" " + std::u32string(para.substr(word, next - word));
            // Words join the line until the next would pass maxWidth: if "aa bb" fits and "aa bb
            // cc" does not, the lines are "aa bb" and "cc". A word wider than the box stands alone
            // uncut, and a width of 0 or less turns wrapping off.
            if (!line.empty() && maxWidth > 0.0f && font.Measure(candidate, pixelSize) > maxWidth) {
                lines.push_back(line);
                line = std::u32string(para.substr(word, next - word));
            } else {
                line = std::move(candidate);
            }
            word = next + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

const UiBatch::TextLayout& UiBatch::Layout(std::string_view utf8, float maxWidth, float pixelSize) {
    uint64_t key = 1469598103934665603ull;  // FNV-1a over the text, then the box's width and the size
    auto mix = [&key](const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) key = (key ^ p[i]) * 1099511628211ull;
    };
    mix(utf8.data(), utf8.size());
    mix(&maxWidth, sizeof maxWidth);
    mix(&pixelSize, sizeof pixelSize);
    TextLayout& t = layouts[key];
    // Marked before the early return, so that End does not drop a text still in use.
    t.usedFrame = frame;
    // Two requests can share a hash, so the slot is compared with this one and laid out again if
    // it differs. A new slot has no lines, which marks it as not laid out yet.
    if (t.text == utf8 && t.maxWidth == maxWidth && t.pixelSize == pixelSize && !t.lines.empty()) return t;
    t.text.assign(utf8);
    t.maxWidth = maxWidth;
    t.pixelSize = pixelSize;
    t.lines.clear();
    t.glyphs.clear();
    t.kerning.clear();
    for (const auto& line : WrapLines(FontAtlas::DecodeUtf8(utf8), maxWidth, pixelSize)) {
        TextLayout::Line l{font.Measure(line, pixelSize), static_cast<uint32_t>(t.glyphs.size()),
                           static_cast<uint32_t>(line.size())};
        for (size_t i = 0; i < line.size(); ++i) {
            // A pointer, not a copy: the font must keep its glyphs in place as long as layouts
            // refer to them.
            t.glyphs.push_back(&font.Get(line[i]));
            t.kerning.push_back(i + 1 < line.size() ? font.Kerning(line[i], line[i + 1]) : 0.0f);
        }
        t.lines.push_back(l);
    }
    return t;
}

void UiBatch::Text(std::string_view utf8, Vec2 min, Vec2 max, float pixelSize, Vec4 color, Align align) {
    if (!font.Loaded() || utf8.empty() || color.a <= 0.0f || pixelSize <= 0.5f) return;
    // Glyph metrics and kerning are for kBakeSize, and k brings them to the asked size. A line's
    // width is already measured at that size.
    const float k = pixelSize / FontAtlas::kBakeSize;
    const TextLayout& layout = Layout(utf8, max.x - min.x, pixelSize);
    const float lineHeight = font.LineHeight() * k;
    // The block is centred on the box and may stick out of it: a box from 0 to 100 with two lines
    // of 24 puts the top at 50 + 24 = 74.
    const float blockTop = (min.y + max.y) * 0.5f + lineHeight * static_cast<float>(layout.lines.size()) * 0.5f;
    // Light text gets a dark rim; dark text needs none.
    const float luma = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
    const float rim = luma > 0.6f ? 0.12f : 0.0f;
    // The first line's glyph box (ascent to descent) centred in its line.
    float baseline = blockTop - (lineHeight + (font.Ascent() + font.Descent()) * k) * 0.5f;
    for (const TextLayout::Line& line : layout.lines) {
        const float w = line.width;
        float x = align == Align::Left ? min.x : align == Align::Right ? max.x - w : (min.x + max.x - w) * 0.5f;
        for (uint32_t i = line.first; i < line.first + line.count; ++i) {
            const FontAtlas::Glyph& g = *layout.glyphs[i];
            // A glyph without a box, such as a space, adds no quad but still moves x on.
            if (g.size.x > 0.0f) {
                const Vec2 lo(x + g.offset.x * k, baseline - (g.offset.y + g.size.y) * k);
                const Vec2 hi(x + (g.offset.x + g.size.x) * k, baseline - g.offset.y * k);
                // The shader's text branch reads neither centre nor half, so both are 0; the
                // second parameter carries the rim's width in distance-field units.
                Quad(lo, hi, Vec2(0.0f), Vec2(0.0f), color, Vec4(1.0f, rim, 1.0f, 0.0f), g.uvMin, g.uvMax);
            }
            x += g.advance * k;
            if (i + 1 < line.first + line.count) x += layout.kerning[i] * k;
        }
        baseline -= lineHeight;
    }
}

void UiBatch::End() {
    Flush();
    // Texts that changed (a counting score) leave their old layouts behind: drop those unused
    // for a while, now and then.
    if (++frame % kTextKeepFrames == 0) {
        for (auto it = layouts.begin(); it != layouts.end();) {
            // Sweeps come every kTextKeepFrames frames, so an unused layout goes at most two such
            // spans after its last use. erase returns the following entry, so the loop steps on
            // only past those it keeps.
            it = frame - it->second.usedFrame > kTextKeepFrames ? layouts.erase(it) : std::next(it);
        }
    }
}

void UiBatch::Flush() {
    if (vertices.empty()) return;
    const size_t quads = vertices.size() / 4;
    // Bound before the index upload: the GL_ELEMENT_ARRAY_BUFFER binding belongs to the vertex
    // array, so glBufferData below reaches ibo through it.
    GlState::BindVertexArray(vao);
    // A quad's indices depend on its number alone (quad 1: 4, 5, 6, 4, 6, 7), so they are uploaded
    // again only when a frame outgrows the capacity. At least doubling it keeps that rare.
    if (quads * 6 > indexCapacity) {
        indexCapacity = std::max(quads * 6, indexCapacity * 2);
        std::vector<uint32_t> indices(indexCapacity);
        for (size_t q = 0; q < indexCapacity / 6; ++q) {
            const auto b = static_cast<uint32_t>(q * 4);
            const uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // One buffer kept and written in place: a new store each frame is an allocation in the driver.
    if (vertices.size() > vertexCapacity) {
        vertexCapacity = std::max(vertices.size(), vertexCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data());
    GlState::UseProgram(program);
    glUniform2f(screenLoc, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(atlasLoc, 0);
    // The atlas is sampled as 0 to 1, so the edge's byte value is divided by 255 to match.
    glUniform1f(edgeLoc, static_cast<float>(FontAtlas::kOnEdge) / 255.0f);
    GlState::BindTexture(font.Texture());
    GlState::Enable(GL_DEPTH_TEST, false);
    GlState::Enable(GL_CULL_FACE, false);
    GlState::Enable(GL_BLEND, true);
    GlState::AlphaBlending();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++drawCalls;
    // Emptied so that another Flush does not draw these quads again.
    vertices.clear();
}

}  // namespace scoop
