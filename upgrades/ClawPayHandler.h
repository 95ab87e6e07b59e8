#pragma once

#include "engine/scene/Behaviour.h"

namespace scoop {

// A trigger volume of the purchase zone's scene; it has no behaviour.
class ClawPayHandler : public Behaviour {};

}  // namespace scoop
