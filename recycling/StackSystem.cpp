#include "recycling/StackSystem.h"

namespace scoop {

void StackSystem::AddMoney() {}
Node* StackSystem::GetPosition() { return nullptr; }
void StackSystem::recalculatePosition() {}

}  // namespace scoop
