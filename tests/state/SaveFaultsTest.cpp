// The save file under a failing disk and odd things at its path: the live record stays the
// authority, only damage is treated as damage, and nothing blocks.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Paths.h"
#include "state/DamagedSaves.h"
#include "state/GameData.h"
#include "state/SaveCodec.h"
#include "state/SaveFaults.h"
#include "state/SaveSystem.h"
#include "state/SaveTestSupport.h"

namespace scoop {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

class SaveFaultsTest : public testing::TempDataDirTest {
protected:
    void TearDown() override {
        SaveFaults::Inject({});
        testing::TempDataDirTest::TearDown();
    }
    static void Fault(const char* text) {
        SaveFaults f;
        std::string error;
        ASSERT_TRUE(SaveFaults::Parse(text, f, error)) << error;
        SaveFaults::Inject(f);
    }
    bool Kept(int n) const { return fs::exists(dir / ("data.qnd.damaged-" + std::to_string(n))); }
};

// Tells the two ways of reading apart: TryLoad reports what the file holds, while Load gives the
// record last passed to Save for as long as the file is behind.
TEST_F(SaveFaultsTest, WhileTheFileIsBehindLoadGivesTheLiveRecordAndTheNextSaveCatchesUp) {
    const GameData first = testing::DistinctRecord();
    ASSERT_TRUE(SaveSystem::Save(first));
    GameData second = first;
    second.money = 7;
    GameData third = first;
    third.money = 8;

    // Capturing starts after the first good save, so the two lines counted at the end are the
    // failure and the recovery, and the reads between them add none.
    LogCapture log;
    Fault("fail-write=1");
    EXPECT_FALSE(SaveSystem::Save(second));
    EXPECT_TRUE(SaveSystem::FileIsBehind());
    EXPECT_EQ(SaveSystem::TryLoad().data, first) << "the file keeps the previous save";
    EXPECT_EQ(SaveSystem::Load(), second) << "readers agree with the player";

    // Only the first write was set to fail, so this one goes through and clears the behind state
    // without any separate retry.
    EXPECT_TRUE(SaveSystem::Save(third));
    EXPECT_FALSE(SaveSystem::FileIsBehind());
    EXPECT_EQ(SaveSystem::TryLoad().data, third);
    EXPECT_EQ(SaveSystem::Load(), third);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("Save failed"));
    EXPECT_TRUE(log.Contains("Saving works again"));
}

TEST_F(SaveFaultsTest, FaultsOfEveryKindKeepTheFileWhole) {
    for (const char* fault : {"fail-write=1", "fail-rename=1", "disk-bytes=100", "disk-bytes=0", "fail-writes-from=1"}) {
        SCOPED_TRACE(fault);
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(SaveSystem::Save(testing::DistinctRecord()));
        const std::vector<uint8_t> before = ReadBytes(SavePath());
        Fault(fault);
        EXPECT_FALSE(SaveSystem::Save(GameData()));
        EXPECT_EQ(ReadBytes(SavePath()), before);
        EXPECT_FALSE(fs::exists(dir / "data.qnd.tmp"));
        EXPECT_EQ(SaveSystem::Load(), GameData());
        SaveFaults::Inject({});
        EXPECT_TRUE(SaveSystem::SyncToDisk()) << "level end writes what the disk missed";
        EXPECT_EQ(ReadBytes(SavePath()), SaveCodec::Encode(GameData()));
    }
}

TEST_F(SaveFaultsTest, SavesInABatchReachTheFileAsOneWrite) {
    ASSERT_TRUE(SaveSystem::Save(GameData()));
    // Writes are counted as a difference, because the counter may already have moved in this
    // process.
    const int64_t before = SaveSystem::WriteCount();
    GameData d;
    {
        // Saves inside a batch change the live record at once but leave the file alone until the
        // outermost batch is destroyed. The two saves here, one of them in a nested batch,
        // therefore raise the count by one.
        SaveSystem::Batch outer;
        d.money = 1;
        SaveSystem::Save(d);
        {
            SaveSystem::Batch inner;
            d.speedLevel1 = 1;
            SaveSystem::Save(d);
        }
        EXPECT_EQ(SaveSystem::WriteCount(), before) << "only the outermost batch writes";
        EXPECT_EQ(SaveSystem::Load(), d) << "the game sees its saves in order";
        EXPECT_EQ(SaveSystem::TryLoad().data, GameData());
    }
    EXPECT_EQ(SaveSystem::WriteCount(), before + 1);
    // The one write holds the last record saved, with the money from the outer batch and the speed
    // level from the inner one.
    EXPECT_EQ(SaveSystem::TryLoad().data, d);
    { SaveSystem::Batch empty; }
    EXPECT_EQ(SaveSystem::WriteCount(), before + 1) << "a batch without saves writes nothing";
}

