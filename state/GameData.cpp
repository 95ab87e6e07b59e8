/*
 * Gives a new record one zero star count per level.
 */
#include "state/GameData.h"

namespace scoop {

GameData::GameData() : levelsStars(LevelCount, 0) {}

}  // namespace scoop
