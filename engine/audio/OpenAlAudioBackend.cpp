/*
 * Plays one-shots by pairing a cached OpenAL buffer, which holds a clip's samples, with a source
 * from a fixed pool. Open builds device, context and sources in that order, and the destructor
 * takes them down in reverse. A play is checked first, then gets its buffer, then a source, so a
 * rejected one disturbs nothing already sounding. Calls that touch sources, buffers or the
 * listener first make this backend's context current, because OpenAL applies them to whichever
 * context is current.
 */
#include "engine/audio/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"

namespace scoop {

struct OpenAlAudioBackend::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string deviceName;
    std::vector<ALuint> sources;
    std::vector<std::string> sourceClips;  // parallel to sources
    std::size_t cursor = 0;                // where the next search for a source starts
    // Keyed by AudioClip::Id(); 0 marks a clip whose upload failed, so it is not retried.
    std::map<std::uint64_t, ALuint> buffers;
    bool reportedBadPitch = false;
    bool reportedBadVolume = false;
    bool reportedAlError = false;

    // Another backend or library may have switched the process-wide context.
    void MakeCurrent() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    // alGetError returns the recorded error and clears it, so one check can cover several calls
    // before it. Only the first failure is logged, which keeps a fault that repeats on every play
    // from flooding the log.
    bool CheckAl(const char* what) {
        ALenum code = alGetError();
        if (code == AL_NO_ERROR) return true;
        if (!reportedAlError) {
            reportedAlError = true;
            Debug::Log(std::string("OpenAL: ") + what + " failed (error 0x" + ToHex(code) + ")");
        }
        return false;
    }

    static std::string ToHex(ALenum code) {
        static const char digits[] = "0123456789ABCDEF";
        std::string text;
        // Takes four bits at a time from the top: 0xA003 gives A, 0, 0, 3 at shifts 12, 8, 4 and
        // 0.
        for (int shift = 12; shift >= 0; shift -= 4) text += digits[(code >> shift) & 0xF];
        return text;
    }

    bool IsBusy(ALuint source) const {
        // The preset value makes a source count as free if the query fails and writes nothing.
        ALint state = AL_INITIAL;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING || state == AL_PAUSED;
    }

    ALuint BufferFor(const AudioClip& clip) {
        auto found = buffers.find(clip.Id());
        if (found != buffers.end()) return found->second;
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (CheckAl("alGenBuffers")) {
            const auto& samples = clip.Samples();
            ALenum format = clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
            // The size is in bytes over both channels: 100 stereo frames are 200 samples, so 400
            // bytes. OpenAL copies the data during this call.
            alBufferData(buffer, format, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(samples[0])),
                         clip.SampleRate());
            if (!CheckAl("alBufferData")) {
                alDeleteBuffers(1, &buffer);
                buffer = 0;
            }
        } else {
            buffer = 0;
        }
        if (buffer == 0) Debug::Log("OpenAL: cannot load clip \"" + clip.Name() + "\" into a buffer");
        buffers.emplace(clip.Id(), buffer);
        return buffer;
    }

    // Picks a pool index and moves the cursor past it. With 4 sources, cursor 3, source 3 busy and
    // source 0 free, the search tests 3, then 0, returns 0 and leaves the cursor at 1. If all four
    // are busy, it returns 3 and the cursor wraps to 0. The pool must not be empty, or the modulo
    // divides by zero; Open refuses an empty pool.
    std::size_t TakeSource() {
        std::size_t count = sources.size();
        std::size_t chosen = cursor;
        for (std::size_t i = 0; i < count; ++i) {
            std::size_t index = (cursor + i) % count;
            if (!IsBusy(sources[index])) {
                chosen = index;
                break;
            }
        }
        cursor = (chosen + 1) % count;
        return chosen;
    }
};

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open(std::string& error, int voiceCount) {
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(nullptr);
    if (!impl->device) {
        error = "OpenAL: cannot open the default audio device";
        return nullptr;
    }
    const ALCchar* name = alcGetString(impl->device, ALC_DEVICE_SPECIFIER);
    // Building a std::string from a null pointer is undefined, hence the fallback.
    impl->deviceName = name ? name : "";
    impl->context = alcCreateContext(impl->device, nullptr);
    if (!impl->context || !alcMakeContextCurrent(impl->context)) {
        error = "OpenAL: cannot create a context on device \"" + impl->deviceName + "\"";
        // The context has to go before the device, since a device that still has a context does
        // not close.
        if (impl->context) alcDestroyContext(impl->context);
        alcCloseDevice(impl->device);
        return nullptr;
    }
    alGetError();  // start from a clean error state

    // A voiceCount of zero or less still asks for one source.
    for (int i = 0; i < std::max(voiceCount, 1); ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) break;  // the device has fewer sources; use what it gave
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_MAX_GAIN, kMaxVolumeScale);
        impl->sources.push_back(source);
    }
    // Reached when even the first source could not be made; later failures just leave a smaller
    // pool.
    if (impl->sources.empty()) {
        error = "OpenAL: device \"" + impl->deviceName + "\" gave no sources";
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(impl->context);
        alcCloseDevice(impl->device);
        return nullptr;
    }
    // Keeps the names parallel to the sources, so an index from TakeSource is valid in both
    // vectors.
    impl->sourceClips.resize(impl->sources.size());
    alListenerf(AL_GAIN, 1.0f);
    // The constructor is private, so std::make_unique cannot call it.
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(std::move(impl)));
}