// Mended twice. Any read error moved a good save aside and started the player afresh; then every
// read error held the saves, so a file the player can never read (no permission, a loop of
// links) threw away the progress of every game, every run. A passing error leaves the file and
// holds this run's saves; a lasting one moves the file aside, keeping its bytes, and saving goes
// on from a fresh record.
TEST_F(SaveFaultsTest, APassingReadErrorLeavesTheSaveALastingOneMovesItAside) {
    struct Case {
        const char* fault;
        bool lasting;
    };
    for (const Case& c : {Case{"read-error=EMFILE", false}, Case{"read-error=EIO", false},
                          Case{"read-error=EACCES", true}, Case{"read-error=ELOOP", true}}) {
        SCOPED_TRACE(c.fault);
        const fs::path folder = dir / c.fault;  // a folder of its own: the run's memory is per folder
        fs::create_directories(folder);
        Paths::SetPersistentDataPath(folder);
        ASSERT_TRUE(SaveSystem::Save(testing::DistinctRecord()));
        const fs::path save = folder / "data.qnd";
        const std::vector<uint8_t> good = ReadBytes(save);

        LogCapture log;
        Fault(c.fault);
        EXPECT_EQ(SaveSystem::TryLoad().status, c.lasting ? SaveSystem::LoadResult::Status::Damaged
                                                          : SaveSystem::LoadResult::Status::Unreadable);
        EXPECT_EQ(SaveSystem::Load(), GameData()) << "the game goes on from a fresh record";
        SaveFaults::Inject({});  // the error has passed, or the file it was about is gone
        GameData played;
        played.money = 99;
        EXPECT_EQ(SaveSystem::Save(played), c.lasting) << "a passing error holds the saves";
        EXPECT_EQ(SaveSystem::ProgressNotKept().empty(), c.lasting);
        EXPECT_EQ(SaveSystem::Load(), played);
        SaveSystem::SyncToDisk();
        if (c.lasting) {
            EXPECT_EQ(ReadBytes(folder / "data.qnd.damaged-1"), good) << "kept aside whole";
            EXPECT_EQ(SaveSystem::TryLoad().data, played);
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_TRUE(log.Contains("cannot be read: ")) << log.Lines()[0];
        } else {
            EXPECT_EQ(ReadBytes(save), good);
            EXPECT_FALSE(fs::exists(folder / "data.qnd.damaged-1"));
            EXPECT_EQ(log.Lines().size(), 2u);  // cannot read now; saves held
        }
    }
}

// Mended: a pipe at the save path was opened for reading and blocked the start for good.
TEST_F(SaveFaultsTest, APipeOrADeviceAtThePathIsNeverOpened) {
    // Opening a pipe for reading normally waits until something opens it for writing, which
    // nothing does here.
    ASSERT_EQ(mkfifo(SavePath().c_str(), 0644), 0);
    // If the alarm goes off, its default action ends the process, so a hang becomes a visible
    // failure.
    alarm(20);  // a blocking open would otherwise hang the test run
    LogCapture log;
    EXPECT_EQ(SaveSystem::Load(), GameData());
    alarm(0);
    EXPECT_TRUE(fs::is_fifo(dir / "data.qnd.damaged-1"));
    EXPECT_EQ(ReadBytes(SavePath()), SaveCodec::Encode(GameData()));
    EXPECT_TRUE(log.Contains("not a regular file"));

    // A link to a device is not followed into it either.
    fs::remove(SavePath());
    // Reading this device gives zeros without end, so a reader that followed the link would never
    // reach the end of the file.
    fs::create_symlink("/dev/zero", SavePath());
    EXPECT_EQ(SaveSystem::TryLoad().status, SaveSystem::LoadResult::Status::Damaged);
    // The link itself is moved, not what it points to. It gets number 2 because the pipe already
    // holds number 1.
    EXPECT_TRUE(fs::is_symlink(dir / "data.qnd.damaged-2"));
}

