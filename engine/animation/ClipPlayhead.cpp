#include "engine/animation/ClipPlayhead.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimatedBehaviour.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/scene/EngineAccess.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiElements.h"

namespace scoop {

namespace {

// A step crossing more loops than this (a tiny clip, a huge step) fires the events of the
// first loops only; nothing in a frame should come close.
constexpr int kMaxLoopsPerStep = 64;

}  // namespace

void ClipPlayhead::Start(std::shared_ptr<const AnimationClip> c, bool looping) {
    clip = std::move(c);
    loop = looping && clip && clip->length > 0.0f;
    bound = false;
    entering = true;
    finished = false;
    time = 0.0f;
    elapsed = 0.0;
}

void ClipPlayhead::Clear() {
    clip.reset();
    bindings.clear();
    bound = false;
    entering = false;
    finished = false;
    time = 0.0f;
    elapsed = 0.0;
}

float ClipPlayhead::NormalizedTime() const {
    if (clip && clip->length > 0.0f) return static_cast<float>(elapsed / clip->length);
    return entering ? 0.0f : 1.0f;
}

void ClipPlayhead::Bind(Node& root) {
    bound = true;
    // resize keeps the capacity: replaying clips of the same size allocates nothing.
    bindings.resize(clip->tracks.size());
    for (size_t i = 0; i < clip->tracks.size(); ++i) {
        const AnimationTrack& track = clip->tracks[i];
        Binding& b = bindings[i];
        Node* n = track.path.empty() ? &root : root.Find(track.path);
        b.node = n;
        b.rect = n ? n->GetComponent<UiRect>() : nullptr;
        b.image = n ? n->GetComponent<UiImage>() : nullptr;
        b.text = n ? n->GetComponent<UiText>() : nullptr;
        const char* problem = nullptr;
        if (!n) {
            problem = "no such node below it";
        } else if (track.property == TrackProperty::Fill && !b.image) {
            problem = "the node has no UiImage to fill";
        } else if (track.property == TrackProperty::Color && !b.image && !b.text) {
            problem = "the node has no UiImage or UiText to colour";
        }
        if (problem) {
            AnimationLibrary::LogOnce("Animation clip '" + clip->name + "' on '" + detail::NodePathOf(&root) +
                                      "': track '" + track.path + "': " + problem);
        }
    }
}

void ClipPlayhead::ApplyTracks() {
    for (size_t i = 0; i < bindings.size(); ++i) {
        const AnimationTrack& track = clip->tracks[i];
        const Binding& b = bindings[i];
        Node* n = b.node.Get();
        if (!n) continue;
        const Vec4 v = track.Sample(time);
        switch (track.property) {
            case TrackProperty::Position:
                // The UI layout derives a UI node's local position from its rectangle.
                if (UiRect* rect = b.rect.Get()) {
                    rect->anchoredPosition = Vec2(v.x, v.y);
                } else {
                    n->SetLocalPosition(Vec3(v));
                }
                break;
            case TrackProperty::Rotation:
                n->SetLocalEulerAngles(Vec3(v));
                break;
            case TrackProperty::Scale:
                n->SetLocalScale(Vec3(v));
                break;
            case TrackProperty::Active:
                n->SetActive(v.x >= 0.5f);
                break;
            case TrackProperty::Fill:
                if (UiImage* image = b.image.Get()) image->fillAmount = v.x;
                break;
            case TrackProperty::Color:
                if (UiImage* image = b.image.Get()) image->color = v;
                if (UiText* text = b.text.Get()) text->color = v;
                break;
        }
    }
}

bool ClipPlayhead::FireEvents(const AnimationClip& c, float from, float to, AnimatedBehaviour& owner,
                              uint32_t serial) {
    for (const AnimationEvent& e : c.events) {
        if (e.time <= from) continue;
        if (e.time > to) break;
        Node* node = owner.GetNode();
        bool bound = false;
        // Every component of the node that binds the action hears it, even if the first one
        // disables the animator; only later events are then dropped. Index loop: an action
        // may add components. A node action (SetActive) is the node's, called once.
        const bool onNode = ComponentType::NodeAction(e.action) != nullptr;
        for (size_t i = 0; i < node->Components().size() && !(onNode && bound); ++i) {
            Behaviour* target = node->Components()[i].get();
            if (EngineAccess::Dying(*target)) continue;
            bound = Registry::Invoke(*target, e.action, e.argument) || bound;
        }
        if (!bound) {
            AnimationLibrary::LogOnce("Animation event '" + e.action + "' of clip '" + c.name + "' on '" +
                                      detail::NodePathOf(node) + "': no component binds it");
        }
        if (!owner.StillPlaying(serial)) return false;
    }
    return true;
}

bool ClipPlayhead::Advance(float dt, AnimatedBehaviour& owner) {
    if (!clip) {
        entering = false;
        finished = true;
        return true;
    }
    if (finished) return true;
    // Held for the whole step: an event may replace this clip (and drop the last other owner).
    const std::shared_ptr<const AnimationClip> playing = clip;
    const uint32_t serial = owner.PlaySerial();
    const float length = playing->length;
    // Exclusive lower bound of the events due; below 0 lets events at time 0 fire on entry.
    const float from = entering ? -1.0f : time;
    entering = false;
    dt = std::max(dt, 0.0f);
    elapsed += dt;

    if (!bound) Bind(*owner.GetNode());

    if (!loop) {
        time = std::min(time + dt, length);
        finished = time >= length;
        ApplyTracks();
        if (!owner.StillPlaying(serial)) return false;
        return FireEvents(*playing, from, time, owner, serial);
    }

    const float raw = time + dt;
    int wraps = static_cast<int>(std::floor(raw / length));
    float end = raw - static_cast<float>(wraps) * length;
    if (end < 0.0f) end = 0.0f;
    if (end >= length) {
        end = 0.0f;
        ++wraps;
    }
    time = end;
    ApplyTracks();
    if (!owner.StillPlaying(serial)) return false;
    // Each loop crossed: the rest of the current one, then whole ones, then the part of the
    // last one reached. A loop boundary fires the events at the end and those at 0 again.
    const int loops = std::min(wraps, kMaxLoopsPerStep);
    for (int k = 0; k <= loops; ++k) {
        const float segFrom = k == 0 ? from : -1.0f;
        const float segTo = k == wraps ? end : length;
        if (!FireEvents(*playing, segFrom, segTo, owner, serial)) return false;
    }
    return true;
}

}  // namespace scoop
