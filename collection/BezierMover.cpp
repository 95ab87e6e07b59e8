#include "collection/BezierMover.h"

namespace scoop {

void BezierMover::Start() {}
void BezierMover::Update() {}
void BezierMover::Move() {}

}  // namespace scoop
