#include "driving/CameraFollow.h"

namespace scoop {

void CameraFollow::Start() {}
void CameraFollow::FixedUpdate() {}

}  // namespace scoop
