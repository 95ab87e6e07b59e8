/*
 * Builds the byte sequences that the save reader has to refuse. A valid encoding of
 * DistinctRecord() is patched at fixed offsets, cut short or extended; plain text, an empty file
 * and generated noise complete the list. The offsets hold only for that record's encoding, so a
 * change to the record or to the codec's layout means working them out again.
 */
#include "state/DamagedSaves.h"

#include <algorithm>
#include <climits>

#include "state/SaveCodec.h"
#include "state/SaveTestSupport.h"

namespace scoop::testing {

std::vector<uint8_t> Patched(std::size_t at, std::vector<uint8_t> with) {
    std::vector<uint8_t> b = SaveCodec::Encode(DistinctRecord());
    // Overwrites in place and keeps the file's length. The caller must keep at plus the size of
    // with inside the encoded data, as nothing here checks it.
    std::copy(with.begin(), with.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
    return b;
}

std::vector<uint8_t> PatchedInt32(std::size_t at, int32_t v) {
    // The unsigned copy makes the shifts well defined for negative values. The low byte goes
    // first, so 17 becomes 17, 0, 0, 0 and -1 becomes four bytes of 255.
    const auto u = static_cast<uint32_t>(v);
    return Patched(at, {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                        static_cast<uint8_t>(u >> 24)});
}

std::vector<uint8_t> Truncated(std::size_t size) {
    std::vector<uint8_t> b = SaveCodec::Encode(DistinctRecord());
    // Only sizes below the full length cut anything; a larger one would pad with zeros.
    b.resize(size);
    return b;
}

std::vector<Damage> DamagedFiles() {
    // The array's elements begin at 424 and the message end byte is at 520, so 96 bytes hold 24
    // values of four bytes. The lengths 25 and 23 therefore miss the true count by one on either
    // side.
    std::vector<Damage> cases = {
        {"empty file", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', '\n'}},
        {"header record type", Patched(0, {1})},
        {"root id", PatchedInt32(1, 2)},
        {"major version", PatchedInt32(9, 2)},
        {"library record type", Patched(17, {13})},
        {"library id", PatchedInt32(18, 5)},
        {"library name length beyond the data", Patched(22, {0xFF, 0xFF, 0xFF, 0xFF, 0x07})},
        {"library name length over 31 bits", Patched(22, {0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
        {"other library", Patched(23, {'T'})},
        {"class record type", Patched(83, {4})},
        {"class name", Patched(96, {'b'})},
        {"member count 17", PatchedInt32(97, 17)},
        {"member count huge", PatchedInt32(97, INT32_MAX)},
        {"member count negative", PatchedInt32(97, -1)},
        {"member name", Patched(102, {'n'})},
        {"member name length", Patched(101, {6})},
        {"member type: money as array", Patched(313, {7})},
        {"member type: stars as primitive", Patched(324, {0})},
        {"member type: unknown", Patched(313, {42})},
        {"element type: bool as int32", Patched(343, {8})},
        {"element type: int32 as bool", Patched(331, {1})},
        {"class library id", PatchedInt32(349, 3)},
        {"member reference type", Patched(397, {10})},
        {"member reference id", PatchedInt32(398, 4)},
        {"bool value 2", Patched(412, {2})},
        {"array record type", Patched(414, {16})},
        {"array id", PatchedInt32(415, 4)},
        {"array length huge", PatchedInt32(419, INT32_MAX)},
        {"array length negative", PatchedInt32(419, -1)},
        {"array length one past the data", PatchedInt32(419, 25)},
        {"array length one short", PatchedInt32(419, 23)},
        {"array element type", Patched(423, {1})},
        {"message end type", Patched(520, {12})},
    };
    // The cuts fall on the field offsets patched above as well as between them. Size 520 loses the
    // message end byte, and size 0 is already covered by the empty file.
    for (std::size_t size : {1,   5,   17,  22,  23,  60,  83,  89,  101, 200, 313,
                             349, 353, 397, 400, 413, 414, 419, 423, 424, 500, 520}) {
        cases.push_back({"truncated", Truncated(size)});
    }
    std::vector<uint8_t> trailing = SaveCodec::Encode(DistinctRecord());
    trailing.push_back(0);
    cases.push_back({"a byte after the end", trailing});
    std::vector<uint8_t> twice = SaveCodec::Encode(DistinctRecord());
    // A separate copy is needed because inserting a vector's own range into itself is undefined.
    const std::vector<uint8_t> again = twice;
    twice.insert(twice.end(), again.begin(), again.end());
    cases.push_back({"two streams", twice});
    std::vector<uint8_t> noise(521);
    // A fixed seed gives the same noise on every run, so a failure can be repeated. The unsigned
    // arithmetic wraps by definition, and each byte is the top one of the new state.
    uint32_t x = 12345;
    for (uint8_t& b : noise) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
    cases.push_back({"noise", noise});
    return cases;
}

}  // namespace scoop::testing
