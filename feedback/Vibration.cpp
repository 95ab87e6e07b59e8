#include "feedback/Vibration.h"

namespace scoop {

void Vibration::Awake() {}
void Vibration::Update() {}

}  // namespace scoop
