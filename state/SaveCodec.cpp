/*
 * Turns a GameData record into the save stream and back, with one table of members driving both
 * directions. EncodeInto copies a prefix that is the same for every record, then writes the member
 * values and the stars array through a raw pointer into a buffer sized beforehand. Decode walks
 * the same sequence with a Reader whose first error sticks, and builds a record only once the
 * whole stream has passed. The record then goes through Normalize, which repairs what can be
 * repaired, and Unreachable, which judges the result. A change to the order or width of anything
 * written has to be made in the reading half too.
 */
#include "state/SaveCodec.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "state/RecordLimits.h"

namespace scoop {
namespace {

// Record type bytes.
constexpr uint8_t StreamHeaderRecord = 0;
constexpr uint8_t ClassWithMembersAndTypesRecord = 5;
constexpr uint8_t MemberReferenceRecord = 9;
constexpr uint8_t MessageEndRecord = 11;
constexpr uint8_t BinaryLibraryRecord = 12;
constexpr uint8_t ArraySinglePrimitiveRecord = 15;

// Member type bytes, and the primitive types that go with them.
constexpr uint8_t BinaryTypePrimitive = 0;
constexpr uint8_t BinaryTypePrimitiveArray = 7;
constexpr uint8_t PrimitiveBoolean = 1;
constexpr uint8_t PrimitiveInt32 = 8;

// Object ids in order of first appearance.
constexpr int32_t RecordId = 1;
constexpr int32_t LibraryId = 2;
// The class record holds only this id in place of the stars; the array record that follows the
// member values carries the same id and the entries.
constexpr int32_t StarsId = 3;

constexpr std::string_view ClassName = "GameData";

// Selects a member's type bytes, its stored width and which field pointer of Member is used.
enum class Kind { Int32, Bool, Stars };

// The pointer that matches `kind` must be set, because the loops dereference it unchecked. Stars
// has neither, since its array is handled apart from the table.
struct Member {
    std::string_view name;
    Kind kind;
    int32_t GameData::*int32Field;
    bool GameData::*boolField;
};

// The stored member list: GameData's fields in declaration order.
constexpr Member Members[] = {
    {"money", Kind::Int32, &GameData::money, nullptr},
    {"level", Kind::Int32, &GameData::level, nullptr},
    {"localLevel", Kind::Int32, &GameData::localLevel, nullptr},
    {"speedLevel1", Kind::Int32, &GameData::speedLevel1, nullptr},
    {"capacityLevel1", Kind::Int32, &GameData::capacityLevel1, nullptr},
    {"incomeLevel1", Kind::Int32, &GameData::incomeLevel1, nullptr},
    {"speedLevel2", Kind::Int32, &GameData::speedLevel2, nullptr},
    {"capacityLevel2", Kind::Int32, &GameData::capacityLevel2, nullptr},
    {"incomeLevel2", Kind::Int32, &GameData::incomeLevel2, nullptr},
    {"maxReachedLvl", Kind::Int32, &GameData::maxReachedLvl, nullptr},
    {"CurrentTruckID", Kind::Int32, &GameData::CurrentTruckID, nullptr},
    {"levelsStars", Kind::Stars, nullptr, nullptr},
    {"isTutorialPasses", Kind::Bool, nullptr, &GameData::isTutorialPasses},
    {"startPrice", Kind::Int32, &GameData::startPrice, nullptr},
    {"remainingMoney", Kind::Int32, &GameData::remainingMoney, nullptr},
    {"isClawBuyed", Kind::Bool, nullptr, &GameData::isClawBuyed},
    {"Sound", Kind::Bool, nullptr, &GameData::Sound},
    {"Habtic", Kind::Bool, nullptr, &GameData::Habtic},
};
constexpr int32_t MemberCount = static_cast<int32_t>(std::size(Members));

// Bytes of the member values: 4 per int32, 1 per bool, a 5-byte reference for the stars.
constexpr std::size_t ValuesSize() {
    std::size_t n = 0;
    for (const Member& m : Members) n += m.kind == Kind::Int32 ? 4 : m.kind == Kind::Bool ? 1 : 5;
    return n;
}
// 13 int32 members give 52, 4 bools give 4 and the stars reference 5. Adding or removing a member
// stops the build here, a reminder that it also changes the prefix: files stored with 18 members
// would then be refused at the member count.
static_assert(ValuesSize() == 61);

uint8_t BinaryTypeOf(Kind kind) {
    return kind == Kind::Stars ? BinaryTypePrimitiveArray : BinaryTypePrimitive;
}

// Stars gets the int32 byte as well, because for an array this byte tells the element type.
uint8_t PrimitiveTypeOf(Kind kind) {
    return kind == Kind::Bool ? PrimitiveBoolean : PrimitiveInt32;
}

void PutByte(std::vector<uint8_t>& out, uint8_t v) {
    out.push_back(v);
}

// Shifts an unsigned copy, lowest byte first, so negative values come out in two's complement: -1
// becomes four 0xFF bytes.
void PutInt32(std::vector<uint8_t>& out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(u >> shift));
}

// UTF-8 byte count as a 7-bit variable-length integer, then the bytes.
void PutString(std::vector<uint8_t>& out, std::string_view s) {
    auto n = static_cast<uint32_t>(s.size());
    // The low seven bits go first, and a set high bit says another byte follows. A length of 300
    // becomes AC 02: 300 | 0x80 cut to a byte is AC, and 300 >> 7 is 2.
    while (n >= 0x80) {
        out.push_back(static_cast<uint8_t>(n | 0x80));
        n >>= 7;
    }
    out.push_back(static_cast<uint8_t>(n));
    for (char c : s) out.push_back(static_cast<uint8_t>(c));
}

// Everything from the header to the end of the class record; the same for every record.
const std::vector<uint8_t>& Prefix() {
    // Built on the first call and kept for the life of the program, so later encodes copy finished
    // bytes.
    static const std::vector<uint8_t> prefix = [] {
        std::vector<uint8_t> out;
        PutByte(out, StreamHeaderRecord);
        PutInt32(out, RecordId);
        PutInt32(out, -1);  // header id
        PutInt32(out, 1);   // major version
        PutInt32(out, 0);   // minor version

        PutByte(out, BinaryLibraryRecord);
        PutInt32(out, LibraryId);
        PutString(out, SaveCodec::LibraryName);

        PutByte(out, ClassWithMembersAndTypesRecord);
        PutInt32(out, RecordId);
        PutString(out, ClassName);
        PutInt32(out, MemberCount);
        // The names, the type bytes and the element type bytes are three separate runs, not one
        // group per member; Decode checks them in the same three loops.
        for (const Member& m : Members) PutString(out, m.name);
        for (const Member& m : Members) PutByte(out, BinaryTypeOf(m.kind));
        for (const Member& m : Members) PutByte(out, PrimitiveTypeOf(m.kind));
        PutInt32(out, LibraryId);
        return out;
    }();
    return prefix;
}

// Writes little-endian and returns the position after it.
uint8_t* StoreInt32(uint8_t* p, int32_t v) {
    // The same byte order as PutInt32, but into memory the caller has already sized; nothing here
    // checks the end.
    const auto u = static_cast<uint32_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u >> 16);
    p[3] = static_cast<uint8_t>(u >> 24);
    return p + 4;
}

