#include "driving/BaseZoomOut.h"

namespace scoop {

void BaseZoomOut::OnTriggerEnter(Collider&) {}
void BaseZoomOut::OnTriggerExit(Collider&) {}

}  // namespace scoop
