/*
 * Runs saves and loads against real files in the test's data directory, then compares the record
 * handed back, the bytes left on disk and the number of log lines. TryLoad reports a status and
 * moves a damaged file aside without writing a new one; Load goes further and leaves a fresh
 * default record at the path. Tests therefore call TryLoad where the state of the disk matters and
 * Load where the game's view does. The fixture for failed saves begins with one good save, so that
 * whatever goes wrong afterwards can be checked against those bytes. A LogCapture is created just
 * before the calls whose lines are counted.
 */
#include "state/SaveSystem.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "state/DamagedSaves.h"
#include "state/GameData.h"
#include "state/SaveCodec.h"
#include "state/SaveTestSupport.h"

namespace scoop {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

class SaveSystemTest : public testing::TempDataDirTest {
protected:
    // Sorted because directory_iterator gives entries in no set order. Folders are listed too, but
    // not their contents, so a leftover temporary or kept-aside file makes a comparison fail.
    std::vector<std::string> FilesInDir() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(SaveSystemTest, PathIsTheDataDirectoryAndFileName) {
    EXPECT_EQ(SaveSystem::GetPath(), dir.string() + "/data.qnd");
}

TEST_F(SaveSystemTest, FirstStartCreatesTheDefaultFile) {
    LogCapture log;
    // Has to come before Load, which creates the file; afterwards the Missing status could no
    // longer be seen.
    const SaveSystem::LoadResult missing = SaveSystem::TryLoad();
    EXPECT_EQ(missing.status, SaveSystem::LoadResult::Status::Missing);
    EXPECT_FALSE(missing.data);
    EXPECT_FALSE(fs::exists(SavePath())) << "TryLoad creates nothing";

    const GameData d = SaveSystem::Load();
    EXPECT_EQ(d.money, 50);
    EXPECT_EQ(d.startPrice, 500);
    EXPECT_EQ(d.remainingMoney, 500);
    EXPECT_TRUE(d.Sound);
    EXPECT_TRUE(d.Habtic);
    EXPECT_FALSE(d.isTutorialPasses);
    EXPECT_FALSE(d.isClawBuyed);
    EXPECT_EQ(d.levelsStars, std::vector<int32_t>(24, 0));
    EXPECT_EQ(d, GameData());
    EXPECT_EQ(ReadBytes(SavePath()), SaveCodec::Encode(GameData()));
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"data.qnd"});
    // The capture covers both loads, so neither a missing file nor the creation of the default one
    // may log anything.
    EXPECT_TRUE(log.Lines().empty());
}

// The fields are compared one by one so that a failure names the field that was lost or swapped.
// The whole-record comparison at the end also covers the path through Load.
TEST_F(SaveSystemTest, SaveThenLoadGivesEveryFieldBack) {
    const GameData saved = testing::DistinctRecord();
    ASSERT_TRUE(SaveSystem::Save(saved));
    const SaveSystem::LoadResult r = SaveSystem::TryLoad();
    // An ASSERT, since the next line dereferences the optional, which is empty for a missing or
    // damaged file.
    ASSERT_EQ(r.status, SaveSystem::LoadResult::Status::Ok);
    const GameData& d = *r.data;
    EXPECT_EQ(d.money, saved.money);
    EXPECT_EQ(d.level, saved.level);
    EXPECT_EQ(d.localLevel, saved.localLevel);
    EXPECT_EQ(d.speedLevel1, saved.speedLevel1);
    EXPECT_EQ(d.capacityLevel1, saved.capacityLevel1);
    EXPECT_EQ(d.incomeLevel1, saved.incomeLevel1);
    EXPECT_EQ(d.speedLevel2, saved.speedLevel2);
    EXPECT_EQ(d.capacityLevel2, saved.capacityLevel2);
    EXPECT_EQ(d.incomeLevel2, saved.incomeLevel2);
    EXPECT_EQ(d.maxReachedLvl, saved.maxReachedLvl);
    EXPECT_EQ(d.CurrentTruckID, saved.CurrentTruckID);
    EXPECT_EQ(d.levelsStars, saved.levelsStars);
    EXPECT_EQ(d.isTutorialPasses, saved.isTutorialPasses);
    EXPECT_EQ(d.startPrice, saved.startPrice);
    EXPECT_EQ(d.remainingMoney, saved.remainingMoney);
    EXPECT_EQ(d.isClawBuyed, saved.isClawBuyed);
    EXPECT_EQ(d.Sound, saved.Sound);
    EXPECT_EQ(d.Habtic, saved.Habtic);
    EXPECT_EQ(SaveSystem::Load(), saved);
}

