// Fuzz target for the replay file reader: built with clang and libFuzzer by scripts/fuzz replay
// (SCOOP_LIBFUZZER); the test program of this folder runs the same checks over the seed corpus.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "replay/ByteIo.h"
#include "replay/Recording.h"
#include "replay/ReplayFrame.h"

namespace scoop::test {

int CheckReplayReader(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    Recording rec;
    std::string error;
    if (ReplayFile::Decode(bytes, rec, error) != ReplayFile::Refusal::None) {
        // A refusal always says why.
        if (error.empty()) std::abort();
        return 0;
    }
    // What is accepted can be played: every frame reads, and nothing follows the last.
    ByteReader frames(rec.frames.data(), rec.frames.size());
    float time = FrameCodec::kFirstFrameTime;
    ReplayFrame frame;
    for (int64_t i = 0; i < rec.frameCount; ++i) {
        if (!FrameCodec::Read(frames, frame, time)) std::abort();
        if (frame.pointers.size() > FrameCodec::kMaxPointers || (!frame.stepped && !frame.pointers.empty()))
            std::abort();
    }
    if (!frames.AtEnd()) std::abort();
    // Written again it reads back to the same file.
    const std::vector<uint8_t> again = ReplayFile::Encode(rec);
    Recording second;
    if (ReplayFile::Decode(again, second, error) != ReplayFile::Refusal::None) std::abort();
    if (ReplayFile::Encode(second) != again) std::abort();
    return 0;
}

}  // namespace scoop::test

#ifdef SCOOP_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return scoop::test::CheckReplayReader(data, size);
}
#endif
