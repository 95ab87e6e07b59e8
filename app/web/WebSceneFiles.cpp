/*
 * Turns the page's answer about a scene's files into an arrival record, without waiting.
 */
#include "app/web/WebSceneFiles.h"

#include "app/web/WebPlatform.h"

namespace scoop {

SceneFiles::Arrival WebSceneFiles::Request(int index) {
    Arrival arrival;
    float share = 0.0f;
    char error[256] = {};
    const int state = scoop_web_scene_request(index, &share, error, static_cast<int>(sizeof error));
    // State 0 sets neither flag: the files are still coming, so ask again.
    arrival.onHand = state > 0;
    arrival.failed = state < 0;
    arrival.share = share;
    arrival.error = error;
    return arrival;
}

}  // namespace scoop
