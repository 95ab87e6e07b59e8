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
    std::vector<std::uint32_t> loopOf;     // parallel to sources: the loop holding it, 0 if none
    // Parallel to sources: a loop's pitch and gain as last given to OpenAL.
    std::vector<float> loopPitch, loopGain;
    std::uint32_t nextLoop = 1;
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

    // A source for a new sound: a free one from the cursor on, else the next one in turn that
    // no loop holds. Returns sources.size() when loops hold every source.
    std::size_t TakeSource() {
        std::size_t count = sources.size();
        std::size_t chosen = count;
        for (std::size_t i = 0; i < count; ++i) {
            std::size_t index = (cursor + i) % count;
            if (loopOf[index] != 0) continue;
            if (chosen == count) chosen = index;
            if (!IsBusy(sources[index])) {
                chosen = index;
                break;
            }
        }
        if (chosen < count) cursor = (chosen + 1) % count;
        return chosen;
    }

    // Starts the clip on a source of its own; returns its index, sources.size() when none is
    // free or the clip has no buffer.
    std::size_t Start(const AudioClip& clip, float volumeScale, float pitch, bool looping) {
        MakeCurrent();
        const ALuint buffer = BufferFor(clip);
        const std::size_t index = buffer == 0 ? sources.size() : TakeSource();
        if (index == sources.size()) return index;
        const ALuint source = sources[index];
        // AL_BUFFER may only change on a stopped source.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
        alSourcef(source, AL_PITCH, std::min(pitch, kMaxPitch));
        alSourcef(source, AL_GAIN, std::min(volumeScale, kMaxVolumeScale));
        alSourcePlay(source);
        sourceClips[index] = clip.Name();
        return index;
    }

    std::size_t LoopSource(std::uint32_t voice) const {
        if (voice == 0) return sources.size();
        for (std::size_t i = 0; i < sources.size(); ++i) {
            if (loopOf[i] == voice) return i;
        }
        return sources.size();
    }

    bool ValidLevels(const std::string& clipName, float volumeScale, float pitch) {
        if (!(pitch > 0.0f)) {  // also NaN
            if (!reportedBadPitch) {
                reportedBadPitch = true;
                Debug::Log("OpenAL: \"" + clipName + "\" skipped: pitch " + std::to_string(pitch) +
                           " is not above 0");
            }
            return false;
        }
        if (!(volumeScale >= 0.0f)) {
            if (!reportedBadVolume) {
                reportedBadVolume = true;
                Debug::Log("OpenAL: \"" + clipName + "\" skipped: volume scale " +
                           std::to_string(volumeScale) + " is not a level");
            }
            return false;
        }
        return true;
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
    impl->deviceName = name ? name : "";
    impl->context = alcCreateContext(impl->device, nullptr);
    if (!impl->context || !alcMakeContextCurrent(impl->context)) {
        error = "OpenAL: cannot create a context on device \"" + impl->deviceName + "\"";
        if (impl->context) alcDestroyContext(impl->context);
        alcCloseDevice(impl->device);
        return nullptr;
    }
    alGetError();  // start from a clean error state

    for (int i = 0; i < std::max(voiceCount, 1); ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) break;  // the device has fewer sources; use what it gave
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_MAX_GAIN, kMaxVolumeScale);
        // A setting this OpenAL lacks (the browser's has no AL_MAX_GAIN above 1) leaves the
        // source usable; its error must not be read as the next source's failure, which left
        // the browser with a single source for every sound.
        alGetError();
        impl->sources.push_back(source);
    }
    if (impl->sources.empty()) {
        error = "OpenAL: device \"" + impl->deviceName + "\" gave no sources";
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(impl->context);
        alcCloseDevice(impl->device);
        return nullptr;
    }
    impl->sourceClips.resize(impl->sources.size());
    impl->loopOf.assign(impl->sources.size(), 0);
    impl->loopPitch.assign(impl->sources.size(), 0.0f);
    impl->loopGain.assign(impl->sources.size(), 0.0f);
    alListenerf(AL_GAIN, 1.0f);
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
    if (!impl->ValidLevels(clip.Name(), volumeScale, pitch)) return;
    if (volumeScale == 0.0f || clip.FrameCount() == 0) return;
    const std::size_t index = impl->Start(clip, volumeScale, pitch, false);
    if (index < impl->sources.size()) impl->CheckAl("playing a one-shot");
}

