/*
 * Turns a control's action into the destruction of the node that carries this component.
 */
#include "feedback/FullCanvaController.h"

#include "engine/scene/Node.h"

namespace scoop {

void FullCanvaController::Destroy() { GetNode()->Destroy(); }

}  // namespace scoop