OpenAlAudioBackend::OpenAlAudioBackend(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    impl->MakeCurrent();
    // Sources first: a buffer still attached to a source cannot be deleted.
    for (ALuint source : impl->sources) alSourceStop(source);
    alDeleteSources(static_cast<ALsizei>(impl->sources.size()), impl->sources.data());
    for (const auto& [id, buffer] : impl->buffers) {
        // A stored 0 records a failed upload, so there is no buffer to delete.
        if (buffer != 0) alDeleteBuffers(1, &buffer);
    }
    // A context must not be current when it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(impl->context);
    if (!alcCloseDevice(impl->device)) Debug::Log("OpenAL: the device refused to close");
}

void OpenAlAudioBackend::PlayOneShot(const AudioClip& clip, float volumeScale, float pitch) {
    if (!(pitch > 0.0f)) {  // also NaN
        if (!impl->reportedBadPitch) {
            impl->reportedBadPitch = true;
            Debug::Log("OpenAL: one-shot of \"" + clip.Name() + "\" skipped: pitch " + std::to_string(pitch) +
                       " is not above 0");
        }
        return;
    }
    // The negated test catches NaN as well as negative values. Zero passes here and is dropped
    // below without a log line, as it is an ordinary level.
    if (!(volumeScale >= 0.0f)) {
        if (!impl->reportedBadVolume) {
            impl->reportedBadVolume = true;
            Debug::Log("OpenAL: one-shot of \"" + clip.Name() + "\" skipped: volume scale " +
                       std::to_string(volumeScale) + " is not a level");
        }
        return;
    }
    if (volumeScale == 0.0f || clip.FrameCount() == 0) return;

    impl->MakeCurrent();
    // Fetched before a source is taken, so a clip that cannot be uploaded neither cuts off a
    // playing sound nor moves the cursor.
    ALuint buffer = impl->BufferFor(clip);
    if (buffer == 0) return;

    std::size_t index = impl->TakeSource();
    ALuint source = impl->sources[index];
    // AL_BUFFER may only change on a stopped source.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // Only the upper ends need clamping, as the checks above settled the lower ones: pitch 300
    // plays at 255 and volume scale 20 at 16.
    alSourcef(source, AL_PITCH, std::min(pitch, kMaxPitch));
    alSourcef(source, AL_GAIN, std::min(volumeScale, kMaxVolumeScale));
    alSourcePlay(source);
    impl->sourceClips[index] = clip.Name();
    impl->CheckAl("playing a one-shot");
}

// Only the listener's gain changes. Sources keep advancing while muted, so unmuting lets a long
// sound be heard from where it has got to, not from its start.
void OpenAlAudioBackend::SetMuted(bool value) {
    muted = value;
    impl->MakeCurrent();
    alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
}

int OpenAlAudioBackend::PlayingCount() const {
    impl->MakeCurrent();
    int count = 0;
    for (ALuint source : impl->sources) {
        if (impl->IsBusy(source)) ++count;
    }
    return count;
}

// Gain and pitch are the values OpenAL holds, after clamping, so a play at scale 20 reads back as
// 16. The clip name stays after the sound has ended; the playing flag tells the two cases apart.
std::vector<OpenAlAudioBackend::Voice> OpenAlAudioBackend::Voices() const {
    impl->MakeCurrent();
    std::vector<Voice> voices;
    for (std::size_t i = 0; i < impl->sources.size(); ++i) {
        Voice voice;
        voice.clipName = impl->sourceClips[i];
        voice.playing = impl->IsBusy(impl->sources[i]);
        alGetSourcef(impl->sources[i], AL_GAIN, &voice.gain);
        alGetSourcef(impl->sources[i], AL_PITCH, &voice.pitch);
        voices.push_back(std::move(voice));
    }
    return voices;
}

const std::string& OpenAlAudioBackend::DeviceName() const { return impl->deviceName; }

}  // namespace scoop
