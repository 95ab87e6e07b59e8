#pragma once

namespace scoop {

// Registers the recycling components (unloading, intake, conversion, money stack, money spot).
void RegisterRecyclingComponents();

}  // namespace scoop
