/*
 * Counts every vibration request, then calls the handler if one is installed.
 */
#include "engine/core/Haptics.h"

#include <utility>

namespace scoop {

void Haptics::Vibrate() {
    ++requests;
    if (handler) handler();
}

void Haptics::SetHandler(Handler h) { handler = std::move(h); }

int64_t Haptics::RequestCount() { return requests; }

}  // namespace scoop
