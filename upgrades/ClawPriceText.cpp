#include "upgrades/ClawPriceText.h"

namespace scoop {

void ClawPriceText::Update() {}

}  // namespace scoop