// 500 star entries of four bytes take 2000 bytes by themselves, while the default record with its
// 24 entries encodes to 521 in all. If the shorter save left the old tail in place, the next load
// would take the file for damaged.
TEST_F(SaveSystemTest, SavingOverALongerFileLeavesNoTrailingBytes) {
    GameData longer = testing::DistinctRecord();
    longer.levelsStars.assign(500, 1);
    ASSERT_TRUE(SaveSystem::Save(longer));
    ASSERT_GT(fs::file_size(SavePath()), 2000u);

    ASSERT_TRUE(SaveSystem::Save(GameData()));
    EXPECT_EQ(fs::file_size(SavePath()), 521u);
    EXPECT_EQ(ReadBytes(SavePath()), SaveCodec::Encode(GameData()));
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"data.qnd"}) << "no temporary file left";
}

// Changes a plain field, an existing element and the array's length in one copy. None of them may
// show in the other copy or in a later load, as they would if the records shared an array.
TEST_F(SaveSystemTest, TwoLoadsAreIndependent) {
    ASSERT_TRUE(SaveSystem::Save(testing::DistinctRecord()));
    GameData a = SaveSystem::Load();
    const GameData b = SaveSystem::Load();
    a.money = 1;
    a.levelsStars[3] = 0;
    a.levelsStars.push_back(9);
    EXPECT_EQ(b, testing::DistinctRecord());
    EXPECT_EQ(SaveSystem::Load(), testing::DistinctRecord());
}

TEST_F(SaveSystemTest, OddValuesFromScenesAreReadAsTheGameCanUseThemWithOneLogLine) {
    GameData stored = testing::DistinctRecord();
    // Two odd values at once: 10 stars instead of 24, and a truck id other than 0 or 1. The load
    // pads the array to 24 and turns the truck into 0, and both remarks must share a single line.
    stored.levelsStars.resize(10);
    stored.CurrentTruckID = 7;
    ASSERT_TRUE(SaveSystem::Save(stored));

    LogCapture log;
    const SaveSystem::LoadResult r = SaveSystem::TryLoad();
    ASSERT_EQ(r.status, SaveSystem::LoadResult::Status::Ok);
    EXPECT_EQ(r.data->levelsStars.size(), 24u);
    EXPECT_EQ(r.data->CurrentTruckID, 0);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("a stars array of 10 entries")) << log.Lines()[0];
    EXPECT_TRUE(log.Contains("truck id 7")) << log.Lines()[0];
}

// Mended: a record that decoded was played whatever it held (a capacity level of 2^24 hung the
// start building slots); now it is kept aside like a damaged file.
TEST_F(SaveSystemTest, ARecordPlayCannotProduceIsKeptAside) {
    GameData stored = testing::DistinctRecord();
    // 1 << 24 is 16777216, far above the highest allowed level of 10366. The record still decodes,
    // so it is the range check and not the decoder that must refuse it.
    stored.capacityLevel1 = 1 << 24;
    const std::vector<uint8_t> bytes = SaveCodec::Encode(stored);
    WriteBytes(SavePath(), bytes);

    LogCapture log;
    EXPECT_EQ(SaveSystem::Load(), GameData());
    EXPECT_EQ(ReadBytes(dir / "data.qnd.damaged-1"), bytes);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("capacityLevel1 16777216 is outside 0..10366")) << log.Lines()[0];
}

// Mended: the log said negative money had been "reset" while it was kept.
TEST_F(SaveSystemTest, NegativeMoneyIsKeptAndSaidSo) {
    GameData stored = testing::DistinctRecord();
    stored.money = -5;
    ASSERT_TRUE(SaveSystem::Save(stored));
    LogCapture log;
    EXPECT_EQ(SaveSystem::Load(), stored);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("negative money (-5); kept as stored")) << log.Lines()[0];
    EXPECT_FALSE(log.Contains("reset"));
}

