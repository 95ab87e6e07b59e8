#include "recycling/Convertor.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "recycling/StackSystem.h"

namespace scoop {

void Convertor::Convert() {
    if (money) Instantiate(money.Get(), GetNode());
}

void Convertor::MoveToStack() {
    // The container is on its way out; a second event before the removal must not add a
    // second note.
    if (GetNode()->DestroyRequested()) return;
    if (stackSystem) stackSystem->AddMoney();
    GetNode()->Destroy();
    if (auto* animator = GetComponent<Animator>()) animator->SetEnabled(false);
}

}  // namespace scoop
