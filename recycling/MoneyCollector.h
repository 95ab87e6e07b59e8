#pragma once

#include "engine/scene/Behaviour.h"

namespace scoop {

// A marker on the money spot's scene; it has no behaviour.
class MoneyCollector : public Behaviour {};

}  // namespace scoop
