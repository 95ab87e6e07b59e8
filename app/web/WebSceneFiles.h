#pragma once

#include "engine/scene/SceneFiles.h"

namespace scoop {

// The browser's levels: the page fetches a scene's files into the content folder when the
// game first asks for them (web/content.js) and answers here how far they have come.
class WebSceneFiles final : public SceneFiles {
public:
    Arrival Request(int index) override;
};

}  // namespace scoop
