// A purchase is on disk whole or not at all, and a failing disk never takes a purchase back.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "state/SaveCodec.h"
#include "state/SaveFaults.h"
#include "upgrades/UpgradeLevel.h"

namespace scoop::upgradetest {
namespace {

class PurchaseOnDiskTest : public UpgradeLevelTest {
protected:
    void TearDown() override {
        SaveFaults::Inject({});
        UpgradeLevelTest::TearDown();
    }

    // The record in the file, read apart from the save system's memory of the live record.
    GameData OnDisk() const {
        std::vector<uint8_t> bytes;
        std::FILE* f = std::fopen((dataDir / "data.qnd").c_str(), "rb");
        EXPECT_NE(f, nullptr);
        if (!f) return {};
        uint8_t buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(f);
        const SaveCodec::DecodeResult r = SaveCodec::Decode(bytes);
        EXPECT_TRUE(r.record) << r.error;
        return r.record ? *r.record : GameData();
    }
};

struct Purchase {
    const char* name;
    GameData record;
    std::function<void()> buy;
    // The stored state before and after, in the two numbers that a purchase changes together.
    std::pair<int, int> before, after;
    std::function<int(const GameData&)> bought;
};

// Mended: the money was saved before the level was raised, so a crash between the two saves
// lost the money without the upgrade. With a kill at each write the purchase makes (and at each
// moment of that write), the file holds the state before or the state after, nothing between.
TEST_F(PurchaseOnDiskTest, AKillAtAnySaveOfAPurchaseLeavesItWholeOrUndone) {
    GameData claw = Record(100, 2);
    claw.remainingMoney = 500;
    const Purchase purchases[] = {
        {"a speed level", Record(100), [this] { upd->UpdateSpeed(); }, {100, 0}, {90, 1},
         [](const GameData& d) { return d.speedLevel1; }},
        {"four levels of each kind", Record(100), [this] { upd->UpdateAll(); }, {100, 0},
         {55, 12}, [](const GameData& d) { return d.speedLevel1 + d.capacityLevel1 + d.incomeLevel1; }},
        {"a claw instalment", claw, [this] { gc->PayForClaw(2); }, {100, 0}, {98, 2},
         [](const GameData& d) { return 500 - d.remainingMoney; }},
    };
    const SaveFaults::KillPhase phases[] = {
        SaveFaults::KillPhase::BeforeWrite, SaveFaults::KillPhase::MidWrite,
        SaveFaults::KillPhase::BeforeRename, SaveFaults::KillPhase::AfterRename};
    int kills = 0;
    for (const Purchase& p : purchases) {
        for (int write = 1; write <= 4; ++write) {
            for (SaveFaults::KillPhase phase : phases) {
                SCOPED_TRACE(std::string(p.name) + ", kill at write " + std::to_string(write) + " phase " +
                             std::to_string(static_cast<int>(phase)));
                StartLevel(p.record);
                ASSERT_EQ(OnDisk().money, p.before.first);
                const pid_t child = fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    SaveFaults faults;
                    faults.killAt = write;
                    faults.killPhase = phase;
                    SaveFaults::Inject(faults);
                    p.buy();
                    _exit(0);
                }
                int status = 0;
                ASSERT_EQ(waitpid(child, &status, 0), child);
                if (WIFSIGNALED(status)) ++kills;
                const GameData stored = OnDisk();
                const std::pair<int, int> seen{stored.money, p.bought(stored)};
                EXPECT_TRUE(seen == p.before || seen == p.after)
                    << "money " << seen.first << ", bought " << seen.second;
            }
        }
    }
    EXPECT_GE(kills, 12) << "each purchase is killed at least at every moment of its one write";
}

// Mended: the upgrade system read the levels back from the file, which a failed save had left
// behind: the level was taken back while the money stayed spent.
TEST_F(PurchaseOnDiskTest, APurchaseWhileSavingFailsStaysBought) {
    StartLevel(Record(100));
    LogCapture log;
    SaveFaults faults;
    faults.failWritesFrom = 1;
    SaveFaults::Inject(faults);

    upd->UpdateSpeed();
    upd->UpdateCapacity();
    EXPECT_EQ(gc->money, 75);
    EXPECT_EQ(upd->speedLevel, 1);
    EXPECT_EQ(upd->capacityLevel, 1);
    EXPECT_EQ(gc->speedLevel1, 1);
    EXPECT_EQ(OnDisk().money, 100) << "the file is behind";
    EXPECT_TRUE(SaveSystem::FileIsBehind());
    EXPECT_EQ(SaveSystem::Load().capacityLevel1, 1) << "readers get the live record";
    EXPECT_EQ(log.Lines().size(), 1u) << "one line for the run of failures";

    // The disk comes back: level end writes what the player has, and says so once.
    SaveFaults::Inject({});
    EXPECT_TRUE(SaveSystem::SyncToDisk());
    EXPECT_FALSE(SaveSystem::FileIsBehind());
    EXPECT_EQ(OnDisk().money, 75);
    EXPECT_EQ(OnDisk().capacityLevel1, 1);
    EXPECT_TRUE(log.Contains("Saving works again"));
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(PurchaseOnDiskTest, APurchaseIsOneWrite) {
    StartLevel(Record(100));
    const int64_t before = SaveSystem::WriteCount();
    upd->UpdateSpeed();
    EXPECT_EQ(SaveSystem::WriteCount() - before, 1);
    EXPECT_EQ(OnDisk().speedLevel1, 1);
    EXPECT_EQ(OnDisk().money, 90);
}

}  // namespace
}  // namespace scoop::upgradetest
