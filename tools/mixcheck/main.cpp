// mixcheck: what a level sounds like with the mix table's levels. The player bot plays a level
// headless while a recording backend takes down every sound (one-shots at their frame, volume
// and pitch; the loops' level and pitch each frame); the sounds are then mixed again offline
// and measured: each sound's heard peak and loudness, the whole mix's peak (it must not clip)
// and the music's loudness against the effects' (it must stay below them). Exit 1 when either
// fails. --wav writes the mix for listening.
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bot/HeadlessGame.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Debug.h"
#include "engine/core/Paths.h"
#include "tools/mixcheck/OfflineMix.h"

namespace {

using namespace scoop;
using scoop::mixcheck::LoopFrame;
using scoop::mixcheck::OfflineMix;

// Uses the same -120 dB floor as the offline mix, so a silent peak prints as a number.
double Db(double level) {
    return level > 1e-6 ? 20.0 * std::log10(level) : -120.0;
}

// Keeps an entry for every frame, empty ones included, so the filtered loops hold their timing and
// give a track as long as the full mix.
std::vector<LoopFrame> Only(const std::vector<LoopFrame>& frames, const std::string& clip) {
    std::vector<LoopFrame> out(frames.size());
    for (std::size_t f = 0; f < frames.size(); ++f) {
        for (const auto& v : frames[f].voices) {
            if (v.clip == clip) out[f].voices.push_back(v);
        }
    }
    return out;
}

bool WriteWav(const std::string& file, const std::vector<float>& samples) {
    std::ofstream out(file, std::ios::binary);
    // Writes the low byte first, as WAV requires: 0x1234 in two bytes becomes 34 12.
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto data = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size counts what follows it: 4 bytes for WAVE, 24 for the format chunk, 8 for the
    // data header and then the samples.
    put(36 + data, 4);
    out.write("WAVEfmt ", 8);
    // Chunk size 16, PCM, one channel, sample rate, bytes per second, 2 bytes per sample frame, 16
    // bits.
    put(16, 4), put(1, 2), put(1, 2), put(OfflineMix::kRate, 4), put(OfflineMix::kRate * 2, 4), put(2, 2),
        put(16, 2);
    out.write("data", 4);
    put(data, 4);
    for (float s : samples) {
        // The mix may exceed full scale, and converting a float that does not fit an int16 is
        // undefined, so it is limited first.
        const float c = s > 1.0f ? 1.0f : s < -1.0f ? -1.0f : s;
        // Going through int16 and then uint16 keeps the two's complement bits without sign
        // extension: -1 becomes 0xFFFF.
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(c * 32767.0f)), 2);
    }
    return static_cast<bool>(out);
}

}  // namespace

