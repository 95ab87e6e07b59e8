/*
 * Passes the press on to ReplayExport and keeps no state.
 */
#include "feedback/ReplayCall.h"

#include "engine/core/ReplayExport.h"

namespace scoop {

void ReplayCall::SaveReplay() {
    ReplayExport::Request();
}

}  // namespace scoop
