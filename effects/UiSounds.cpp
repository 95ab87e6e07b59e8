/*
 * Polls the click counter and the panels once a frame and plays a sound where they differ from the
 * frame before. Several clicks within one frame make one tap.
 */
#include "effects/UiSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"

namespace scoop {
namespace {

void PlayIfSet(const Ref<AudioSource>& source) {
    if (AudioSource* s = source.Get()) s->PlayOneShot(1.0f);
}

}  // namespace

void UiSounds::LateUpdate() {
    const UiSystem* ui = GetScene()->FindSystem<UiSystem>();
    const unsigned long long now = ui ? ui->ClickCount() : 0;
    if (primed && now != clicks) PlayIfSet(tap);
    clicks = now;

    shown.resize(panels.size(), false);
    for (size_t i = 0; i < panels.size(); ++i) {
        const Node* panel = panels[i].Get();
        // A panel that is unset or gone counts as closed, so losing an open one plays the close
        // sound.
        const bool on = panel && panel->ActiveInHierarchy();
        if (primed && on != shown[i]) PlayIfSet(on ? open : close);
        shown[i] = on;
    }
    primed = true;
}

}  // namespace scoop