std::uint32_t OpenAlAudioBackend::StartLoop(const AudioClip& clip, float volumeScale, float pitch) {
    if (!impl->ValidLevels(clip.Name(), volumeScale, pitch) || clip.FrameCount() == 0) return 0;
    // One source always stays with the one-shots.
    std::size_t held = 0;
    for (std::uint32_t loop : impl->loopOf) held += loop != 0 ? 1 : 0;
    if (held + 1 >= impl->sources.size()) return 0;
    const std::size_t index = impl->Start(clip, volumeScale, pitch, true);
    if (index == impl->sources.size()) return 0;
    if (!impl->CheckAl("starting a loop")) {
        alSourceStop(impl->sources[index]);
        return 0;
    }
    const std::uint32_t voice = impl->nextLoop++;
    impl->loopOf[index] = voice;
    impl->loopPitch[index] = pitch;
    impl->loopGain[index] = volumeScale;
    return voice;
}

void OpenAlAudioBackend::SetLoop(std::uint32_t voice, float volumeScale, float pitch) {
    const std::size_t index = impl->LoopSource(voice);
    if (index == impl->sources.size()) return;
    // A bad level leaves the loop as it was, with one log line.
    if (!impl->ValidLevels(impl->sourceClips[index], volumeScale, pitch)) return;
    // The engine's hum follows the truck's speed every frame; a change nobody could hear is
    // not passed on (in the browser each one reaches Web Audio through JavaScript).
    constexpr float kUnheard = 0.002f;
    const bool pitchSame = std::fabs(pitch - impl->loopPitch[index]) <= kUnheard * impl->loopPitch[index];
    const bool gainSame = std::fabs(volumeScale - impl->loopGain[index]) <= kUnheard * std::max(impl->loopGain[index], 0.05f);
    if (pitchSame && gainSame) return;
    impl->MakeCurrent();
    if (!pitchSame) {
        alSourcef(impl->sources[index], AL_PITCH, std::min(pitch, kMaxPitch));
        impl->loopPitch[index] = pitch;
    }
    if (!gainSame) {
        alSourcef(impl->sources[index], AL_GAIN, std::min(volumeScale, kMaxVolumeScale));
        impl->loopGain[index] = volumeScale;
    }
    impl->CheckAl("changing a loop");
}

void OpenAlAudioBackend::StopLoop(std::uint32_t voice) {
    const std::size_t index = impl->LoopSource(voice);
    if (index == impl->sources.size()) return;
    impl->MakeCurrent();
    alSourceStop(impl->sources[index]);
    alSourcei(impl->sources[index], AL_LOOPING, AL_FALSE);
    impl->loopOf[index] = 0;
    impl->CheckAl("stopping a loop");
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

std::vector<OpenAlAudioBackend::Voice> OpenAlAudioBackend::Voices() const {
    impl->MakeCurrent();
    std::vector<Voice> voices;
    for (std::size_t i = 0; i < impl->sources.size(); ++i) {
        Voice voice;
        voice.clipName = impl->sourceClips[i];
        voice.playing = impl->IsBusy(impl->sources[i]);
        alGetSourcef(impl->sources[i], AL_GAIN, &voice.gain);
        alGetSourcef(impl->sources[i], AL_PITCH, &voice.pitch);
        voice.looping = impl->loopOf[i] != 0;
        voices.push_back(std::move(voice));
    }
    return voices;
}

const std::string& OpenAlAudioBackend::DeviceName() const { return impl->deviceName; }

}  // namespace scoop
