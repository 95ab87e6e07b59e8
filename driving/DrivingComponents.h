#pragma once

namespace scoop {

// Registers the driving components (touch pad, truck movement, follow camera, zoom-out areas).
void RegisterDrivingComponents();

}  // namespace scoop
