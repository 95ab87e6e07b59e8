#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "state/GameData.h"

namespace scoop::testing {

// A fresh persistent data directory for each test, removed afterwards.
class TempDataDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (std::filesystem::temp_directory_path() / "scoop-save-XXXXXX").string();
        // mkdtemp overwrites the six X characters in the string itself, so templ holds the real
        // path only after this call.
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = templ;
        Paths::SetPersistentDataPath(dir);
    }

    void TearDown() override {
        Paths::ResetPersistentDataPath();
        std::error_code ec;
        // Owner rights come back first, since a folder that a test made read-only could not be
        // emptied.
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir, ec);
    }

    std::filesystem::path SavePath() const { return dir / "data.qnd"; }

    std::filesystem::path dir;
};

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Every field different from its default and from every other field, so a value that lands in
// the wrong place shows; only the claw's price is the one play always stores, and what remains
// of it is 0, as a bought claw has.
inline GameData DistinctRecord() {
    GameData d;
    d.money = 123456;
    d.level = 7;
    d.localLevel = 5;
    d.speedLevel1 = 11;
    d.capacityLevel1 = 12;
    d.incomeLevel1 = 13;
    d.speedLevel2 = 21;
    d.capacityLevel2 = 22;
    d.incomeLevel2 = 23;
    d.maxReachedLvl = 6;
    d.CurrentTruckID = 1;
    for (int i = 0; i < GameData::LevelCount; ++i) d.levelsStars[i] = (i * 7 + 1) % 4;
    d.isTutorialPasses = true;
    d.startPrice = GameData::ClawPrice;
    d.remainingMoney = 0;
    d.isClawBuyed = true;
    d.Sound = false;
    d.Habtic = false;
    return d;
}

}  // namespace scoop::testing
