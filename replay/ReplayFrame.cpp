/*
 * Turns one frame of a recording into bytes and back. Write starts with a byte of flags saying
 * which optional parts follow, then puts those parts in a fixed order and ends with the digest.
 * Read walks the same order and refuses values out of range, so a change to one side needs the
 * same change on the other. Both keep the last frame time in the caller's float, so frames must be
 * handled in sequence, from the same starting value.
 */
#include "replay/ReplayFrame.h"

#include <cmath>

#include "replay/ByteIo.h"

namespace scoop {
namespace {

// These bits are stored, so their values must stay as they are. Bit order is not the order of the
// parts: kInsets is the highest bit, yet its values come right after the screen's. kStep has no
// data of its own.
enum Flag : uint8_t {
    kFocus = 1 << 0,
    kScreen = 1 << 1,
    kTime = 1 << 2,
    kCloses = 1 << 3,
    kStep = 1 << 4,
    kPointers = 1 << 5,
    kKeys = 1 << 6,
    kInsets = 1 << 7,
};
constexpr uint8_t kKnownFlags = kFocus | kScreen | kTime | kCloses | kStep | kPointers | kKeys | kInsets;

// A close in one byte: bits 0-1 the screen, 2-3 the phase, 4 watched to the end, 5 personalised
// adverts, 6 analytics.
uint8_t CloseByte(const SdkClose& c) {
    // AfterTick is 2, so it adds 2 << 2 = 8; a rewarded video watched to the end adds 16 more.
    uint8_t b = static_cast<uint8_t>(static_cast<uint8_t>(c.screen) | (static_cast<uint8_t>(c.phase) << 2));
    // An outcome is written only for the screen it belongs to, because CloseFromByte refuses it on
    // another one.
    if (c.screen == SdkScreen::RewardedVideo && c.watchedToEnd) b |= 1 << 4;
    if (c.screen == SdkScreen::Settings) {
        if (c.chosen.personalisedAds) b |= 1 << 5;
        if (c.chosen.analytics) b |= 1 << 6;
    }
    return b;
}

bool CloseFromByte(uint8_t b, SdkClose& c) {
    const int screen = b & 3;
    const int phase = (b >> 2) & 3;
    // Two bits can hold 3, but the values in use end at 2, so 3 is refused before the casts. The
    // top bit must be clear.
    if (screen > 2 || phase > 2 || (b & 0x80)) return false;
    c.screen = static_cast<SdkScreen>(screen);
    c.phase = static_cast<SdkClose::Phase>(phase);
    c.watchedToEnd = (b >> 4) & 1;
    c.chosen.personalisedAds = (b >> 5) & 1;
    c.chosen.analytics = (b >> 6) & 1;
    // Outcome bits belong to their own screen only.
    if (c.watchedToEnd && c.screen != SdkScreen::RewardedVideo) return false;
    if ((b & 0x60) && c.screen != SdkScreen::Settings) return false;
    // The bits read above left both choices false; other screens get the default choices back.
    if (c.screen != SdkScreen::Settings) c.chosen = ConsentChoices{};
    return true;
}

bool Plausible(float v, float limit) {
    return std::isfinite(v) && std::fabs(v) <= limit;
}

}  // namespace

void FrameCodec::Write(ByteWriter& out, const ReplayFrame& f, float& lastFrameTime) {
    uint8_t flags = 0;
    if (f.background) flags |= kFocus;
    if (f.screen) flags |= kScreen;
    // Compared exactly, without a tolerance, since the replay must step by the very same float. A
    // run of equal times stores the time once.
    if (f.frameTime != lastFrameTime) flags |= kTime;
    if (!f.closes.empty()) flags |= kCloses;
    if (f.stepped) flags |= kStep;
    // Pointers and keys need a step: Read refuses them without kStep, so those of a frame that did
    // not step are left out.
    if (f.stepped && !f.pointers.empty()) flags |= kPointers;
    if (f.stepped && f.keys) flags |= kKeys;
    if (f.insets) flags |= kInsets;
    out.U8(flags);
    // Stored the other way round: 0 is going to the background, 1 is coming back. Read undoes it
    // with v == 0.
    if (f.background) out.U8(*f.background ? 0 : 1);
    if (f.screen) {
        out.Varint(static_cast<uint64_t>(f.screen->first));
        out.Varint(static_cast<uint64_t>(f.screen->second));
    }
    if (f.insets) {
        for (float v : {f.insets->top, f.insets->right, f.insets->bottom, f.insets->left}) out.F32(v);
    }
    if (flags & kTime) {
        out.F32(f.frameTime);
        lastFrameTime = f.frameTime;
    }
    if (flags & kCloses) {
        out.Varint(f.closes.size());
        for (const SdkClose& c : f.closes) out.U8(CloseByte(c));
    }
    if (flags & kPointers) {
        out.Varint(f.pointers.size());
        for (const PointerInput& p : f.pointers) {
            out.U8(static_cast<uint8_t>(p.kind));
            out.SignedVarint(p.pointerId);
            out.F32(p.position.x);
            out.F32(p.position.y);
        }
    }
    if (flags & kKeys) out.Varint(*f.keys);
    out.U32(f.digest);
}

bool FrameCodec::Read(ByteReader& in, ReplayFrame& f, float& lastFrameTime) {
    const uint8_t flags = in.U8();
    if (!in.Ok() || (flags & ~kKnownFlags) || ((flags & (kPointers | kKeys)) && !(flags & kStep)))
        return false;
    f.background.reset();
    if (flags & kFocus) {
        const uint8_t v = in.U8();
        if (v > 1) return false;
        f.background = v == 0;
    }
    f.screen.reset();
    if (flags & kScreen) {
        const uint64_t w = in.Varint();
        const uint64_t h = in.Varint();
        // The range is checked on the 64-bit values, before the narrowing to int could hide a huge
        // one.
        if (w < 1 || w > 16384 || h < 1 || h > 16384) return false;
        f.screen = std::make_pair(static_cast<int>(w), static_cast<int>(h));
    }
    f.insets.reset();
    if (flags & kInsets) {
        ScreenInsets in4;
        for (float* v : {&in4.top, &in4.right, &in4.bottom, &in4.left}) {
            *v = in.F32();
            if (!std::isfinite(*v) || *v < 0.0f || *v > 16384.0f) return false;
        }
        f.insets = in4;
    }
    if (flags & kTime) {
        const float t = in.F32();
        // Measured frames can be long (a tab in the background), never negative or endless.
        if (!std::isfinite(t) || t < 0.0f || t > 86400.0f) return false;
        lastFrameTime = t;
    }
    // Without a stored time the frame takes the last one: times of 0.016, 0.016 and 0.033 leave
    // the second frame without the flag, and it gets 0.016 here.
    f.frameTime = lastFrameTime;
    f.closes.clear();
    if (flags & kCloses) {
        const uint64_t n = in.Varint();
        // An empty list has no flag, so a count of 0 is refused. The upper limit keeps a damaged
        // count from growing the vector without bound.
        if (n == 0 || n > kMaxCloses) return false;
        for (uint64_t i = 0; i < n; ++i) {
            SdkClose c;
            if (!CloseFromByte(in.U8(), c)) return false;
            f.closes.push_back(c);
        }
    }
    f.stepped = flags & kStep;
    f.pointers.clear();
    if (flags & kPointers) {
        const uint64_t n = in.Varint();
        if (n == 0 || n > kMaxPointers) return false;
        for (uint64_t i = 0; i < n; ++i) {
            const uint8_t kind = in.U8();
            const int64_t id = in.SignedVarint();
            const float x = in.F32();
            const float y = in.F32();
            // Kind and id are checked before their casts, the id while it still has 64 bits.
            if (kind > 2 || id < INT32_MIN || id > INT32_MAX || !Plausible(x, 1e6f) || !Plausible(y, 1e6f))
                return false;
            f.pointers.push_back({static_cast<PointerInput::Kind>(kind), static_cast<int>(id), Vec2(x, y)});
        }
    }
    f.keys.reset();
    if (flags & kKeys) {
        const uint64_t keys = in.Varint();
        if (keys > Input::kAllBits) return false;
        f.keys = static_cast<uint32_t>(keys);
    }
    f.digest = in.U32();
    // The reads after the flag byte are checked together here, so a frame that ends early is
    // refused even if its values passed the range checks.
    return in.Ok();
}

}  // namespace scoop
