#include "levels/LevelsComponents.h"

#include "engine/scene/Fields.h"

namespace scoop {

void RegisterLevelsComponents() {}

}  // namespace scoop
