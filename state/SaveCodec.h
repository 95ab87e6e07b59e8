#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/GameData.h"

namespace scoop {

// The save file's bytes, apart from any file: a binary record stream holding one GameData
// (header, library, class with member names and types, member values, the stars array, end).
// Pure functions, so they can be fuzzed and timed on their own.
//
// The reader is strict: it accepts the stream the writer produces, with the stars array of any
// length, and nothing else. Every length is checked against the bytes that remain before
// anything is read or allocated; the only allocation is the 24-entry stars array.
class SaveCodec {
public:
    // Names the code library that defines GameData; written into every file and required back.
    static constexpr std::string_view LibraryName =
        "Scoop, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

    struct DecodeResult {
        std::optional<GameData> record;
        // When there is no record: what was wrong (a fixed phrase) and the byte offset where it was
        // found.
        std::string_view error;
        std::size_t errorOffset = 0;
        // Values were read differently from how they are stored (see Normalize); `correction`
        // says which.
        bool corrected = false;
        std::string correction;
        // Set when the stream decoded but holds a value play cannot reach (see Unreachable);
        // such a record is damage, not a save.
        std::string unreachable;
    };

    static std::vector<uint8_t> Encode(const GameData& data);
    // Same bytes into a caller's buffer, reusing its storage.
    static void EncodeInto(const GameData& data, std::vector<uint8_t>& out);

    // A record only for a complete, well-formed stream with nothing after its end; the record is
    // checked against what play can reach before it is returned.
    static DecodeResult Decode(const uint8_t* bytes, std::size_t size);
    static DecodeResult Decode(const std::vector<uint8_t>& bytes) {
        return Decode(bytes.data(), bytes.size());
    }

    // Makes a record safe to index with where scenes, not the save, may have put odd values: the
    // stars array padded with zeros or cut to GameData::LevelCount, a truck id other than 0 or
    // 1 read as 0. Returns what changed, empty when nothing did.
    static std::string Normalize(GameData& data);

    // Empty when every value is one play can produce; otherwise names the first field that is
    // not, with its value and the allowed range (the claw's price and what remains of it
    // included, and whether it is bought with what remains). Money is not judged: scenes may
    // bind any amount to it, so any int32 is kept as stored.
    static std::string Unreachable(const GameData& data);
};

}  // namespace scoop