TEST_F(SaveSystemTest, DamagedFileIsKeptAsideAndAFreshRecordStarts) {
    for (const testing::Damage& c : testing::DamagedFiles()) {
        SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(c.bytes.size()) + " bytes");
        // Each round starts with an empty directory. Otherwise the file kept from the round before
        // would still hold the name damaged-1 and this one would get a higher number.
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteBytes(SavePath(), c.bytes);

        LogCapture log;
        const GameData d = SaveSystem::Load();
        EXPECT_EQ(d, GameData());
        EXPECT_EQ(ReadBytes(SavePath()), SaveCodec::Encode(GameData())) << "the fresh record is saved";
        EXPECT_EQ(ReadBytes(dir / "data.qnd.damaged-1"), c.bytes) << "the damaged file is kept as it was";
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("damaged"), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find("data.qnd.damaged-1"), std::string::npos) << log.Lines()[0];
    }
}

TEST_F(SaveSystemTest, TryLoadReportsTheDamageAndWhereTheFileWent) {
    WriteBytes(SavePath(), testing::Truncated(300));
    const SaveSystem::LoadResult r = SaveSystem::TryLoad();
    EXPECT_EQ(r.status, SaveSystem::LoadResult::Status::Damaged);
    EXPECT_FALSE(r.data);
    EXPECT_NE(r.reason.find("end of data"), std::string::npos) << r.reason;
    EXPECT_EQ(r.keptAs, SavePath().string() + ".damaged-1");
    // TryLoad has moved the file away and put nothing in its place, so a second call finds it
    // missing and not damaged again.
    EXPECT_FALSE(fs::exists(SavePath()));
    EXPECT_EQ(SaveSystem::TryLoad().status, SaveSystem::LoadResult::Status::Missing);
}

// The number goes up past names already taken: damaged-1 exists beforehand, so the two damaged
// files become damaged-2 and damaged-3.
TEST_F(SaveSystemTest, KeptFilesAreNeverOverwritten) {
    const std::vector<uint8_t> earlier = {1, 2, 3};
    WriteBytes(dir / "data.qnd.damaged-1", earlier);
    const std::vector<uint8_t> first = testing::Truncated(100);
    const std::vector<uint8_t> second = testing::Truncated(200);

    WriteBytes(SavePath(), first);
    SaveSystem::Load();
    // By now the first Load has saved a fresh record here; this replaces it with the second
    // damaged file.
    WriteBytes(SavePath(), second);
    SaveSystem::Load();

    EXPECT_EQ(ReadBytes(dir / "data.qnd.damaged-1"), earlier);
    EXPECT_EQ(ReadBytes(dir / "data.qnd.damaged-2"), first);
    EXPECT_EQ(ReadBytes(dir / "data.qnd.damaged-3"), second);
}

