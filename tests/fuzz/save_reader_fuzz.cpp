// libFuzzer target for the save file reader and the check of a decoded record against what play
// can reach. Built with clang by scripts/fuzz; the test program of this folder also runs it
// over the seed corpus under the project's own compiler.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "state/GameData.h"
#include "state/RecordLimits.h"
#include "state/SaveCodec.h"

namespace {

bool Within(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// Stated again here, apart from the reader's own table, so that a gap in either shows.
bool Reachable(const scoop::GameData& d) {
    using scoop::GameData;
    using scoop::RecordLimits;
    bool ok =
        d.level >= 0 && d.localLevel >= 0 && Within(d.maxReachedLvl, 0, RecordLimits::MaxReachedLevel) &&
        Within(d.CurrentTruckID, 0, 1) && Within(d.speedLevel1, 0, RecordLimits::MaxSpeedLevel) &&
        Within(d.speedLevel2, 0, RecordLimits::MaxSpeedLevel) &&
        Within(d.capacityLevel1, 0, RecordLimits::MaxCapacityLevel) &&
        Within(d.capacityLevel2, 0, RecordLimits::MaxCapacityLevel) &&
        Within(d.incomeLevel1, 0, RecordLimits::MaxIncomeLevel) &&
        Within(d.incomeLevel2, 0, RecordLimits::MaxIncomeLevel) && d.startPrice == GameData::ClawPrice &&
        Within(d.remainingMoney, 0, GameData::ClawPrice) && d.isClawBuyed == (d.remainingMoney == 0);
    for (int32_t s : d.levelsStars) ok = ok && Within(s, 0, RecordLimits::MaxStars);
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using scoop::GameData;
    using scoop::SaveCodec;

    const SaveCodec::DecodeResult first = SaveCodec::Decode(data, size);
    if (!first.record) {
        // A refusal always says why and points inside the input.
        if (first.error.empty() || first.errorOffset > size) std::abort();
        return 0;
    }
    // Whatever decodes is safe to index with.
    if (first.record->levelsStars.size() != static_cast<size_t>(GameData::LevelCount)) std::abort();
    if (first.record->CurrentTruckID != 0 && first.record->CurrentTruckID != 1) std::abort();
    if (first.corrected == first.correction.empty()) std::abort();

    // A record is refused as unreachable exactly when it is, and the reason is the check's own.
    if (first.unreachable.empty() != Reachable(*first.record)) std::abort();
    if (SaveCodec::Unreachable(*first.record) != first.unreachable) std::abort();
    if (!first.unreachable.empty()) return 0;

    // Written again and read back, it is the same record, needing no further correction, and
    // writing that gives the same bytes.
    const std::vector<uint8_t> again = SaveCodec::Encode(*first.record);
    const SaveCodec::DecodeResult second = SaveCodec::Decode(again);
    if (!second.record || *second.record != *first.record || second.corrected || !second.unreachable.empty())
        std::abort();
    if (SaveCodec::Encode(*second.record) != again) std::abort();
    return 0;
}
