/*
 * Turns a clip name into a clip object, hands it to one playhead and steps that playhead on every
 * Advance. A name is looked up among the clips already held in `loaded`, then, if `clips` lists
 * it, through AnimationLibrary. Play and Stop both bump the play serial, which is how Advance
 * learns that a call made during its step changed what is playing.
 */
#include "engine/animation/AnimationPlayer.h"

#include <algorithm>

#include "engine/animation/AnimationLibrary.h"
#include "engine/scene/Fields.h"

namespace scoop {

void AnimationPlayer::OnEnable() {
    AnimatedBehaviour::OnEnable();
    if (playAutomatically) Play();
}

// A clip whose name is already loaded replaces the old object in its slot, so `loaded` keeps one
// clip per name and the next Play finds the new one.
void AnimationPlayer::AddClip(std::shared_ptr<const AnimationClip> c) {
    if (!c) return;
    if (std::find(clips.begin(), clips.end(), c->name) == clips.end()) clips.push_back(c->name);
    for (auto& l : loaded) {
        if (l->name == c->name) {
            l = std::move(c);
            return;
        }
    }
    loaded.push_back(std::move(c));
}

std::shared_ptr<const AnimationClip> AnimationPlayer::Find(std::string_view name) {
    for (const auto& l : loaded) {
        if (l->name == name) return l;
    }
    // A name missing from `clips` is refused without asking the library. A failed library lookup
    // is not remembered here, so the next Play asks again.
    if (std::find(clips.begin(), clips.end(), name) == clips.end()) return nullptr;
    auto c = AnimationLibrary::GetClip(name);
    if (c) loaded.push_back(c);
    return c;
}

bool AnimationPlayer::Play(std::string_view name) {
    auto c = Find(name);
    if (!c) {
        AnimationLibrary::LogOnce("AnimationPlayer on '" + detail::NodePathOf(GetNode()) + "': no clip '" +
                                  std::string(name) + "'");
        return false;
    }
    // Read before the call below: arguments are evaluated in no fixed order, so `c` could already
    // be moved from.
    const bool loop = c->loop;
    playhead.Start(std::move(c), loop);
    playing = true;
    BumpPlaySerial();
    return true;
}

bool AnimationPlayer::Play() {
    // A `clip` that cannot be found makes this return false; it does not fall back to the first of
    // `clips`.
    if (!clip.empty()) return Play(clip);
    if (!clips.empty()) return Play(clips.front());
    return false;
}

void AnimationPlayer::Stop() {
    playhead.Clear();
    playing = false;
    BumpPlaySerial();
}

bool AnimationPlayer::IsPlaying() const {
    return playing;
}

bool AnimationPlayer::IsPlaying(std::string_view name) const {
    return playing && PlayingClip() == name;
}

std::string_view AnimationPlayer::PlayingClip() const {
    return playing && playhead.Clip() ? std::string_view(playhead.Clip()->name) : std::string_view();
}

void AnimationPlayer::Advance(float dt) {
    if (!playing) return;
    const uint32_t serial = PlaySerial();
    playhead.Advance(dt, *this);
    // Over once the end is reached, even if the end event disabled the player; not if it
    // played something else.
    if (PlaySerial() == serial && playhead.Finished()) playing = false;
}

}  // namespace scoop
