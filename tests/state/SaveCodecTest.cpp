/*
 * Pins the save format down to single bytes and checks how the reader judges what it finds. Encode
 * turns a GameData into bytes, and Decode gives back either a record or an error with the offset
 * where reading failed. A decoded record can carry two further verdicts: corrected, for values the
 * reader replaced, and unreachable, for values it kept but names as impossible in play. The layout
 * tests come first because the later ones patch and cut encoded files at the offsets established
 * there.
 */
#include "state/SaveCodec.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "state/DamagedSaves.h"
#include "state/GameData.h"
#include "state/RecordLimits.h"
#include "state/SaveTestSupport.h"

namespace scoop {
namespace {

using testing::Damage;
using testing::DamagedFiles;
using testing::Patched;
using testing::PatchedInt32;
using testing::Truncated;

// Builds an expected file piece by piece; At() states the offset the next piece starts at,
// counted by hand from the record layout, so a miscount in either the writer or here shows.
class Expected {
public:
    Expected& At(std::size_t offset) {
        // A mismatch is reported without stopping, so the chain goes on. The first failing offset
        // marks the piece that was miscounted, and later failures may just follow from it.
        EXPECT_EQ(bytes.size(), offset) << "hand-counted offset";
        return *this;
    }
    Expected& Byte(uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    Expected& Int32(int32_t v) {
        // The lowest byte goes first, so 1 becomes 01 00 00 00. Going through unsigned keeps the
        // shifts well defined for negative values: -1 becomes four FF bytes.
        const auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
        return *this;
    }
    // Short strings only: one length byte.
    Expected& Name(const std::string& s) {
        // One length byte holds up to 127, as the length is stored in groups of 7 bits. "GameData"
        // takes 1 + 8 = 9 bytes, which is why the piece after offset 88 starts at 97.
        bytes.push_back(static_cast<uint8_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    std::vector<uint8_t> bytes;
};

// The sizes are compared first so that the loop cannot read past the shorter vector. It stops at
// the first difference, since one shifted byte would otherwise report nearly all that follow.
void ExpectSameBytes(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        ASSERT_EQ(static_cast<int>(actual[i]), static_cast<int>(expected[i]))
            << "first difference at byte " << i;
    }
}

TEST(SaveCodecLayout, DefaultRecordMatchesTheOffsetTable) {
    Expected e;
    // Stream header, 17 bytes.
    e.At(0).Byte(0).Int32(1).Int32(-1).Int32(1).Int32(0);
    // Library record: the name is 60 bytes, so one length byte.
    e.At(17).Byte(12).Int32(2);
    e.At(22).Name("Scoop, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    // Class record, 270 bytes.
    e.At(83).Byte(5).Int32(1);
    e.At(88).Name("GameData");
    // The number of members. The names, the member types, the element types and the values below
    // all follow this same order, so a new field has to be added in each of them.
    e.At(97).Int32(18);
    e.At(101).Name("money");
    e.At(107).Name("level");
    e.At(113).Name("localLevel");
    e.At(124).Name("speedLevel1");
    e.At(136).Name("capacityLevel1");
    e.At(151).Name("incomeLevel1");
    e.At(164).Name("speedLevel2");
    e.At(176).Name("capacityLevel2");
    e.At(191).Name("incomeLevel2");
    e.At(204).Name("maxReachedLvl");
    e.At(218).Name("CurrentTruckID");
    e.At(233).Name("levelsStars");
    e.At(245).Name("isTutorialPasses");
    e.At(262).Name("startPrice");
    e.At(273).Name("remainingMoney");
    e.At(288).Name("isClawBuyed");
    e.At(300).Name("Sound");
    e.At(306).Name("Habtic");
    // Member types: all primitive but levelsStars (12th), a primitive array.
    e.At(313);
    // The index counts from 0, so the 12th member is i == 11.
    for (int i = 0; i < 18; ++i) e.Byte(i == 11 ? 7 : 0);
    // Element types: Boolean for the four bools (13th, 16th, 17th, 18th), Int32 otherwise.
    e.At(331);
    // The stars array has an entry here too: its 8 gives the type of its elements.
    for (int i = 0; i < 18; ++i) e.Byte(i == 12 || i >= 15 ? 1 : 8);
    // The same 2 as in the library record at 17, tying the class to that library.
    e.At(349).Int32(2);
    // Member values, 61 bytes.
    e.At(353).Int32(50);
    // The ten fields from level to CurrentTruckID, 40 bytes that lead from 357 to 397.
    for (int i = 0; i < 10; ++i) e.Int32(0);
    // The stars are not stored in place: this spot holds a reference with id 3, and the array
    // record at 414 carries the same id.
    e.At(397).Byte(9).Int32(3);
    e.At(402).Byte(0);
    e.At(403).Int32(500).Int32(500);
    e.At(411).Byte(0).Byte(1).Byte(1);
    // Stars array: 24 zeros.
    e.At(414).Byte(15).Int32(3).Int32(24).Byte(8);
    e.At(424);
    for (int i = 0; i < 24; ++i) e.Int32(0);
    e.At(520).Byte(11);
    // Checks the total length: 424 + 24 * 4 = 520, plus the closing byte.
    e.At(521);

    ExpectSameBytes(SaveCodec::Encode(GameData()), e.bytes);
}

TEST(SaveCodecLayout, EachValueLandsAtItsOffset) {
    // The default record is mostly zeros, so two swapped fields could go unnoticed there. This
    // record has differing values, and its four bools are each the opposite of the default.
    const GameData d = testing::DistinctRecord();
    const std::vector<uint8_t> bytes = SaveCodec::Encode(d);
    ASSERT_EQ(bytes.size(), 521u);

    auto int32At = [&](std::size_t at) {
        // The top byte is made unsigned before the shift, because a byte of 0x80 or more would
        // otherwise be shifted into the sign bit of an int.
        return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                    static_cast<uint32_t>(bytes[at + 3]) << 24);
    };
    const struct {
        std::size_t offset;
        int32_t expected;
        const char* field;
    } ints[] = {
        {353, d.money, "money"},
        {357, d.level, "level"},
        {361, d.localLevel, "localLevel"},
        {365, d.speedLevel1, "speedLevel1"},
        {369, d.capacityLevel1, "capacityLevel1"},
        {373, d.incomeLevel1, "incomeLevel1"},
        {377, d.speedLevel2, "speedLevel2"},
        {381, d.capacityLevel2, "capacityLevel2"},
        {385, d.incomeLevel2, "incomeLevel2"},
        {389, d.maxReachedLvl, "maxReachedLvl"},
        {393, d.CurrentTruckID, "CurrentTruckID"},
        {403, d.startPrice, "startPrice"},
        {407, d.remainingMoney, "remainingMoney"},
    };
    for (const auto& c : ints) EXPECT_EQ(int32At(c.offset), c.expected) << c.field;
    EXPECT_EQ(bytes[402], 1) << "isTutorialPasses";
    EXPECT_EQ(bytes[411], 1) << "isClawBuyed";
    EXPECT_EQ(bytes[412], 0) << "Sound";
    EXPECT_EQ(bytes[413], 0) << "Habtic";
    for (int i = 0; i < 24; ++i) EXPECT_EQ(int32At(424 + 4 * i), d.levelsStars[i]) << "star " << i;
}

TEST(SaveCodecLayout, StarsArrayLengthFollowsTheRecord) {
    GameData d;
    d.levelsStars.assign(30, 2);
    const std::vector<uint8_t> bytes = SaveCodec::Encode(d);
    // The writer stores all 30 stars and does not cut to 24; that is left to Decode. Six more
    // stars of 4 bytes give 545 bytes.
    EXPECT_EQ(bytes.size(), 521u + 6 * 4);
    // The low byte of the length is enough to look at, as 30 fits in it.
    EXPECT_EQ(bytes[419], 30);
}

TEST(SaveCodecRoundTrip, DecodeGivesBackWhatWasEncoded) {
    for (const GameData& d : {GameData(), testing::DistinctRecord()}) {
        const SaveCodec::DecodeResult r = SaveCodec::Decode(SaveCodec::Encode(d));
        ASSERT_TRUE(r.record) << r.error << " at " << r.errorOffset;
        EXPECT_EQ(*r.record, d);
        EXPECT_FALSE(r.corrected);
    }
}

// A longer length prefix for the same name is still a valid 7-bit integer.
TEST(SaveCodecRoundTrip, AcceptsAnyValidEncodingOfAStringLength) {
    std::vector<uint8_t> bytes = SaveCodec::Encode(GameData());
    // "GameData": 8 as two groups, 0x88 0x00.
    bytes[88] = 0x88;
    // The extra byte moves everything behind it by one, so this also shows that Decode walks
    // through the stream instead of relying on fixed offsets.
    bytes.insert(bytes.begin() + 89, 0x00);
    const SaveCodec::DecodeResult r = SaveCodec::Decode(bytes);
    ASSERT_TRUE(r.record) << r.error;
    EXPECT_EQ(*r.record, GameData());
}

TEST(SaveCodecDamaged, EveryDamagedStreamIsRefusedWithAReason) {
    for (const Damage& c : DamagedFiles()) {
        SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(c.bytes.size()) + " bytes");
        const SaveCodec::DecodeResult r = SaveCodec::Decode(c.bytes);
        EXPECT_FALSE(r.record);
        EXPECT_FALSE(r.error.empty());
        // The offset may equal the size, which is where a stream that ends too early runs out.
        EXPECT_LE(r.errorOffset, c.bytes.size());
    }
}

TEST(SaveCodecDamaged, ReasonNamesTheFaultAndWhereItIs) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::string error;
        std::size_t offset;
    };
    // The offset is that of the start of the refused item, not of the byte that differs. Changing
    // the first letter at 102 reports 101, where the length byte of the name lies, and a cut at
    // 400 reports 398, where the id begins.
    const Case cases[] = {
        {Patched(102, {'n'}), "member name", 101},
        {PatchedInt32(419, INT32_MAX), "stars array length", 419},
        // The member reference id at 398 is cut after two bytes.
        {Truncated(400), "unexpected end of data", 398},
        {Patched(23, {'T'}), "library name", 22},
    };
    for (const Case& c : cases) {
        const SaveCodec::DecodeResult r = SaveCodec::Decode(c.bytes);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.errorOffset, c.offset) << c.error;
    }
}

