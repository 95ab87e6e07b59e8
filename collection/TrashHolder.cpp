#include "collection/TrashHolder.h"

namespace scoop {

void TrashHolder::FixedUpdate() {}

bool TrashHolder::CheckSpace(int) { return false; }
int TrashHolder::CheckSpaceCount(int) { return 0; }
Node* TrashHolder::FindFreeSpace() { return nullptr; }
Node* TrashHolder::GetPosition() { return nullptr; }
void TrashHolder::Fill() {}
void TrashHolder::RecalculateSpace() {}
void TrashHolder::ClearSpace() {}

}  // namespace scoop
