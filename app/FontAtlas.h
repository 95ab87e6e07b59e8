#pragma once

#include "app/GlApi.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"

namespace scoop {

// A TrueType font baked once into a signed-distance atlas, so one bake reads crisply at every
// UI size. Covers printable ASCII and Latin-1; other characters draw as '?'. Baked on demand
// (the browser's start), a glyph goes into the atlas when it is first asked for, and
// BakeAhead bakes the rest a few at a time.
class FontAtlas {
public:
    struct Glyph {
        Vec2 uvMin, uvMax;
        Vec2 offset;  // top-left of the bitmap from the pen, in bake pixels (y down)
        Vec2 size;    // bitmap size in bake pixels
        float advance = 0.0f;
    };
    static constexpr float kBakeSize = 48.0f;
    // The distance field's value on the outline (of 255).
    static constexpr int kOnEdge = 180;

    FontAtlas() = default;
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The bundled font: beside the binary first, then the Debian package's path.
    static std::string FindDefaultFont();
    // Bakes and uploads (needs a GL context); false and an error when the font is unreadable.
    bool Load(const std::string& ttfPath, std::string& error, bool bakeOnDemand = false);
    // Baked on demand: up to `count` glyphs not asked for yet (once a frame).
    void BakeAhead(int count);
    bool Loaded() const { return texture != 0; }
    // A lost GL context took the texture; Upload makes it again from the baked atlas.
    void ContextLost() { texture = 0; }
    bool Baked() const { return !atlas.empty(); }
    void Upload();
    GLuint Texture() const { return texture; }

    const Glyph& Get(char32_t codepoint) const;
    float Kerning(char32_t a, char32_t b) const;
    float Ascent() const { return ascent; }
    float Descent() const { return descent; }
    float LineHeight() const { return ascent - descent + lineGap; }
    // Width of one line at pixelSize.
    float Measure(std::u32string_view line, float pixelSize) const;

    static std::u32string DecodeUtf8(std::string_view text);

private:
    static const std::vector<char32_t>& BakedSet();
    static void SetSampling();
    bool Has(char32_t codepoint) const;
    // Places the glyph at the pen in the atlas (and in the texture when baked on demand).
    Glyph Bake(char32_t codepoint) const;

    std::vector<unsigned char> fontData;
    std::vector<unsigned char> fontInfo;  // stbtt_fontinfo, kept opaque here
    // The baked distance fields, kept for a new context; filled as glyphs are first asked for
    // when baked on demand.
    mutable std::vector<unsigned char> atlas;
    mutable std::unordered_map<char32_t, Glyph> glyphs;
    mutable int penX = 1, penY = 1, rowHeight = 0;
    bool onDemand = false;
    size_t ahead = 0;  // BakeAhead's place in the baked set
    Glyph missing;
    float scale = 0.0f;
    float ascent = 0.0f, descent = 0.0f, lineGap = 0.0f;
    GLuint texture = 0;
};

}  // namespace scoop
