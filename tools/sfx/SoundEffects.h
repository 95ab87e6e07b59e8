#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scoop::sfx {

struct SoundEffect {
    std::string name;  // the clip name; the file is <name>.wav
    std::vector<std::int16_t> samples;  // mono at SfxBuffer::kSampleRate
};

// Every sound effect the game plays, rendered.
std::vector<SoundEffect> RenderAll();

}  // namespace scoop::sfx
