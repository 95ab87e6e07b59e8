/*
 * Drives the real game from a recording and decides whether it went the same way. Prepare sets the
 * global state and the data folder, Attach hooks the engine and rewinds the reader, and each
 * PlayFrame feeds in one frame and compares the digest. The first difference is stored in
 * differentAt, which makes Done true and ends the playing. Conclude then turns that, or a
 * comparison of summary and save file, into the verdict. A recording cut from a longer game takes
 * its starting state from its resume data instead of the header's seed and screen.
 */
#include "replay/Replayer.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "feedback/LaunchScreen.h"
#include "replay/ContentHash.h"
#include "replay/DataFolder.h"
#include "replay/ResumePoint.h"
#include "sdk/PublisherSdk.h"
#ifdef SCOOP_SAVE_FAULT_SHIM
#include "state/SaveFaults.h"
#endif
#include "state/SaveSystem.h"

namespace scoop {
namespace {

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", s);
    return text;
}

}  // namespace

Replayer::Replayer(Recording r)
    : recording(std::move(r)), screens(std::make_shared<ReplaySdkHost::Screens>()) {}

// Hashes the content folder and compares it with the header's hash, changing nothing in the game,
// so a refusal here leaves no trace.
bool Replayer::Check(const std::filesystem::path& contentDir, std::string& error) const {
    uint64_t hash = 0;
    if (!ContentHash::Of(contentDir, hash, error)) return false;
    if (hash != recording.header.contentHash) {
        error = "the replay was recorded with other content (its content hash is " +
                ContentHash::Hex(recording.header.contentHash) + ", this game's is " +
                ContentHash::Hex(hash) + "; recorded by " + recording.header.build +
                "): it cannot be played back the same; record it again";
        return false;
    }
    return true;
}

bool Replayer::Prepare(std::string& error) {
#ifdef SCOOP_SAVE_FAULT_SHIM
    SaveFaults faults;
    if (!recording.header.saveFaults.empty() &&
        !SaveFaults::Parse(recording.header.saveFaults, faults, error)) {
        error = "the replay's save faults: " + error;
        return false;
    }
#else
    if (!recording.header.saveFaults.empty()) {
        error = "the replay was recorded with save faults (" + recording.header.saveFaults +
                "), which this build does not have: play it back with the dev preset's build";
        return false;
    }
#endif
    // The fault text has been checked by now, so a recording with bad faults is refused before a
    // file is written.
    if (!DataFolder::Restore(Paths::PersistentDataPath(), recording.files, error)) return false;
#ifdef SCOOP_SAVE_FAULT_SHIM
    // The recorded faults, and only those, whatever the environment asks for.
    SaveFaults::Inject(faults);
#endif
    Application::isFocused = true;
    // A cut recording returns from this branch, so the header's seed, screen and title screen are
    // not applied over the resumed state.
    if (const auto& resume = recording.resume) {
        ResumePoint::PutBackGame(*resume);
        screen = {Screen::width, Screen::height};
        insets = Screen::safeInsets;
        // Frames store their time only when it changes, so the first frame after the cut may rely
        // on the time of the frame before it.
        lastFrameTime = resume->lastFrameTime;
        clock = resume->sdkClock;
        return true;
    }
    Random::InitState(recording.header.seed);
    Screen::width = recording.header.screenWidth;
    Screen::height = recording.header.screenHeight;
    Screen::safeInsets = recording.header.insets;
    // The replay keeps its own copy, because PlayFrame writes it back to Screen on each frame and
    // the recording holds only changes.
    screen = {Screen::width, Screen::height};
    insets = Screen::safeInsets;
    LaunchScreen::pending = recording.header.startScreen;
    return true;
}

// Decodes the first frame with a reader and a time of its own, so it can be called before or
// during the replay without moving it. A frame that holds no screen falls back to the header's.
std::pair<int, int> Replayer::PlayedScreen() const {
    ByteReader r(recording.frames.data(), recording.frames.size());
    ReplayFrame first;
    float time = FrameCodec::kFirstFrameTime;
    if (recording.frameCount > 0 && FrameCodec::Read(r, first, time) && first.screen) return *first.screen;
    return {recording.header.screenWidth, recording.header.screenHeight};
}

std::unique_ptr<SdkHost> Replayer::MakeSdkHost() {
    return std::make_unique<ReplaySdkHost>(screens);
}

void Replayer::Attach(Engine& e) {
    engine = &e;
    digest.Begin();
    tally.Begin(e);
    reader = ByteReader(recording.frames.data(), recording.frames.size());
    if (const auto& resume = recording.resume) {
        ResumePoint::PutBackEngine(*resume);
        // Has to follow tally.Begin, which sets these counts to zero.
        tally.Resume({resume->steps, resume->simulatedSeconds, resume->levelsPlayed, resume->savesWritten});
        // Counted on from where the recording's game had got, once its scene is built.
        e.onSceneActivating = [this](Scene&) {
            // Only the first scene may set the counts; doing it again for a later level would
            // throw away what the replay has counted since.
            if (rebased) return;
            rebased = true;
            digest.Rebase({recording.resume->routines, recording.resume->savesWritten});
        };
    }
}