TEST(SaveCodecValidation, StarsArrayIsPaddedOrCutTo24) {
    for (int length : {0, 1, 10, 23, 25, 100}) {
        SCOPED_TRACE(length);
        GameData stored;
        stored.levelsStars.assign(static_cast<std::size_t>(length), 0);
        // The stars run 1, 2, 3, 1 and so on, never 0, so a padded entry cannot be mistaken for a
        // stored one.
        for (int i = 0; i < length; ++i) stored.levelsStars[i] = 1 + i % 3;
        const SaveCodec::DecodeResult r = SaveCodec::Decode(SaveCodec::Encode(stored));
        ASSERT_TRUE(r.record) << r.error;
        EXPECT_TRUE(r.corrected);
        ASSERT_EQ(r.record->levelsStars.size(), 24u);
        for (int i = 0; i < 24; ++i)
            EXPECT_EQ(r.record->levelsStars[i], i < length ? 1 + i % 3 : 0) << "star " << i;
    }
}

// A wrong truck id is repaired, not refused: the correction text names the old id, unreachable
// stays empty, and the other fields come through unchanged.
TEST(SaveCodecValidation, ATruckIdOtherThanTheTwoTrucksIsReadAsTruck0) {
    for (int32_t id : {2, -1, INT32_MIN}) {
        SCOPED_TRACE(id);
        GameData stored = testing::DistinctRecord();
        stored.CurrentTruckID = id;
        GameData expected = testing::DistinctRecord();
        expected.CurrentTruckID = 0;
        const SaveCodec::DecodeResult r = SaveCodec::Decode(SaveCodec::Encode(stored));
        ASSERT_TRUE(r.record) << r.error;
        EXPECT_TRUE(r.corrected);
        EXPECT_NE(r.correction.find("truck id " + std::to_string(id)), std::string::npos) << r.correction;
        EXPECT_TRUE(r.unreachable.empty()) << r.unreachable;
        EXPECT_EQ(*r.record, expected);
    }
}