TEST_F(SaveFaultsTest, APipeOrALinkAtTheTemporaryPathIsReplacedNotWrittenThrough) {
    // Opening a pipe for writing would wait for a reader in the same way, hence the alarm around
    // the save.
    ASSERT_EQ(mkfifo((dir / "data.qnd.tmp").c_str(), 0644), 0);
    alarm(20);
    EXPECT_TRUE(SaveSystem::Save(testing::DistinctRecord()));
    alarm(0);
    const fs::path target = dir / "elsewhere";
    WriteBytes(target, {1, 2, 3});
    // Writing through this link would change the target, and renaming it into place would leave a
    // link at the save path. The checks below rule out both.
    fs::create_symlink(target, dir / "data.qnd.tmp");
    EXPECT_TRUE(SaveSystem::Save(GameData()));
    EXPECT_EQ(ReadBytes(target), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(fs::is_symlink(SavePath()));
    EXPECT_EQ(SaveSystem::TryLoad().data, GameData());
}

// Mended: a damaged file that could not be moved aside was reported on every load.
TEST_F(SaveFaultsTest, AFileThatCannotBeMovedAsideIsReportedOnce) {
    WriteBytes(SavePath(), testing::Truncated(100));
    Fault("keep-aside-error=EACCES");
    LogCapture log;
    // The fault keeps the file in place, so every load finds the same damage again and must say so
    // in its status, while the log mentions it once.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SaveSystem::TryLoad().status, SaveSystem::LoadResult::Status::Damaged);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("could not be kept aside"));
}

TEST_F(SaveFaultsTest, ATemporaryFileLeftByACutWriteIsRemovedAtStart) {
    ASSERT_TRUE(SaveSystem::Save(testing::DistinctRecord()));
    WriteBytes(dir / "data.qnd.tmp", {1, 2, 3});
    LogCapture log;
    // The finished save wins over the leftover, whose three bytes are removed and never taken as a
    // newer record.
    EXPECT_EQ(SaveSystem::Load(), testing::DistinctRecord());
    EXPECT_FALSE(fs::exists(dir / "data.qnd.tmp"));
    EXPECT_TRUE(log.Contains("cut short"));
}

TEST_F(SaveFaultsTest, FaultTextsAreParsedOrRefused) {
    SaveFaults f;
    std::string error;
    ASSERT_TRUE(SaveFaults::Parse("kill-at=12:mid-write,fail-rename=3,disk-bytes=40,read-error=EIO", f, error));
    EXPECT_EQ(f.killAt, 12);
    EXPECT_EQ(f.killPhase, SaveFaults::KillPhase::MidWrite);
    EXPECT_EQ(f.failRename, 3);
    EXPECT_EQ(f.diskBytes, 40);
    EXPECT_EQ(f.readErrno, EIO);
    ASSERT_TRUE(SaveFaults::Parse("disk-bytes=0", f, error)) << "a disk full from the start";
    EXPECT_EQ(f.diskBytes, 0);
    // Mended: a second value of a key silently replaced the first, and write number 0 silently
    // left a fault off.
    struct Bad {
        const char* text;
        const char* message;
    };
    for (const Bad& bad :
         {Bad{"kill-at=x", "cannot use 'kill-at=x'"}, Bad{"kill-at=3:later", "cannot use"},
          Bad{"frobnicate=1", "cannot use"}, Bad{"read-error=EWHAT", "cannot use"},
          Bad{"disk-bytes=", "cannot use"}, Bad{"fail-write=0", "cannot use 'fail-write=0'"},
          Bad{"fail-writes-from=0", "cannot use"}, Bad{"fail-rename=0", "cannot use"},
          Bad{"kill-at=0:mid-write", "cannot use"},
          Bad{"fail-write=2,fail-write=3", "'fail-write' is given twice"},
          Bad{"read-error=EIO,disk-bytes=9,read-error=EIO", "'read-error' is given twice"}}) {
        SCOPED_TRACE(bad.text);
        EXPECT_FALSE(SaveFaults::Parse(bad.text, f, error));
        EXPECT_EQ(error.rfind("save faults: ", 0), 0u) << error;
        EXPECT_NE(error.find(bad.message), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace scoop
