#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace scoop {

// A sound held in memory as interleaved 16-bit PCM, mono or stereo. Float WAV files are
// converted on load, so every backend uploads one format.
class AudioClip {
public:
    AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);

    // A copy is a different clip for the backends' buffer caches; a move keeps the identity.
    AudioClip(const AudioClip& other);
    AudioClip& operator=(const AudioClip& other);
    AudioClip(AudioClip&& other) noexcept;
    AudioClip& operator=(AudioClip&& other) noexcept;
    ~AudioClip() = default;

    // Reads a RIFF/WAVE file: PCM 16-bit or IEEE float 32-bit, mono or stereo, plain or
    // WAVE_FORMAT_EXTENSIBLE. On failure returns nothing and sets error to a message that
    // starts with the file's path.
    static std::optional<AudioClip> LoadWav(const std::filesystem::path& file, std::string name,
                                            std::string& error);
    // The same from bytes already in memory; label names the source in error messages.
    static std::optional<AudioClip> ParseWav(const std::vector<std::uint8_t>& bytes, std::string name,
                                             const std::string& label, std::string& error);

    const std::string& Name() const { return name; }
    int Channels() const { return channels; }
    int SampleRate() const { return sampleRate; }
    // Interleaved: frame i, channel c is Samples()[i * Channels() + c].
    const std::vector<std::int16_t>& Samples() const { return samples; }
    std::size_t FrameCount() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    float Duration() const;

    // Unique per clip object for the life of the process; backends key their buffers by it
    // because a clip's address can be reused after it is freed.
    std::uint64_t Id() const { return id; }

private:
    static std::uint64_t NextId();

    std::string name;
    int channels = 1;
    int sampleRate = 0;
    std::vector<std::int16_t> samples;
    std::uint64_t id;
};

}  // namespace scoop
