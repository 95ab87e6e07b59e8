// The save file as a hostile player leaves it, through the whole load: every field at and past
// its boundaries, sizes from nothing to 10 MB, things at the path that are not files, read errors
// that pass and that last, a damaged file that cannot be moved. Each case states its exact
// outcome: the stored record played, odd values read as the game can use them (one log line),
// the file kept aside whole with its reason and a fresh record saved, or the file left alone and
// this run's saves held. (Damaged streams, member names and types and trailing data are the
// table of DamagedSaves.cpp, through the same load in SaveSystemTest.cpp.)

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Paths.h"
#include "state/DamagedSaves.h"
#include "state/GameData.h"
#include "state/RecordLimits.h"
#include "state/SaveCodec.h"
#include "state/SaveFaults.h"
#include "state/SaveSystem.h"
#include "state/SaveTestSupport.h"

namespace scoop {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

enum class Outcome {
    Played,     // the stored record, as it is
    Read,       // the record with odd values made usable (`expected`), said in one line
    KeptAside,  // moved to data.qnd.damaged-1 (whole, when it was a file); a fresh record saved
    Held,       // left as it is; a fresh record played, nothing written in this run
};

struct Case {
    std::string name;
    // Puts something at the save path (a folder of its own for each case).
    std::function<void(const fs::path& save)> place;
    Outcome outcome;
    std::string said;                  // in the one log line (empty: no line)
    std::optional<GameData> expected;  // Played, Read: the record played
    std::string faults;                // SCOOP_SAVE_FAULTS for the load
};

void PutRecord(const fs::path& save, const GameData& d) {
    WriteBytes(save, SaveCodec::Encode(d));
}

// The distinct record with one field changed, written as the game would write it.
Case Field(const std::string& name, std::function<void(GameData&)> change, Outcome outcome,
           std::string said) {
    GameData d = testing::DistinctRecord();
    change(d);
    Case c{name, [d](const fs::path& save) { PutRecord(save, d); }, outcome, std::move(said), std::nullopt,
           {}};
    if (outcome == Outcome::Played) c.expected = d;
    return c;
}

struct IntField {
    const char* name;
    int32_t GameData::*member;
    int32_t lo, hi;
};

std::vector<Case> FieldBoundaries() {
    const IntField fields[] = {
        {"money", &GameData::money, INT32_MIN, INT32_MAX},
        {"level", &GameData::level, 0, INT32_MAX},
        {"localLevel", &GameData::localLevel, 0, INT32_MAX},
        {"speedLevel1", &GameData::speedLevel1, 0, RecordLimits::MaxSpeedLevel},
        {"capacityLevel1", &GameData::capacityLevel1, 0, RecordLimits::MaxCapacityLevel},
        {"incomeLevel1", &GameData::incomeLevel1, 0, RecordLimits::MaxIncomeLevel},
        {"speedLevel2", &GameData::speedLevel2, 0, RecordLimits::MaxSpeedLevel},
        {"capacityLevel2", &GameData::capacityLevel2, 0, RecordLimits::MaxCapacityLevel},
        {"incomeLevel2", &GameData::incomeLevel2, 0, RecordLimits::MaxIncomeLevel},
        {"maxReachedLvl", &GameData::maxReachedLvl, 0, RecordLimits::MaxReachedLevel},
        {"startPrice", &GameData::startPrice, GameData::ClawPrice, GameData::ClawPrice},
    };
    std::vector<Case> cases;
    for (const IntField& f : fields) {
        const std::string n = f.name;
        const auto member = f.member;
        for (int32_t v : {f.lo, f.hi}) {
            // Negative money is played as stored, and said.
            const std::string said = n == "money" && v < 0 ? "negative money" : "";
            cases.push_back(Field(
                n + " " + std::to_string(v), [member, v](GameData& d) { d.*member = v; }, Outcome::Played,
                said));
        }
        auto past = [&](int64_t v) {
            const int32_t w = static_cast<int32_t>(v);
            cases.push_back(Field(
                n + " " + std::to_string(w), [member, w](GameData& d) { d.*member = w; }, Outcome::KeptAside,
                n + " " + std::to_string(w) + " is outside"));
        };
        if (f.lo > INT32_MIN) past(int64_t{f.lo} - 1), past(INT32_MIN);
        if (f.hi < INT32_MAX) past(int64_t{f.hi} + 1), past(INT32_MAX);
    }
    // The claw's rest goes with whether it is bought.
    for (int32_t rest : {0, 1, GameData::ClawPrice}) {
        cases.push_back(Field(
            "remainingMoney " + std::to_string(rest),
            [rest](GameData& d) {
                d.remainingMoney = rest;
                d.isClawBuyed = rest == 0;
            },
            Outcome::Played, ""));
    }
    for (int32_t rest : {-1, GameData::ClawPrice + 1, INT32_MIN, INT32_MAX}) {
        cases.push_back(Field(
            "remainingMoney " + std::to_string(rest),
            [rest](GameData& d) {
                d.remainingMoney = rest;
                d.isClawBuyed = false;
            },
            Outcome::KeptAside, "remainingMoney " + std::to_string(rest) + " is outside"));
    }
    cases.push_back(Field(
        "claw bought with 1 to pay",
        [](GameData& d) {
            d.remainingMoney = 1;
            d.isClawBuyed = true;
        },
        Outcome::KeptAside, "isClawBuyed true with remainingMoney 1"));
    cases.push_back(Field(
        "claw paid off but not bought", [](GameData& d) { d.isClawBuyed = false; }, Outcome::KeptAside,
        "isClawBuyed false with remainingMoney 0"));
    for (int32_t stars : {0, RecordLimits::MaxStars}) {
        cases.push_back(Field(
            "a level's stars " + std::to_string(stars), [stars](GameData& d) { d.levelsStars[23] = stars; },
            Outcome::Played, ""));
    }
    for (int32_t stars : {-1, RecordLimits::MaxStars + 1, INT32_MAX}) {
        cases.push_back(Field(
            "a level's stars " + std::to_string(stars), [stars](GameData& d) { d.levelsStars[23] = stars; },
            Outcome::KeptAside, "levelsStars[23] " + std::to_string(stars) + " is outside"));
    }
    // Values scenes may have put there are read as the game can use them.
    for (int32_t truck : {0, 1}) {
        cases.push_back(Field(
            "truck " + std::to_string(truck), [truck](GameData& d) { d.CurrentTruckID = truck; },
            Outcome::Played, ""));
    }
    for (int32_t truck : {-1, 2, INT32_MAX}) {
        Case c = Field(
            "truck " + std::to_string(truck), [truck](GameData& d) { d.CurrentTruckID = truck; },
            Outcome::Read, "truck id " + std::to_string(truck));
        c.expected = testing::DistinctRecord();
        c.expected->CurrentTruckID = 0;
        cases.push_back(c);
    }
    for (size_t length : {size_t{0}, size_t{1}, size_t{23}, size_t{25}, size_t{1000}}) {
        Case c = Field(
            "a stars array of " + std::to_string(length),
            [length](GameData& d) { d.levelsStars.resize(length, 2); }, Outcome::Read,
            "a stars array of " + std::to_string(length) + " entries");
        c.expected = testing::DistinctRecord();
        c.expected->levelsStars.resize(length, 2);
        c.expected->levelsStars.resize(GameData::LevelCount, 0);
        cases.push_back(c);
    }
    // A bool is one byte, 0 or 1: every other value of each of the four is damage.
    for (bool GameData::*flag :
         {&GameData::isTutorialPasses, &GameData::isClawBuyed, &GameData::Sound, &GameData::Habtic}) {
        GameData a = testing::DistinctRecord();
        GameData b = a;
        b.*flag = !(b.*flag);
        std::vector<uint8_t> bytes = SaveCodec::Encode(a);
        const std::vector<uint8_t> other = SaveCodec::Encode(b);
        size_t at = 0;
        while (at < bytes.size() && bytes[at] == other[at]) ++at;
        for (uint8_t v : {uint8_t{2}, uint8_t{255}}) {
            std::vector<uint8_t> spoilt = bytes;
            spoilt[at] = v;
            cases.push_back({"a bool byte " + std::to_string(v) + " at " + std::to_string(at),
                             [spoilt](const fs::path& save) { WriteBytes(save, spoilt); },
                             Outcome::KeptAside,
                             "bool value at byte " + std::to_string(at),
                             std::nullopt,
                             {}});
        }
    }
    return cases;
}

std::vector<Case> Sizes() {
    std::vector<Case> cases;
    const std::vector<uint8_t> good = SaveCodec::Encode(testing::DistinctRecord());
    for (size_t size : {size_t{0}, size_t{1}, good.size() - 1, good.size() + 1, size_t{64 * 1024},
                        size_t{64 * 1024 + 1}, size_t{1 << 20}, size_t{10 << 20}}) {
        std::vector<uint8_t> bytes = good;
        bytes.resize(size, 0);
        const std::string said = size > 64 * 1024 ? "larger than any save"
                                 : size > good.size()
                                     ? "data after message end at byte " + std::to_string(good.size())
                                     : " at byte ";  // cut short: wherever the reader ran out
        cases.push_back({std::to_string(size) + " bytes",
                         [bytes](const fs::path& save) { WriteBytes(save, bytes); },
                         Outcome::KeptAside,
                         said,
                         std::nullopt,
                         {}});
    }
    Case whole{std::to_string(good.size()) + " bytes, as written",
               [good](const fs::path& save) { WriteBytes(save, good); },
               Outcome::Played,
               "",
               testing::DistinctRecord(),
               {}};
    cases.push_back(whole);
    return cases;
}

std::vector<Case> NotFiles() {
    auto kept = [](std::string name, std::function<void(const fs::path&)> place) {
        return Case{std::move(name),      std::move(place), Outcome::KeptAside,
                    "not a regular file", std::nullopt,     {}};
    };
    return {
        kept("an empty folder", [](const fs::path& s) { fs::create_directory(s); }),
        kept("a folder with files in it", [](const fs::path& s) { fs::create_directories(s / "inside"); }),
        kept("a pipe", [](const fs::path& s) { ASSERT_EQ(mkfifo(s.c_str(), 0644), 0); }),
        kept("a link to a device", [](const fs::path& s) { fs::create_symlink("/dev/zero", s); }),
        kept("a link to nowhere", [](const fs::path& s) { fs::create_symlink(s.parent_path() / "gone", s); }),
        kept("a socket",
             [](const fs::path& s) {
                 const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                 sockaddr_un addr{};
                 addr.sun_family = AF_UNIX;
                 ASSERT_LT(s.string().size(), sizeof addr.sun_path);
                 std::strcpy(addr.sun_path, s.c_str());
                 ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
                 ::close(fd);
             }),
        {"a loop of links",
         [](const fs::path& s) {
             fs::create_symlink(s.parent_path() / "loop", s);
             fs::create_symlink(s, s.parent_path() / "loop");
         },
         Outcome::KeptAside,
         "cannot be read: Too many levels of symbolic links",
         std::nullopt,
         {}},
    };
}

std::vector<Case> ReadErrors() {
    const auto good = [](const fs::path& s) { PutRecord(s, testing::DistinctRecord()); };
    return {
        {"no handles left", good, Outcome::Held, "cannot be read now (Too many open files)", std::nullopt,
         "read-error=EMFILE"},
        {"an I/O error", good, Outcome::Held, "cannot be read now (Input/output error)", std::nullopt,
         "read-error=EIO"},
        {"no permission", good, Outcome::KeptAside, "cannot be read: Permission denied", std::nullopt,
         "read-error=EACCES"},
        {"damaged and cannot be moved", [](const fs::path& s) { WriteBytes(s, testing::Truncated(100)); },
         Outcome::Held, "could not be kept aside", std::nullopt, "keep-aside-error=EACCES"},
        {"unreadable and cannot be moved", good, Outcome::Held, "could not be kept aside", std::nullopt,
         "read-error=EPERM,keep-aside-error=EPERM"},
    };
}

class SaveFileCases : public testing::TempDataDirTest {
protected:
    void TearDown() override {
        SaveFaults::Inject({});
        testing::TempDataDirTest::TearDown();
    }

