#include "townsfolk/TownsfolkComponents.h"

#include "engine/scene/Fields.h"

namespace scoop {

void RegisterTownsfolkComponents() {}

}  // namespace scoop
