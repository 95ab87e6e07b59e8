#include "recycling/Convertor.h"

namespace scoop {

void Convertor::Convert() {}
void Convertor::MoveToStack() {}

}  // namespace scoop
