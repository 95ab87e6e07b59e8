#pragma once

namespace scoop {

// Registers the trash collection components (container slots, curve flights, shovel, claw).
void RegisterCollectionComponents();

}  // namespace scoop
