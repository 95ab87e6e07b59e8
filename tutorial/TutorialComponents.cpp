#include "tutorial/TutorialComponents.h"

#include "engine/scene/Fields.h"

namespace scoop {

void RegisterTutorialComponents() {}

}  // namespace scoop
