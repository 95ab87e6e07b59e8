#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "state/GameData.h"

namespace scoop {

// The world map panel: 24 entries, one per scene index. Entry i is the parent E of the star
// group stars[i]; child 0 of E holds the unlocked look (its child 0) and the locked look (its
// child 1) and an animator for a level just unlocked; child 2 of E is the current-level
// marker; child j of the star group holds, as its child 0, the filled image of star j + 1.
// E's own animator marks the highest unlocked level.
class MissionPanelController : public Behaviour {
public:
    // Loaded from the save file each time the panel is filled; never written.
    GameData gameData;
    std::vector<Ref<Node>> stars;  // set per scene, by scene index

    void Start() override;
    // The panel opens by being switched on: it fills itself and freezes the truck.
    void OnEnable() override;

    // Redraws all entries from the save file.
    void UpdateData();
    void Close();
    void DisableGO();

private:
    // The entry node of scene index i, or nullptr (once logged) when the layout lacks it.
    Node* Entry(int i);
    void ReportOnce(const std::string& what);
    bool reported = false;
};

}  // namespace scoop