int32_t ReadInt32At(const uint8_t* p) {
    // Each byte is widened to unsigned before the shift, since a byte of 0x80 or more shifted by
    // 24 would not fit a signed int. The caller makes sure four bytes are there.
    const uint32_t u = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                       (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return static_cast<int32_t>(u);
}

// Reads forward through the bytes; the first failure sticks and every later read fails.
class Reader {
public:
    // Borrows the bytes without copying them, so they must outlive the reader and the views String
    // hands out.
    Reader(const uint8_t* bytes, std::size_t size) : bytes(bytes), size(size) {}

    std::size_t Position() const { return pos; }
    // Cannot wrap below zero: every step forward is first checked against what remains.
    std::size_t Remaining() const { return size - pos; }
    bool Failed() const { return error != nullptr; }
    // For use after a failure only; until then the pointer is null, from which no string_view may
    // be made.
    std::string_view Error() const { return error; }
    std::size_t ErrorOffset() const { return errorOffset; }

    // Keeps the pointer and not a copy, so `what` has to be a string literal. Returning false lets
    // callers write `return Fail(...)`.
    bool Fail(const char* what, std::size_t at) {
        if (!error) {
            error = what;
            errorOffset = at;
        }
        return false;
    }

    // On failure `v` is left as it was, which is why Decode gives its locals a value before
    // reading into them.
    bool Byte(uint8_t& v) {
        if (Failed()) return false;
        if (Remaining() < 1) return Fail("unexpected end of data", pos);
        v = bytes[pos++];
        return true;
    }

    bool Int32(int32_t& v) {
        if (Failed()) return false;
        if (Remaining() < 4) return Fail("unexpected end of data", pos);
        v = ReadInt32At(bytes + pos);
        pos += 4;
        return true;
    }

    // A length-prefixed string as a view into the bytes; the length may not pass the end.
    bool String(std::string_view& s) {
        if (Failed()) return false;
        const std::size_t start = pos;
        uint32_t length = 0;
        // The loop needs no bound of its own: a fifth byte above 7, which includes any with the
        // continue bit set, fails, so the shift never passes 28.
        for (int i = 0;; ++i) {
            uint8_t b;
            if (!Byte(b)) return false;
            // At most five groups of seven bits, and no more than 31 bits in all.
            if (i == 4 && b > 0x07) return Fail("string length", start);
            // AC 02 gives 0x2C, then 2 << 7 on top: 44 + 256 = 300.
            length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        // The error points at the start of the length, not at the text after it.
        if (length > Remaining()) return Fail("string length beyond the data", start);
        s = std::string_view(reinterpret_cast<const char*>(bytes + pos), length);
        pos += length;
        return true;
    }

    bool Skip(std::size_t n) {
        if (Failed()) return false;
        // Compares with what remains instead of adding to the position, so a huge `n` cannot
        // overflow the test.
        if (n > Remaining()) return Fail("unexpected end of data", pos);
        pos += n;
        return true;
    }

    bool ExpectByte(uint8_t expected, const char* what) {
        // Taken before the read, so a wrong value is reported where it begins and not where it
        // ends.
        const std::size_t at = pos;
        uint8_t v;
        if (!Byte(v)) return false;
        return v == expected || Fail(what, at);
    }

    bool ExpectInt32(int32_t expected, const char* what) {
        const std::size_t at = pos;
        int32_t v;
        if (!Int32(v)) return false;
        return v == expected || Fail(what, at);
    }

    bool ExpectString(std::string_view expected, const char* what) {
        const std::size_t at = pos;
        std::string_view s;
        if (!String(s)) return false;
        return s == expected || Fail(what, at);
    }

private:
    const uint8_t* bytes;
    std::size_t size;
    std::size_t pos = 0;
    const char* error = nullptr;
    std::size_t errorOffset = 0;
};

// The phrase is a view of a literal, so it stays valid after the reader is gone.
SaveCodec::DecodeResult Failure(const Reader& r) {
    SaveCodec::DecodeResult result;
    result.error = r.Error();
    result.errorOffset = r.ErrorOffset();
    return result;
}

}  // namespace

std::vector<uint8_t> SaveCodec::Encode(const GameData& data) {
    std::vector<uint8_t> out;
    EncodeInto(data, out);
    return out;
}

// Writes the record as it stands, with no Normalize or range check: a stars array of 10 is stored
// with length 10, and Decode brings it back to 24. Earlier contents of `out` are overwritten.
void SaveCodec::EncodeInto(const GameData& data, std::vector<uint8_t>& out) {
    const std::vector<uint8_t>& prefix = Prefix();
    const std::size_t stars = data.levelsStars.size();
    // The array record's type, id, length and element type come before its entries.
    constexpr std::size_t ArrayHeaderSize = 10;
    // The size has to match the writes below exactly, as they go through a bare pointer. With 24
    // stars that is the prefix plus 61 + 10 + 96 + 1 = 168 bytes.
    out.resize(prefix.size() + ValuesSize() + ArrayHeaderSize + 4 * stars + 1);

    uint8_t* p = out.data();
    std::memcpy(p, prefix.data(), prefix.size());
    p += prefix.size();
    for (const Member& m : Members) {
        // Each case must advance by the width ValuesSize counts for that kind.
        switch (m.kind) {
            case Kind::Int32:
                p = StoreInt32(p, data.*m.int32Field);
                break;
            case Kind::Bool:
                *p++ = data.*m.boolField ? 1 : 0;
                break;
            case Kind::Stars:
                *p++ = MemberReferenceRecord;
                p = StoreInt32(p, StarsId);
                break;
        }
    }

    *p++ = ArraySinglePrimitiveRecord;
    p = StoreInt32(p, StarsId);
    p = StoreInt32(p, static_cast<int32_t>(stars));
    *p++ = PrimitiveInt32;
    for (int32_t s : data.levelsStars) p = StoreInt32(p, s);
    *p = MessageEndRecord;
}

SaveCodec::DecodeResult SaveCodec::Decode(const uint8_t* bytes, std::size_t size) {
    Reader r(bytes, size);

    // The results are ignored on purpose: after a failure the later reads do nothing, so one check
    // at the end of the run finds the earliest error.
    r.ExpectByte(StreamHeaderRecord, "not a stream header");
    r.ExpectInt32(RecordId, "root id");
    r.ExpectInt32(-1, "header id");
    r.ExpectInt32(1, "major version");
    r.ExpectInt32(0, "minor version");

    r.ExpectByte(BinaryLibraryRecord, "not a library record");
    r.ExpectInt32(LibraryId, "library id");
    r.ExpectString(LibraryName, "library name");

    r.ExpectByte(ClassWithMembersAndTypesRecord, "not a class record");
    r.ExpectInt32(RecordId, "object id");
    r.ExpectString(ClassName, "class name");
    r.ExpectInt32(MemberCount, "member count");
    for (const Member& m : Members) r.ExpectString(m.name, "member name");
    for (const Member& m : Members) r.ExpectByte(BinaryTypeOf(m.kind), "member type");
    for (const Member& m : Members) r.ExpectByte(PrimitiveTypeOf(m.kind), "member element type");
    r.ExpectInt32(LibraryId, "class library id");
    if (r.Failed()) return Failure(r);

    // Values go into locals first, so nothing is allocated for a stream that fails later.
    int32_t ints[MemberCount] = {};
    // Both arrays are indexed by position in Members; slots belonging to another kind stay zero
    // and are not read.
    bool bools[MemberCount] = {};
    for (int i = 0; i < MemberCount; ++i) {
        const Member& m = Members[i];
        switch (m.kind) {
            case Kind::Int32:
                r.Int32(ints[i]);
                break;
            case Kind::Bool: {
                const std::size_t at = r.Position();
                uint8_t b = 0;
                // Only 0 and 1 are accepted; 2 is refused rather than taken as true. When the read
                // itself fails, the second test is skipped and the end-of-data error stands.
                if (r.Byte(b) && b > 1) r.Fail("bool value", at);
                bools[i] = b == 1;
                break;
            }
            case Kind::Stars:
                r.ExpectByte(MemberReferenceRecord, "not a member reference");
                r.ExpectInt32(StarsId, "member reference id");
                break;
        }
    }

    r.ExpectByte(ArraySinglePrimitiveRecord, "not a stars array");
    r.ExpectInt32(StarsId, "stars array id");
    const std::size_t lengthAt = r.Position();
    int32_t length = 0;
    r.Int32(length);
    r.ExpectByte(PrimitiveInt32, "stars element type");
    // Checked before the length is used, since a failed read would leave it at 0 and look like an
    // empty array.
    if (r.Failed()) return Failure(r);
    // The entries and the end record must fit in what remains.
    if (length < 0 || r.Remaining() < 1 || static_cast<std::size_t>(length) > (r.Remaining() - 1) / 4) {
        // 24 entries with 96 bytes left end here, as (96 - 1) / 4 is 23; with 97 bytes left they
        // pass. Dividing the remainder avoids a product that could overflow, and the test for at
        // least one byte keeps the subtraction from wrapping.
        r.Fail("stars array length", lengthAt);
        return Failure(r);
    }
    // The entries are only stepped over for now. Skip proves they are present, so they can be read
    // later straight from `bytes`.
    const std::size_t starsAt = r.Position();
    r.Skip(4 * static_cast<std::size_t>(length));
    r.ExpectByte(MessageEndRecord, "no message end");
    if (!r.Failed() && r.Remaining() != 0) r.Fail("data after message end", r.Position());
    if (r.Failed()) return Failure(r);

    DecodeResult result;
    // The writes to levelsStars[i] below need a newly built record to have LevelCount entries, as
    // GameData.h says it does.
    GameData& record = result.record.emplace();
    for (int i = 0; i < MemberCount; ++i) {
        const Member& m = Members[i];
        if (m.kind == Kind::Int32) record.*m.int32Field = ints[i];
        if (m.kind == Kind::Bool) record.*m.boolField = bools[i];
    }
    // Entries past the 24 levels are dropped here rather than kept: no scene can use them, and
    // every file the game writes then has exactly 24.
    const std::size_t kept = std::min<std::size_t>(static_cast<std::size_t>(length), GameData::LevelCount);
    // A shorter array fills the front: 10 stored entries set 0 to 9, and the rest keep what the
    // constructor gave them.
    for (std::size_t i = 0; i < kept; ++i) record.levelsStars[i] = ReadInt32At(bytes + starsAt + 4 * i);
    // Noted here with the stored length, because the record already has 24 entries by now and
    // Normalize would see nothing to report.
    if (length != GameData::LevelCount) {
        result.correction = "a stars array of " + std::to_string(length) + " entries, read as " +
                            std::to_string(GameData::LevelCount);
    }
    if (std::string more = Normalize(record); !more.empty())
        result.correction += (result.correction.empty() ? "" : ", ") + more;
    result.corrected = !result.correction.empty();
    // Judged after the corrections, so a dropped star entry or a replaced truck id does not count.
    // The record is returned even when this is set; the caller has to look at `unreachable`.
    result.unreachable = Unreachable(record);
    return result;
}

std::string SaveCodec::Normalize(GameData& data) {
    std::string changed;
    if (data.levelsStars.size() != static_cast<std::size_t>(GameData::LevelCount)) {
        changed = "a stars array of " + std::to_string(data.levelsStars.size()) + " entries, read as " +
                  std::to_string(GameData::LevelCount);
        // Entries that fit keep their values and places.
        data.levelsStars.resize(GameData::LevelCount, 0);
    }
    if (data.CurrentTruckID != 0 && data.CurrentTruckID != 1) {
        if (!changed.empty()) changed += ", ";
        changed += "truck id " + std::to_string(data.CurrentTruckID) + ", read as 0";
        data.CurrentTruckID = 0;
    }
    return changed;
}

std::string SaveCodec::Unreachable(const GameData& data) {
    struct Range {
        const char* name;
        int32_t value;
        int32_t min;
        int32_t max;
    };
    // The truck id is not listed, as Normalize already limits it to 0 or 1. The upgrade limits
    // come from the prices: speed ends at 11966 + 3 = 11969. Equal bounds, as for startPrice,
    // allow that single value.
    const Range ranges[] = {
        {"level", data.level, 0, INT32_MAX},
        {"localLevel", data.localLevel, 0, INT32_MAX},
        {"speedLevel1", data.speedLevel1, 0, RecordLimits::MaxSpeedLevel},
        {"capacityLevel1", data.capacityLevel1, 0, RecordLimits::MaxCapacityLevel},
        {"incomeLevel1", data.incomeLevel1, 0, RecordLimits::MaxIncomeLevel},
        {"speedLevel2", data.speedLevel2, 0, RecordLimits::MaxSpeedLevel},
        {"capacityLevel2", data.capacityLevel2, 0, RecordLimits::MaxCapacityLevel},
        {"incomeLevel2", data.incomeLevel2, 0, RecordLimits::MaxIncomeLevel},
        {"maxReachedLvl", data.maxReachedLvl, 0, RecordLimits::MaxReachedLevel},
        // Every record starts with the claw at its price, and instalments pay it down to 0.
        {"startPrice", data.startPrice, GameData::ClawPrice, GameData::ClawPrice},
        {"remainingMoney", data.remainingMoney, 0, GameData::ClawPrice},
    };
    // Gives texts such as "speedLevel1 11970 is outside 0..11969".
    auto describe = [](const std::string& name, int32_t value, int32_t min, int32_t max) {
        return name + " " + std::to_string(value) + " is outside " + std::to_string(min) + ".." +
               std::to_string(max);
    };
    // The first hit is returned, so the order of the table decides which of several bad fields is
    // named.
    for (const Range& r : ranges) {
        if (r.value < r.min || r.value > r.max) return describe(r.name, r.value, r.min, r.max);
    }
    // Goes by the array's own size, so a record that has not been normalized can be judged too.
    for (std::size_t i = 0; i < data.levelsStars.size(); ++i) {
        const int32_t stars = data.levelsStars[i];
        if (stars < 0 || stars > RecordLimits::MaxStars)
            return describe("levelsStars[" + std::to_string(i) + "]", stars, 0, RecordLimits::MaxStars);
    }
    // The last instalment marks the claw bought, and nothing else does.
    if (data.isClawBuyed != (data.remainingMoney == 0)) {
        // Both mismatches end here: bought with 200 still to pay, and not bought with 0 left.
        return std::string("isClawBuyed ") + (data.isClawBuyed ? "true" : "false") + " with remainingMoney " +
               std::to_string(data.remainingMoney);
    }
    return {};
}

}  // namespace scoop
