#include "chests/ChestsComponents.h"

#include "engine/scene/Fields.h"

namespace scoop {

void RegisterChestsComponents() {}

}  // namespace scoop
