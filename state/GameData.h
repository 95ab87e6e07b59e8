#pragma once

#include <cstdint>
#include <vector>

namespace scoop {

// All persistent state of the game: one record, stored whole in the save file. The fields
// keep their stored names and order; the save file's member list is built from them.
class GameData {
public:
    // Star storage covers the scene indices of the 24 levels.
    static constexpr int LevelCount = 24;

    GameData();

    int32_t money = 50;
    int32_t level = 0;
    int32_t localLevel = 0;
    int32_t speedLevel1 = 0;
    int32_t capacityLevel1 = 0;
    int32_t incomeLevel1 = 0;
    int32_t speedLevel2 = 0;
    int32_t capacityLevel2 = 0;
    int32_t incomeLevel2 = 0;
    int32_t maxReachedLvl = 0;
    int32_t CurrentTruckID = 0;
    // Indexed by scene index; every record the game reads or builds has LevelCount entries.
    std::vector<int32_t> levelsStars;
    bool isTutorialPasses = false;
    // The claw truck's full price. Stored and read back only; no game logic consults it.
    static constexpr int32_t ClawPrice = 500;
    int32_t startPrice = ClawPrice;
    int32_t remainingMoney = ClawPrice;
    bool isClawBuyed = false;
    bool Sound = true;
    bool Habtic = true;

    bool operator==(const GameData& other) const = default;
};

}  // namespace scoop