// Mended: a record that decoded was taken whatever it held; a capacity level of 2^24 then built
// 2^25 slots at start. What play cannot produce is now named, and the reader's caller treats it
// as damage.
TEST(SaveCodecValidation, ValuesPlayCannotReachAreNamed) {
    // The text is what r.unreachable must begin with, and spoil makes one change to a record that
    // is otherwise valid.
    struct Case {
        const char* field;
        void (*spoil)(GameData&);
    };
    // The limits are written out as numbers in the texts, so a changed limit fails here: 11970
    // means that speed level 11969 is still accepted. The last two rows concern a pair of fields,
    // since the claw counts as bought exactly when nothing remains to be paid.
    const Case cases[] = {
        {"capacityLevel1 16777216", [](GameData& d) { d.capacityLevel1 = 1 << 24; }},
        {"capacityLevel2 2147483647", [](GameData& d) { d.capacityLevel2 = INT32_MAX; }},
        {"speedLevel1 11970", [](GameData& d) { d.speedLevel1 = RecordLimits::MaxSpeedLevel + 1; }},
        {"incomeLevel2 9273", [](GameData& d) { d.incomeLevel2 = RecordLimits::MaxIncomeLevel + 1; }},
        {"speedLevel2 -3", [](GameData& d) { d.speedLevel2 = -3; }},
        {"incomeLevel1 -2147483648", [](GameData& d) { d.incomeLevel1 = INT32_MIN; }},
        {"maxReachedLvl 25", [](GameData& d) { d.maxReachedLvl = 25; }},
        {"maxReachedLvl -9", [](GameData& d) { d.maxReachedLvl = -9; }},
        {"levelsStars[5] 4", [](GameData& d) { d.levelsStars[5] = 4; }},
        {"levelsStars[0] -1", [](GameData& d) { d.levelsStars[0] = -1; }},
        {"level -1", [](GameData& d) { d.level = -1; }},
        {"localLevel -2", [](GameData& d) { d.localLevel = -2; }},
        {"startPrice 501", [](GameData& d) { d.startPrice = GameData::ClawPrice + 1; }},
        {"startPrice 0", [](GameData& d) { d.startPrice = 0; }},
        {"remainingMoney -5", [](GameData& d) { d.remainingMoney = -5; }},
        {"remainingMoney 2147483647", [](GameData& d) { d.remainingMoney = INT32_MAX; }},
        {"isClawBuyed true with remainingMoney 500",
         [](GameData& d) { d.remainingMoney = GameData::ClawPrice; }},
        {"isClawBuyed false with remainingMoney 0", [](GameData& d) { d.isClawBuyed = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        GameData stored = testing::DistinctRecord();
        c.spoil(stored);
        const SaveCodec::DecodeResult r = SaveCodec::Decode(SaveCodec::Encode(stored));
        // Decode still hands over the record when a value is unreachable, so a caller that checks
        // just for a record would miss this verdict.
        ASSERT_TRUE(r.record) << r.error;
        // Searching backwards from position 0 can match at the very start alone, so this is a
        // prefix test. One change can break two rules, as a remainingMoney of -5 with the claw
        // bought may, and the text may go on after the expected part.
        EXPECT_EQ(r.unreachable.rfind(c.field, 0), 0u) << r.unreachable;
    }
}

TEST(SaveCodecValidation, TheHighestReachableValuesAreAccepted) {
    GameData stored = testing::DistinctRecord();
    stored.speedLevel1 = RecordLimits::MaxSpeedLevel;
    stored.capacityLevel1 = RecordLimits::MaxCapacityLevel;
    stored.incomeLevel2 = RecordLimits::MaxIncomeLevel;
    // The level count itself is allowed here, one more than the last index of the stars array; 25
    // is the first value refused.
    stored.maxReachedLvl = GameData::LevelCount;
    stored.levelsStars.assign(GameData::LevelCount, 3);
    // The claw at both ends: bought with nothing left (the distinct record), and the whole price
    // still to pay.
    for (int32_t remaining : {0, GameData::ClawPrice}) {
        stored.remainingMoney = remaining;
        // The flag must follow the remaining sum, or the record would contradict itself and be
        // named as unreachable.
        stored.isClawBuyed = remaining == 0;
        const SaveCodec::DecodeResult r = SaveCodec::Decode(SaveCodec::Encode(stored));
        ASSERT_TRUE(r.record) << r.error;
        EXPECT_TRUE(r.unreachable.empty()) << r.unreachable;
        EXPECT_FALSE(r.corrected);
        EXPECT_EQ(*r.record, stored);
    }
}

TEST(SaveCodecValidation, ValuesThatIndexNothingAreKept) {
    GameData stored = testing::DistinctRecord();
    // Extremes with no upper limit or, for money, no lower one either. A negative level or
    // localLevel is still named as unreachable, but large values of both pass and come back
    // unchanged.
    stored.money = INT32_MIN;
    stored.localLevel = 1000;
    stored.level = INT32_MAX;
    const SaveCodec::DecodeResult r = SaveCodec::Decode(SaveCodec::Encode(stored));
    ASSERT_TRUE(r.record) << r.error;
    EXPECT_FALSE(r.corrected);
    EXPECT_TRUE(r.unreachable.empty()) << r.unreachable;
    EXPECT_EQ(*r.record, stored);
}

}  // namespace
}  // namespace scoop