    // Loads, then plays on one save; checks what happened against the case. Returns the outcome
    // seen, for the tally.
    void Check(const Case& c, int index) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir / std::to_string(index);
        fs::create_directories(folder);
        Paths::SetPersistentDataPath(folder);
        const fs::path save = folder / "data.qnd";
        c.place(save);
        const bool wasFile = fs::is_regular_file(fs::symlink_status(save));
        const std::vector<uint8_t> before = wasFile ? ReadBytes(save) : std::vector<uint8_t>{};
        SaveFaults faults;
        std::string error;
        ASSERT_TRUE(SaveFaults::Parse(c.faults, faults, error)) << error;
        SaveFaults::Inject(faults);

        LogCapture log;
        alarm(20);  // a blocking open would otherwise hang the run
        const GameData played = SaveSystem::Load();
        alarm(0);
        GameData next = played;
        next.money = 4242;
        const bool saved = SaveSystem::Save(next);
        SaveFaults::Inject({});

        switch (c.outcome) {
            case Outcome::Played:
            case Outcome::Read:
                EXPECT_EQ(played, *c.expected);
                EXPECT_TRUE(saved);
                EXPECT_EQ(SaveSystem::TryLoad().data, next);
                EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "data.qnd.damaged-1")));
                break;
            case Outcome::KeptAside:
                EXPECT_EQ(played, GameData()) << "a fresh record";
                EXPECT_TRUE(saved);
                EXPECT_EQ(SaveSystem::TryLoad().data, next) << "saving goes on";
                EXPECT_TRUE(fs::exists(fs::symlink_status(folder / "data.qnd.damaged-1")));
                if (wasFile) {
                    EXPECT_EQ(ReadBytes(folder / "data.qnd.damaged-1"), before) << "kept whole";
                }
                break;
            case Outcome::Held:
                EXPECT_EQ(played, GameData()) << "a fresh record";
                EXPECT_FALSE(saved) << "nothing written over it";
                EXPECT_EQ(ReadBytes(save), before);
                EXPECT_FALSE(SaveSystem::ProgressNotKept().empty());
                break;
        }
        const size_t lines = c.outcome == Outcome::Held ? 2u : c.said.empty() ? 0u : 1u;
        // A held save says why at the load, and once at the first save it holds; a damaged file
        // that cannot be moved says both at once.
        const bool unmovable = c.said == "could not be kept aside";
        EXPECT_EQ(log.Lines().size(), unmovable ? 1u : lines);
        if (!c.said.empty() && !log.Lines().empty()) {
            EXPECT_TRUE(log.Contains(c.said)) << log.Lines()[0];
        }
        ++tally[c.outcome];
    }

    std::map<Outcome, int> tally;
};

TEST_F(SaveFileCases, EveryCaseHasItsExactOutcomeAndNoProgressIsLost) {
    std::vector<Case> cases = FieldBoundaries();
    for (auto* more : {&Sizes, &NotFiles, &ReadErrors}) {
        for (Case& c : more()) cases.push_back(std::move(c));
    }
    for (size_t i = 0; i < cases.size(); ++i) Check(cases[i], static_cast<int>(i));
    RecordProperty("cases", static_cast<int>(cases.size()));
    RecordProperty("played", tally[Outcome::Played]);
    RecordProperty("readAsUsable", tally[Outcome::Read]);
    RecordProperty("keptAside", tally[Outcome::KeptAside]);
    RecordProperty("held", tally[Outcome::Held]);
    EXPECT_GT(cases.size(), 100u);
}

}  // namespace
}  // namespace scoop
