#pragma once

#include <memory>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Ref.h"

namespace scoop {

class AnimatedBehaviour;
class Node;
class UiImage;
class UiRect;
class UiText;

// Plays one clip for an animating component: keeps the clip time, writes the tracks onto the
// nodes below the component's node and fires the clip's events on the components of that node.
//
// Events: an event fires once each time play passes its time, in time order: when play moves
// from t0 to t1 it fires the events in (t0, t1], and a freshly started clip also fires those at
// time 0. A non-looping clip stops at its end (an event exactly at the end fires once); a
// looping clip fires every event again on every loop, however many loops one step crosses.
// An event calls its action on every component of the node whose type binds it (enabled or
// not), through the registry; when it binds nowhere that is logged once. After an event that
// disabled the owner, switched its node off or replayed it, no later event of the step runs.
class ClipPlayhead {
public:
    // Restarts at time 0. loop only counts for a clip longer than 0.
    void Start(std::shared_ptr<const AnimationClip> clip, bool loop);
    void Clear();

    // Advances by dt seconds of clip time, writes the tracks, then fires the events passed.
    // Returns false when a track or an event stopped or replaced the owner's play (disabled
    // it, deactivated its node, played something else): the caller must then leave the
    // playhead alone for the rest of this frame.
    bool Advance(float dt, AnimatedBehaviour& owner);

    const AnimationClip* Clip() const { return clip.get(); }
    bool Looping() const { return loop; }
    float Time() const { return time; }
    // Time since the start over the clip's length, loops counted (1.5 = halfway through the
    // second loop); a non-looping clip's keeps growing past 1 while its state stays current.
    float NormalizedTime() const;
    // A non-looping clip that has reached its end (and written its final pose).
    bool Finished() const { return finished; }

private:
    struct Binding {
        Ref<Node> node;
        Ref<UiRect> rect;
        Ref<UiImage> image;
        Ref<UiText> text;
    };
    void Bind(Node& root);
    void ApplyTracks();
    // Events in (from, to]; false when one of them stopped the owner's play.
    static bool FireEvents(const AnimationClip& clip, float from, float to, AnimatedBehaviour& owner,
                           uint32_t serial);

    std::shared_ptr<const AnimationClip> clip;
    std::vector<Binding> bindings;  // one per track, resolved at the first advance
    bool bound = false;
    bool loop = false;
    bool entering = false;  // started, not yet advanced: events at time 0 are still due
    bool finished = false;
    float time = 0.0f;
    double elapsed = 0.0;  // clip seconds since the start, loops counted
};

}  // namespace scoop
