// libFuzzer target for the save file reader. Built with clang by scripts/fuzz-save; the test
// program of this folder also runs it over the seed corpus under the project's own compiler.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "state/GameData.h"
#include "state/SaveCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using scoop::GameData;
    using scoop::SaveCodec;

    const SaveCodec::DecodeResult first = SaveCodec::Decode(data, size);
    if (!first.record) {
        // A refusal always says why and points inside the input.
        if (first.error.empty() || first.errorOffset > size) std::abort();
        return 0;
    }
    // Whatever is accepted is safe to index with.
    if (first.record->levelsStars.size() != static_cast<size_t>(GameData::LevelCount)) std::abort();

    // Written again and read back, it is the same record, needing no further correction, and
    // writing that gives the same bytes.
    const std::vector<uint8_t> again = SaveCodec::Encode(*first.record);
    const SaveCodec::DecodeResult second = SaveCodec::Decode(again);
    if (!second.record || *second.record != *first.record || second.corrected) std::abort();
    if (SaveCodec::Encode(*second.record) != again) std::abort();
    return 0;
}
