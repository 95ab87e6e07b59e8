#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatedBehaviour.h"
#include "engine/animation/ClipPlayhead.h"

namespace scoop {

// Plays named clips directly, without a state machine (a level bar's "UpdateStripe").
// Clips are content assets (content/animations/<name>.json, see AnimationLoader) listed in
// `clips`, or clips added in code. Only one plays at a time; Play restarts.
class AnimationPlayer : public AnimatedBehaviour {
public:
    // Names of the clips it may play; set per scene.
    std::vector<std::string> clips;
    // Played when enabled if playAutomatically is set; empty means the first of `clips`.
    std::string clip;
    bool playAutomatically = false;

    void OnEnable() override;

    // Restarts the named clip at time 0; false (and one log line) when it has no such clip.
    bool Play(std::string_view name);
    // Plays the default clip.
    bool Play();
    void Stop();
    // True from Play until a non-looping clip has reached its end (or Stop).
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    // Name of the clip playing, or empty.
    std::string_view PlayingClip() const;
    float NormalizedTime() const { return playhead.NormalizedTime(); }

    // Makes a clip built in code playable by its name.
    void AddClip(std::shared_ptr<const AnimationClip> c);

    void Advance(float dt) override;

private:
    std::shared_ptr<const AnimationClip> Find(std::string_view name);

    std::vector<std::shared_ptr<const AnimationClip>> loaded;
    ClipPlayhead playhead;
    bool playing = false;
};

}  // namespace scoop
