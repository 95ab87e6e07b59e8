#include "chests/ChestsComponents.h"

#include "chests/UIOpenCloser.h"
#include "engine/scene/Fields.h"

namespace scoop {

void RegisterChestsComponents() {
    Define<UIOpenCloser>("UIOpenCloser").Action("Close", &UIOpenCloser::Close).Action("DisableGO", &UIOpenCloser::DisableGO);
}

}  // namespace scoop
