#pragma once

#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Registry.h"

namespace scoop {

// What a track animates on its node.
//   Position  local position; on a node with a UiRect, its anchoredPosition (x, y) instead,
//             because the UI layout rewrites such a node's local position every frame
//   Rotation  local rotation as Euler degrees, interpolated per component and then turned
//             into a quaternion, so a key pair 0 -> 360 spins a full turn
//   Scale     local scale
//   Active    the node's own active flag; a step: each key holds until the next
//   Fill      UiImage.fillAmount
//   Color     UiImage.color and UiText.color, whichever the node has (RGBA)
enum class TrackProperty { Position, Rotation, Scale, Active, Fill, Color };

// One key of a track. Vector values use x, y, z (w for alpha); scalars and flags use x.
struct Keyframe {
    float time = 0.0f;
    Vec4 value{0.0f};

    static Keyframe At(float t, float v) { return {t, Vec4(v, 0.0f, 0.0f, 0.0f)}; }
    static Keyframe At(float t, bool v) { return {t, Vec4(v ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f)}; }
    static Keyframe At(float t, Vec3 v) { return {t, Vec4(v, 0.0f)}; }
    static Keyframe At(float t, Vec4 v) { return {t, v}; }
};

struct AnimationTrack {
    // Node below the animating component's node, as a relative path ("" is that node itself).
    std::string path;
    TrackProperty property = TrackProperty::Position;
    std::vector<Keyframe> keys;  // sorted by time

    // Linear between keys (a step for Active), clamped to the first and last key.
    Vec4 Sample(float t) const;
};

// An action called by name on the components of the animating node when play passes `time`.
struct AnimationEvent {
    float time = 0.0f;
    std::string action;
    ActionArg argument;
};

// A keyframed clip: tracks on nodes by relative path and events at times. Built by the
// animation loader from content, or in code (tests): add tracks and events, then Finish.
class AnimationClip {
public:
    std::string name;
    float length = 0.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // sorted by time

    AnimationClip() = default;
    explicit AnimationClip(std::string clipName, float clipLength = 0.0f, bool looping = false)
        : name(std::move(clipName)), length(clipLength), loop(looping) {}

    AnimationClip& AddTrack(std::string path, TrackProperty property, std::vector<Keyframe> keys);
    AnimationClip& AddEvent(float time, std::string action, ActionArg argument = {});

    // Sorts keys and events by time (stable, so equal times keep their order) and, when no
    // length was given, takes the time of the last key or event.
    void Finish();
};

}  // namespace scoop
