/*
 * Builds keyframed clips and reads track values out of them. Tracks and events may be added in any
 * order, but Finish must run before Sample, whose binary search relies on keys sorted by time.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace scoop {

Vec4 AnimationTrack::Sample(float t) const {
    if (keys.empty()) return Vec4(0.0f);
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // First key after t; the one before it starts the segment t lies in.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const Keyframe& k) { return time < k.time; });
    // The two clamps above leave t strictly between the first and last key time, so next is
    // neither begin nor end and both neighbours exist.
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    if (property == TrackProperty::Active) return a.value;
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    // Keys of 10 at time 1 and 20 at time 3, sampled at 1.5, give a fraction of 0.5 / 2 = 0.25 and
    // a value of 12.5.
    return glm::mix(a.value, b.value, (t - a.time) / span);
}

AnimationClip& AnimationClip::AddTrack(std::string path, TrackProperty property, std::vector<Keyframe> keys) {
    tracks.push_back({std::move(path), property, std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string action, ActionArg argument) {
    events.push_back({time, std::move(action), std::move(argument)});
    return *this;
}

void AnimationClip::Finish() {
    float last = 0.0f;
    for (auto& track : tracks) {
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
        if (!track.keys.empty()) last = std::max(last, track.keys.back().time);
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    if (!events.empty()) last = std::max(last, events.back().time);
    // A length of 0 counts as not given.
    if (length <= 0.0f) length = last;
}

}  // namespace scoop
