#pragma once

namespace scoop {

// Registers the settings and feedback components (settings panel, SDK settings button,
// platform vibration).
void RegisterFeedbackComponents();

}  // namespace scoop
