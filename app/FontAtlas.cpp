/*
 * Turns a TrueType font into one single-channel distance-field texture and answers the text
 * layout's questions about it. Load reads and checks the file, then either bakes the whole set and
 * uploads once, or uploads an empty atlas and lets Get and BakeAhead add glyphs later. Bake packs
 * glyphs in rows from a pen that only moves forward, writing to a copy in memory from which Upload
 * can rebuild the texture. Metrics are kept in pixels at the bake size, and Measure scales them to
 * the size asked for.
 */
#include "app/FontAtlas.h"

#include <SDL.h>

#include <unistd.h>

#include <algorithm>

#include "app/GlState.h"
#include "engine/core/FileSystem.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace scoop {
namespace {

constexpr int kAtlasSize = 1024;
constexpr int kPadding = 6;
// DejaVu Sans Bold is 700 KB; the largest fonts with every script are a few tens of megabytes.
constexpr std::uintmax_t kMaxFontBytes = 64u << 20;

// stb_truetype follows the font's table directory without bounds checks: the directory and
// every table it lists must lie inside the file before it is given the bytes.
bool TablesInside(const std::vector<unsigned char>& font) {
    // TrueType numbers are big-endian. Neither reader checks its range, so each call must follow a
    // size check.
    auto u16 = [&](size_t at) { return static_cast<uint32_t>(font[at]) << 8 | font[at + 1]; };
    auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
    if (font.size() < 12) return false;
    // The table count sits at byte 4 of a 12-byte header, followed by 16 bytes per table: 10
    // tables need at least 172 bytes.
    const size_t tables = u16(4);
    if (tables == 0 || 12 + 16 * tables > font.size()) return false;
    for (size_t i = 0; i < tables; ++i) {
        const size_t entry = 12 + 16 * i;
        // Offset plus length is summed in 64 bits, since two large 32-bit values could wrap round
        // to a small sum and pass.
        if (uint64_t{u32(entry + 8)} + u32(entry + 12) > font.size()) return false;
    }
    return true;
}

const stbtt_fontinfo* Info(const std::vector<unsigned char>& bytes) {
    return reinterpret_cast<const stbtt_fontinfo*>(bytes.data());
}

}  // namespace

FontAtlas::~FontAtlas() {
    // After ContextLost the name is 0 and there is nothing to delete.
    if (!texture) return;
    glDeleteTextures(1, &texture);
    GlState::Deleted();
}

std::string FontAtlas::FindDefaultFont() {
    const char* name = "DejaVuSans-Bold.ttf";
    std::vector<std::string> candidates;
    // SDL's base path ends in a separator, may be null, and belongs to the caller, who frees it
    // with SDL_free.
    if (char* base = SDL_GetBasePath()) {
        candidates.push_back(std::string(base) + name);
        candidates.push_back(std::string(base) + "fonts/" + name);
        SDL_free(base);
    }
    candidates.push_back(std::string(SCOOP_FONT_DIR) + "/" + name);
    for (const auto& c : candidates) {
        if (FileSystem::Current().SizeOf(c) >= 0) return c;
    }
    return {};
}

bool FontAtlas::Load(const std::string& ttfPath, std::string& error, bool bakeOnDemand) {
    if (const RegularFile::Result read = FileSystem::Current().Read(ttfPath, fontData, kMaxFontBytes); !read.Ok()) {
        error = "font " + RegularFile::Describe(ttfPath, read);
        return false;
    }
    fontInfo.assign(sizeof(stbtt_fontinfo), 0);
    auto* info = reinterpret_cast<stbtt_fontinfo*>(fontInfo.data());
    // The order matters: stb_truetype sees the bytes only once the table check has passed. It
    // keeps a pointer into fontData, which must therefore stay unchanged for as long as fontInfo
    // is used.
    if (!TablesInside(fontData) ||
        !stbtt_InitFont(info, fontData.data(), stbtt_GetFontOffsetForIndex(fontData.data(), 0))) {
        error = "not a TrueType font: " + ttfPath;
        return false;
    }
    // Font units to bake pixels, chosen so that ascent minus descent spans kBakeSize. The descent
    // is normally negative, below the baseline.
    scale = stbtt_ScaleForPixelHeight(info, kBakeSize);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(info, &a, &d, &g);
    ascent = static_cast<float>(a) * scale;
    descent = static_cast<float>(d) * scale;
    lineGap = static_cast<float>(g) * scale;

    // The pixels are kept: a lost GL context takes the texture, and Upload makes it again.
    atlas.assign(static_cast<size_t>(kAtlasSize * kAtlasSize), 0);
    onDemand = bakeOnDemand;
    if (onDemand) {
        // An empty atlas the glyphs go into as they are first asked for.
        Upload();
        missing = Bake(U'?');
        glyphs[U'?'] = missing;
        return true;
    }
    for (char32_t cp : BakedSet()) {
        // A font cut down to the game's characters lacks the rest: they show as the missing
        // glyph instead of the font's empty box.
        if (cp == U'?' || Has(cp)) glyphs[cp] = Bake(cp);
    }
    // The question mark is baked even if the font lacks it, so this entry is there.
    missing = glyphs[U'?'];
    Upload();
    return true;
}

// Glyph places in the atlas do not change, so the stored texture coordinates stay valid for the
// new texture. Does nothing before a font is loaded.
void FontAtlas::Upload() {
    if (atlas.empty()) return;
    glGenTextures(1, &texture);
    GlState::BindTexture(texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.data());
    SetSampling();
}