bool Replayer::PlayFrame(std::optional<float>& stepped) {
    stepped.reset();
    if (!engine || Done()) return false;
    // Checked once, before the first frame of a cut recording: the opened scene must have the
    // recorded index and digest. Otherwise the fault would show up as a difference in frame 0's
    // input, which had no part in it.
    if (recording.resume && played == 0 && !opened) {
        opened = true;
        const Scene* scene = engine->ActiveScene();
        if (!scene || scene->BuildIndex() != recording.resume->scene ||
            digest.Of(*engine) != recording.resume->openDigest) {
            differentAt = 0;
            difference = "the scene it starts from (" + std::to_string(recording.resume->scene) +
                         ") does not open as it did in the recorded game";
            return false;
        }
    }
    if (!FrameCodec::Read(reader, frame, lastFrameTime)) {
        // Decode read every frame already; only a recording changed since could get here.
        differentAt = played;
        difference = "the frame cannot be read";
        return false;
    }
    if (frame.background) {
        Application::isFocused = !*frame.background;
        if (*frame.background) SaveSystem::SyncToDisk();
    }
    // Every frame: the window sets its own screen before the replay's frame.
    if (frame.screen) screen = *frame.screen;
    if (frame.insets) insets = *frame.insets;
    Screen::width = screen.first;
    Screen::height = screen.second;
    Screen::safeInsets = insets;
    const double frameTime = frame.frameTime;
    // The header says which clock the SDK's tick saw. With the clock at 10.0 and a frame of 0.5 s,
    // the tick gets 10.5 if sdkClockAfterFrame is set and 10.0 if not; the clock moves on to 10.5
    // in both cases.
    double tickAt = clock;
    clock += frameTime;
    if (recording.header.sdkClockAfterFrame) tickAt = clock;

    // A fresh list and index for each frame; the three phases below then work through it in order.
    screens->due = frame.closes;
    screens->next = 0;
    screens->Deliver(SdkClose::Phase::BeforeTick);
    PublisherSdk::Instance().Tick(tickAt);
    if (frame.stepped) {
        // Input goes in before Step, so that this step sees it and not the next.
        for (const PointerInput& p : frame.pointers) engine->QueuePointer(p);
        // No stored keys means that just the keys held at the last step are still down.
        const uint32_t keys = frame.keys.value_or(heldKeys);
        Input::SetBits(keys);
        // Keeps the lowest Key::Count bits and drops those above, so they are not repeated in a
        // later frame without stored keys. Five keys would give the mask 31.
        heldKeys = keys & ((1u << static_cast<int>(Key::Count)) - 1);
        engine->Step(frame.frameTime);
        tally.Stepped(frame.frameTime);
        stepped = frame.frameTime;
    }
    screens->Deliver(SdkClose::Phase::AfterTick);
    // Closes left after the last phase were never reached, which is a difference even though no
    // callback failed.
    if (screens->problem.empty() && screens->next != screens->due.size()) {
        screens->problem = "the recording closes an SDK screen that the replay never showed";
    }
    if (!screens->problem.empty()) {
        differentAt = played;
        difference = screens->problem;
        return false;
    }
    // Compared last, after the late closes, as the recorded digest describes the state at the end
    // of the frame.
    if (digest.Of(*engine) != frame.digest) {
        differentAt = played;
        difference =
            "the game's state (random numbers, objects, money, progress, truck, saves) is not the recorded "
            "one";
        return false;
    }
    // Counts only frames that matched, so on a failure it is also the index of the failing frame:
    // after three good frames, differentAt is 3.
    ++played;
    return true;
}

void Replayer::Conclude() {
    if (concluded) return;
    concluded = true;
    // The hook captures this object, so it must not stay on the engine after the replay.
    if (engine && recording.resume) engine->onSceneActivating = nullptr;
    Verdict& v = verdict;
    v.summary = tally.Summary().dump();
    tally.End();
    const std::string at = " of " + std::to_string(recording.frameCount);
    // A difference along the way settles the verdict. The end is not compared, since it would
    // differ as a consequence.
    if (differentAt) {
        v.firstDifferentFrame = differentAt;
        nlohmann::json s = nlohmann::json::parse(v.summary);
        v.what = "the replay differs from the recording at frame " + std::to_string(*differentAt) + at +
                 " (" + Seconds(s.value("simulatedSeconds", 0.0)) + " of play): " + difference;
        return;
    }
    // Stopping early counts as the same: 100 good frames out of 500 pass, with the text saying
    // that the end was left out.
    if (played < recording.frameCount) {
        v.same = true;
        v.what = "played " + std::to_string(played) + at +
                 " frames, each the same as recorded; the end is not compared";
        return;
    }
    if (!recording.ending) {
        v.same = true;
        v.what = "every frame the same as recorded; the recording has no end to compare";
        return;
    }
    // Compared as text, so adding, renaming or rounding a field differently in RunTally::Summary
    // makes existing recordings fail here.
    if (v.summary != recording.ending->summary) {
        v.what = "the summary differs from the recording's:\n  recorded " + recording.ending->summary +
                 "\n  replayed " + v.summary;
        return;
    }
    const std::optional<std::vector<uint8_t>> save = DataFolder::Read(SaveSystem::GetPath());
    // Both sides are optional: no file on either side is a match, a file on one side only is a
    // difference.
    if (save != recording.ending->save) {
        v.what = "the save file differs from the recording's (" +
                 (recording.ending->save ? std::to_string(recording.ending->save->size()) + " bytes"
                                         : std::string("none")) +
                 " recorded, " + (save ? std::to_string(save->size()) + " bytes" : std::string("none")) +
                 " replayed)";
        return;
    }
    v.same = true;
    v.what = "the same " + std::to_string(played) + " frames, summary and save file as recorded";
}

}  // namespace scoop