// Plays the level, mixes the recording again, prints the table and then judges it. Returns 0 when
// both checks pass, 1 when either fails and 2 when the game does not start.
int main(int argc, char** argv) {
    CLI::App app{"Measures a level's sound mix as the player bot plays it"};
    int level = 1;
    double seconds = 180.0;
    std::string content = Paths::ContentPath().string();
    std::string wav;
    double musicUnder = 6.0;
    app.add_option("--level", level, "Scene index to play")->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", seconds, "Seconds of play")->check(CLI::PositiveNumber);
    app.add_option("--content-dir", content, "The content folder");
    app.add_option("--wav", wav, "Write the offline mix to this WAV file");
    app.add_option("--music-under", musicUnder, "Decibels the music must stay below the effects");
    CLI11_PARSE(app, argc, argv);

    // The game's diagnostic lines would drown the table.
    Debug::SetEchoToStderr(false);
    // The process id keeps parallel runs apart, and the game saves here instead of in the player's
    // own data. It must be set before the game starts.
    const auto data = std::filesystem::temp_directory_path() / ("mixcheck-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    Paths::SetPersistentDataPath(data);
    Paths::SetContentPath(content);
    std::vector<AudioPlay> plays;
    std::vector<LoopFrame> loops;
    {
        HeadlessGame::Options options;
        options.contentDir = content;
        options.level = level;
        options.bot = true;
        HeadlessGame game(options);
        std::string error;
        if (!game.Start(error)) {
            std::fprintf(stderr, "mixcheck: %s\n", error.c_str());
            return 2;
        }
        // Swapped in after Start, so recording begins with the first frame run below. Audio takes
        // ownership; the reference stays usable until the old backend is put back.
        auto owned = std::make_unique<RecordingAudioBackend>();
        RecordingAudioBackend& heard = *owned;
        auto silent = Audio::SetBackend(std::move(owned));
        const auto frames = static_cast<int64_t>(seconds * 60.0);
        // Adds one entry per frame even if nothing plays, because the mixer takes the index as the
        // frame number. Loops that are not playing are left out.
        game.Run(frames, [&] {
            LoopFrame f;
            for (const AudioLoop& l : heard.Loops()) {
                if (l.playing) f.voices.push_back({l.clipName, l.volumeScale, l.pitch});
            }
            loops.push_back(std::move(f));
            heard.Update();
            return false;
        });
        // Must be taken before the next line, which gives up the recording backend.
        plays = heard.Plays();
        Audio::SetBackend(std::move(silent));
    }
    // The game was destroyed at the end of the block above, so it no longer uses the folder.
    std::filesystem::remove_all(data);

    const OfflineMix mix(plays, loops, 60.0);
    // Mixed with no one-shots and a single clip, so the music can be measured by itself.
    const OfflineMix music({}, Only(loops, "Music"), 60.0);
    const OfflineMix engine({}, Only(loops, "EngineHum"), 60.0);
    std::printf("mixcheck: scene %d, %.0f s of the bot's play, mixed again at %d Hz mono\n", level, seconds,
                OfflineMix::kRate);
    std::printf("  %-20s %7s %6s %12s %12s\n", "sound", "heard at", "plays", "peak dBFS", "RMS dBFS");
    for (const auto& [name, h] : mix.Sounds()) {
        const std::string plays = h.loop ? "loop" : std::to_string(h.plays);
        std::printf("  %-20s %7.3f %6s %12.1f %12.1f\n", name.c_str(), h.gain, plays.c_str(), Db(h.peak),
                    h.rmsDb);
    }
    // Only windows with sound count, so pauses between effects do not make them seem quieter. The
    // list is sorted, so the middle element is the median; with 10 windows it is the sixth.
    const auto effects = OfflineMix::WindowsDb(mix.OneShots(), 0.4);
    const double effectsDb = effects.empty() ? -120.0 : effects[effects.size() / 2];
    const double musicDb = OfflineMix::RmsDb(music.Loops());
    const double peakDb = Db(OfflineMix::Peak(mix.Both()));
    std::printf("  music alone: RMS %.1f dBFS; engine alone: RMS %.1f dBFS\n", musicDb,
                OfflineMix::RmsDb(engine.Loops()));
    std::printf("  effects: the median 0.4 s window with sound is %.1f dBFS (%zu windows)\n", effectsDb,
                effects.size());
    std::printf("  the whole mix: peak %.1f dBFS, RMS %.1f dBFS\n", peakDb, OfflineMix::RmsDb(mix.Both()));
    // Written before the checks, so a mix that fails can still be listened to.
    if (!wav.empty() && !WriteWav(wav, mix.Both()))
        std::fprintf(stderr, "mixcheck: cannot write %s\n", wav.c_str());

    int failed = 0;
    // 0 dBFS is a sample of exactly 1.0, and merely reaching it already fails.
    if (peakDb >= 0.0) {
        std::printf("mixcheck: FAILED: the mix clips (peak %.1f dBFS)\n", peakDb);
        ++failed;
    }
    // With effects at -18 dBFS and a margin of 6, music at -24 passes and at -23 fails. Without
    // any effect window there is nothing to compare against, so that fails too.
    if (effects.empty() || musicDb > effectsDb - musicUnder) {
        std::printf("mixcheck: FAILED: the music (%.1f dBFS) is not %.0f dB below the effects (%.1f dBFS)\n",
                    musicDb, musicUnder, effectsDb);
        ++failed;
    }
    if (!failed)
        std::printf("mixcheck: no clipping; the music %.1f dB below the effects\n", effectsDb - musicDb);
    return failed ? 1 : 0;
}