TEST_F(SaveSystemTest, AFolderInPlaceOfTheFileIsKeptAside) {
    // The inner folder makes the one at the save path non-empty, so the check below shows that it
    // was moved with its contents and not deleted.
    fs::create_directories(SavePath() / "inside");
    LogCapture log;
    EXPECT_EQ(SaveSystem::Load(), GameData());
    EXPECT_TRUE(fs::is_directory(dir / "data.qnd.damaged-1" / "inside"));
    EXPECT_EQ(ReadBytes(SavePath()), SaveCodec::Encode(GameData()));
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(SaveSystemTest, AHugeFileIsRefusedUnread) {
    std::vector<uint8_t> huge = SaveCodec::Encode(GameData());
    // A valid record followed by zeros up to 4 MB, well past the 64 KB above which a file counts
    // as larger than any save.
    huge.resize(4 * 1024 * 1024, 0);
    WriteBytes(SavePath(), huge);
    const SaveSystem::LoadResult r = SaveSystem::TryLoad();
    EXPECT_EQ(r.status, SaveSystem::LoadResult::Status::Damaged);
    EXPECT_EQ(fs::file_size(r.keptAs), huge.size());
}

// A failed save keeps the previous file, reports once for a run of failures, and the next
// failure after a success is reported again.
class FailedSaveTest : public SaveSystemTest {
protected:
    void SetUp() override {
        SaveSystemTest::SetUp();
        // A fatal failure here keeps the test body from running, so no test compares against a
        // save that was never made.
        ASSERT_TRUE(SaveSystem::Save(testing::DistinctRecord()));
        before = ReadBytes(SavePath());
    }

    // The file keeps the previous save; the game goes on with the record it asked to write.
    // (The failed saves of a child process leave this process's memory as it was.)
    void ExpectPreviousFileKept(bool failedInThisProcess = true) {
        // TryLoad reads the file and so gives the earlier record, while Load gives the one that
        // could not be written. The expected GameData() holds only because the callers fail while
        // saving a default record; a test that fails with another record cannot use this helper as
        // it is.
        EXPECT_EQ(ReadBytes(SavePath()), before);
        EXPECT_EQ(SaveSystem::TryLoad().data, testing::DistinctRecord());
        EXPECT_EQ(SaveSystem::Load(), failedInThisProcess ? GameData() : testing::DistinctRecord());
    }

    std::vector<uint8_t> before;
};

// Permissions do not bind root, so the saves run in a child process that, when the tests run as
// root, gives up root first; its exit status says what it saw.
TEST_F(FailedSaveTest, UnwritableDirectory) {
    // Read and search rights stay, so the existing save can still be loaded, but without write
    // permission no file can be created or renamed in the directory.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed first, because a process that has given up the root user may no
        // longer change its group. The child leaves through _exit, so it does not run the test
        // program's exit handlers, and its results reach the parent only as the exit status.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        LogCapture log;
        const bool first = SaveSystem::Save(GameData());
        const bool second = SaveSystem::Save(GameData());
        if (first || second) _exit(11);
        if (log.Lines().size() != 1 || !log.Contains("Save failed")) _exit(12);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WEXITSTATUS means something only after a normal exit; a child killed by a signal must fail
    // here first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "10: could not drop root, 11: a save succeeded, 12: not one log line";
    ExpectPreviousFileKept(false);
    // Write permission comes back for the final save, which shows that saving recovers once the
    // directory allows it.
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_TRUE(SaveSystem::Save(GameData()));
}

// Mended: a folder with files in it where the temporary file goes made every save fail for
// good. It is left alone and the save goes through another name, said once.
TEST_F(FailedSaveTest, AFolderAtTheTemporaryPathNeverStopsSaving) {
    LogCapture log;
    // An empty folder is simply cleared.
    fs::create_directory(dir / "data.qnd.tmp");
    EXPECT_TRUE(SaveSystem::Save(GameData()));
    EXPECT_EQ(SaveSystem::TryLoad().data, GameData());
    EXPECT_TRUE(log.Lines().empty());

    // The folder now has something in it, so it cannot simply be cleared like the empty one above.
    fs::create_directories(dir / "data.qnd.tmp" / "blocker");
    GameData played;
    // Differs from the default record saved above, so reading it back proves that the later saves
    // reached the file.
    played.money = 7;
    EXPECT_TRUE(SaveSystem::Save(played));
    // A second save past the same obstacle, which must not add a second log line.
    EXPECT_TRUE(SaveSystem::Save(played));
    EXPECT_EQ(SaveSystem::TryLoad().data, played);
    EXPECT_TRUE(fs::is_directory(dir / "data.qnd.tmp" / "blocker")) << "what is not ours stays";
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("data.qnd.tmp is in the way (a folder in the way")) << log.Lines()[0];
}

// A file size limit makes the write stop part way, as a full disk does.
TEST_F(FailedSaveTest, WriteStopsPartWay) {
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Only the soft limit drops, so the process may raise it again without privileges. At 100
    // bytes, the 521-byte default record cannot be written whole.
    small.rlim_cur = 100;
    // By default SIGXFSZ ends the process. With the signal ignored, the write past the limit
    // returns an error that Save can handle.
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    LogCapture log;
    const bool saved = SaveSystem::Save(GameData());
    // Limit and handler are restored before the first check, so that nothing the test program
    // writes later is cut off at 100 bytes.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_FALSE(fs::exists(dir / "data.qnd.tmp")) << "the part-written file is removed";
    ExpectPreviousFileKept();
}

// With no save file there is nothing to sync: the call returns false and logs one line. Once a
// save exists it succeeds and leaves the bytes as they were.
TEST_F(SaveSystemTest, SyncToDiskNeedsASaveFile) {
    LogCapture log;
    EXPECT_FALSE(SaveSystem::SyncToDisk());
    EXPECT_EQ(log.Lines().size(), 1u);
    ASSERT_TRUE(SaveSystem::Save(GameData()));
    EXPECT_TRUE(SaveSystem::SyncToDisk());
    EXPECT_EQ(ReadBytes(SavePath()), SaveCodec::Encode(GameData()));
}

}  // namespace
}  // namespace scoop