// Of the bound atlas.
void FontAtlas::SetSampling() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

const std::vector<char32_t>& FontAtlas::BakedSet() {
    // Skips the control codes 127 to 159; the euro sign, ellipsis, bullet and check mark are added
    // to the two ranges, 195 characters in all.
    static const std::vector<char32_t> set = [] {
        std::vector<char32_t> cps;
        for (char32_t cp = 32; cp < 127; ++cp) cps.push_back(cp);
        for (char32_t cp = 160; cp < 256; ++cp) cps.push_back(cp);
        for (char32_t cp : {U'\u20AC', U'\u2026', U'\u2022', U'\u2713'}) cps.push_back(cp);
        return cps;
    }();
    return set;
}

bool FontAtlas::Has(char32_t cp) const {
    return stbtt_FindGlyphIndex(Info(fontInfo), static_cast<int>(cp)) != 0;
}

FontAtlas::Glyph FontAtlas::Bake(char32_t cp) const {
    const stbtt_fontinfo* info = Info(fontInfo);
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(info, static_cast<int>(cp), &advance, &lsb);
    Glyph glyph;
    glyph.advance = static_cast<float>(advance) * scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // The field drops by 180 / 6 = 30 per pixel: 180 on the outline, 0 at the padding's outer
    // edge, and full at 255 from 2.5 pixels inside.
    unsigned char* sdf = stbtt_GetCodepointSDF(info, scale, static_cast<int>(cp), kPadding, kOnEdge,
                                               static_cast<float>(kOnEdge) / kPadding, &w, &h, &xoff, &yoff);
    // A character without an outline, such as a space, has no bitmap but still moves the pen by
    // its advance.
    if (!sdf) return glyph;
    // No room left in this row: start the next one below its tallest glyph. With the pen at 1000,
    // a glyph 40 wide would end past 1024 and wraps.
    if (penX + w + 1 > kAtlasSize) {
        penX = 1;
        penY += rowHeight + 1;
        rowHeight = 0;
    }
    // When the atlas is full the glyph keeps its advance and an empty size, so the layout still
    // leaves its space.
    if (penY + h + 1 <= kAtlasSize) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                atlas[static_cast<size_t>((penY + y) * kAtlasSize + penX + x)] = sdf[y * w + x];
            }
        }
        if (onDemand && texture) {
            GlState::BindTexture(texture);
            // Glyph rows are packed tightly, while GL by default expects each to start on a
            // multiple of four bytes.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, penX, penY, w, h, GL_RED, GL_UNSIGNED_BYTE, sdf);
        }
        const float inv = 1.0f / kAtlasSize;
        glyph.uvMin = Vec2(static_cast<float>(penX), static_cast<float>(penY)) * inv;
        glyph.uvMax = Vec2(static_cast<float>(penX + w), static_cast<float>(penY + h)) * inv;
        glyph.offset = Vec2(static_cast<float>(xoff), static_cast<float>(yoff));
        glyph.size = Vec2(static_cast<float>(w), static_cast<float>(h));
        // The empty pixel between neighbours keeps linear filtering from picking up the next
        // glyph's edge.
        penX += w + 1;
        rowHeight = std::max(rowHeight, h);
    }
    stbtt_FreeSDF(sdf, nullptr);
    return glyph;
}

void FontAtlas::BakeAhead(int count) {
    if (!onDemand) return;
    const auto& set = BakedSet();
    while (count > 0 && ahead < set.size()) {
        // Characters already baked or absent from the font are passed over without using up the
        // count; the place is kept between calls.
        const char32_t cp = set[ahead++];
        if (glyphs.count(cp) == 0 && Has(cp)) {
            Get(cp);
            --count;
        }
    }
}

const FontAtlas::Glyph& FontAtlas::Get(char32_t codepoint) const {
    auto it = glyphs.find(codepoint);
    if (it != glyphs.end()) return it->second;
    if (!onDemand || texture == 0 || !Has(codepoint)) return missing;
    // References into an unordered_map survive later insertions, so glyphs handed out earlier stay
    // valid.
    return glyphs.emplace(codepoint, Bake(codepoint)).first->second;
}

float FontAtlas::Kerning(char32_t a, char32_t b) const {
    if (fontInfo.empty()) return 0.0f;
    return static_cast<float>(stbtt_GetCodepointKernAdvance(Info(fontInfo), static_cast<int>(a), static_cast<int>(b))) *
           scale;
}

float FontAtlas::Measure(std::u32string_view line, float pixelSize) const {
    float width = 0.0f;
    for (size_t i = 0; i < line.size(); ++i) {
        width += Get(line[i]).advance;
        if (i + 1 < line.size()) width += Kerning(line[i], line[i + 1]);
    }
    // The sum is in bake pixels: 480 of them at a pixelSize of 24 make 480 * 24 / 48 = 240.
    return width * pixelSize / kBakeSize;
}

std::u32string FontAtlas::DecodeUtf8(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits tell how many bytes follow; -1 marks a stray continuation byte
        // or an invalid lead.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back(U'?');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 following bytes. E2
        // 82 AC gives 2, then 0x82, then 0x20AC, the euro sign.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : U'?');
        // After a broken sequence only one byte is skipped, so a valid character starting right
        // behind it is still read.
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

}  // namespace scoop
