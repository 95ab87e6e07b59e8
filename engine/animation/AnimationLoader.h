#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace scoop {

class AnimationClip;
class AnimatorController;

// Reads animation clips and animator controllers from JSON. Unknown keys, wrong types and
// names that do not resolve are refused with a message naming the file and the place, e.g.
// "content/animators/Panel.json: transitions[1]: conditions[0]: unknown parameter 'Ful'".
//
// A clip (content/animations/<name>.json, or an entry of a controller's "clips"):
//   {"name": "Close", "length": 0.5, "loop": false,
//    "tracks": [{"path": "Frame/Icon", "property": "scale", "keys": [[0, [1, 1, 1]], [0.5, [0, 0, 0]]]}],
//    "events": [{"time": 0.5, "action": "DisableGO"}, {"time": 0.2, "action": "Pay", "arg": 3}]}
//   "length" defaults to the last key or event time; "loop" to false. A key is [time, value]:
//   position, rotation (Euler degrees) and scale take [x, y, z]; active takes true or false;
//   fill takes a number; color takes [r, g, b] or [r, g, b, a]. An event's "arg" is optional:
//   an integer, a number or a string. "path" "" (or absent) is the animating node itself.
//
// A controller (content/animators/<Name>.json; Name is the file's stem unless "name" says):
//   {"parameters": [{"name": "Full", "type": "bool", "default": false},
//                   {"name": "Go", "type": "trigger"}, {"name": "Level", "type": "int", "default": 0},
//                   {"name": "Speed", "type": "float", "default": 0.0}],
//    "defaultState": "Idle",
//    "states": [{"name": "Idle", "clip": "PanelIdle", "speed": 1.0, "loop": true},
//               {"name": "Close", "clip": "PanelClose"}, {"name": "Wait"}],
//    "transitions": [{"from": "Idle", "to": "Close", "conditions": [{"param": "Go"}]},
//                    {"from": "any", "to": "Wait", "conditions": [{"param": "Full", "equals": true}],
//                     "exitTime": 0.9, "canTransitionToSelf": false}],
//    "clips": [ ...clips as above... ]}
//   "defaultState" defaults to the first state; a state's "clip" names a clip of the file's own
//   "clips" list, else content/animations/<clip>.json; a state without a clip just waits.
//   "speed" defaults to 1; "loop" defaults to the clip's own flag. A condition names a
//   parameter and, by its type: trigger nothing; bool "equals": true | false; int and float
//   one of "greater", "less", "equals", "notEquals" with a number. Transitions are checked
//   in file order, those from "any" first.
class AnimationLoader {
public:
    // `error` names the place inside the document; callers add the file.
    static std::shared_ptr<AnimationClip> ParseClip(const nlohmann::json& doc, std::string& error);
    static std::shared_ptr<AnimatorController> ParseController(const nlohmann::json& doc, std::string& error);

    // `error` names the file and the place.
    static std::shared_ptr<AnimationClip> LoadClipFile(const std::filesystem::path& file, std::string& error);
    static std::shared_ptr<AnimatorController> LoadControllerFile(const std::filesystem::path& file,
                                                                  std::string& error);
};

}  // namespace scoop
