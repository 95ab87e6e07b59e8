#include "feedback/VellumCall.h"

namespace scoop {

void VellumCall::CallVellum() {}

}  // namespace scoop
