#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scoop::sfx {

struct SoundEffect {
    std::string name;  // the clip name; the file is <name>.wav
    std::vector<std::int16_t> samples;  // mono
    int sampleRate = 22050;
};

// Every sound effect the game plays, rendered.
std::vector<SoundEffect> RenderAll();
// The answers to the player's actions: pop, coin, taps, panels, refusal, crunch, fanfares.
std::vector<SoundEffect> FeedbackSounds();
// The loops: the engine's hum and the music.
std::vector<SoundEffect> LoopSounds();

}  // namespace scoop::sfx
