#include "recycling/InstantiateT.h"

namespace scoop {

void InstantiateT::Update() {}
Routine InstantiateT::PUSH() { co_return; }

}  // namespace scoop
