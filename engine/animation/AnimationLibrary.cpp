/*
 * Finds animator controllers and clips by name and keeps them until Clear. Both kinds go through
 * one template, which looks at assets added in code, then at files already tried, and only then
 * reads from disk; a failed read is stored like a good one. The overloads with an error parameter
 * hand the reason to the caller, and those without it log the reason once. The state is shared by
 * the whole process and has no lock, so calls must not overlap between threads.
 */
#include "engine/animation/AnimationLibrary.h"

#include <map>
#include <set>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationLoader.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Debug.h"
#include "engine/core/Paths.h"

namespace scoop {

namespace {

template <class T>
struct Cache {
    // std::less<> lets find take a string_view without building a string first.
    std::map<std::string, std::shared_ptr<const T>, std::less<>> added;
    // By file path, so two engines with different content folders do not mix.
    struct Loaded {
        std::shared_ptr<const T> asset;
        // Kept beside a null asset, so a later request gives the same reason without reading the
        // file again.
        std::string error;
    };
    std::map<std::string, Loaded, std::less<>> loaded;
};

struct LibraryState {
    Cache<AnimatorController> controllers;
    Cache<AnimationClip> clips;
    std::set<std::string, std::less<>> warned;
};

LibraryState& State() {
    static LibraryState s;
    return s;
}

template <class T, class LoadFn>
std::shared_ptr<const T> Get(Cache<T>& cache, std::string_view name, const char* folder, const char* kind,
                             std::string& error, LoadFn load) {
    // This return leaves error as the caller passed it. It also comes before the empty-name test,
    // so an asset added under an empty name can still be found.
    if (auto it = cache.added.find(name); it != cache.added.end()) return it->second;
    if (name.empty()) {
        error = std::string("no ") + kind + " named";
        return nullptr;
    }
    const std::filesystem::path file =
        AnimationLibrary::ContentDir() / folder / (std::string(name) + ".json");
    // The key is the whole path: "Chef" in "animators" becomes <content>/animators/Chef.json, so a
    // change of content folder leads to new entries.
    const std::string key = file.string();
    auto it = cache.loaded.find(key);
    if (it == cache.loaded.end()) {
        typename Cache<T>::Loaded entry;
        // Loading a controller can call GetClip and so run this template again for the clip cache.
        // The entry is inserted only after load returns.
        entry.asset = load(file, entry.error);
        it = cache.loaded.emplace(key, std::move(entry)).first;
    }
    error = it->second.error;
    return it->second.asset;
}

}  // namespace

namespace {
// Never destroyed: an engine held by a static (a benchmark's fixture) clears it at exit, after
// a plain static would be gone.
std::filesystem::path& RunningContentDir() {
    static auto* dir = new std::filesystem::path();
    return *dir;
}
}  // namespace

std::filesystem::path AnimationLibrary::ContentDir() {
    if (!RunningContentDir().empty()) return RunningContentDir();
    return Paths::ContentPath();
}

void AnimationLibrary::SetRunningContentDir(std::filesystem::path dir) { RunningContentDir() = std::move(dir); }

std::shared_ptr<const AnimatorController> AnimationLibrary::GetController(std::string_view name,
                                                                          std::string& error) {
    return Get(
        State().controllers, name, "animators", "animator controller", error,
        [](const std::filesystem::path& file, std::string& e) -> std::shared_ptr<const AnimatorController> {
            return AnimationLoader::LoadControllerFile(file, e);
        });
}

std::shared_ptr<const AnimationClip> AnimationLibrary::GetClip(std::string_view name, std::string& error) {
    return Get(State().clips, name, "animations", "animation clip", error,
               [](const std::filesystem::path& file, std::string& e) -> std::shared_ptr<const AnimationClip> {
                   return AnimationLoader::LoadClipFile(file, e);
               });
}

std::shared_ptr<const AnimatorController> AnimationLibrary::GetController(std::string_view name) {
    std::string error;
    auto c = GetController(name, error);
    if (!c) LogOnce("Animator controller '" + std::string(name) + "' not loaded: " + error);
    return c;
}

std::shared_ptr<const AnimationClip> AnimationLibrary::GetClip(std::string_view name) {
    std::string error;
    auto c = GetClip(name, error);
    if (!c) LogOnce("Animation clip '" + std::string(name) + "' not loaded: " + error);
    return c;
}

void AnimationLibrary::AddController(std::shared_ptr<const AnimatorController> controller) {
    if (!controller) return;
    // std::move is only a cast here: the pointer is taken by the assignment, after the name has
    // been read as the key. A second asset of the same name replaces the first.
    State().controllers.added[controller->name] = std::move(controller);
}

void AnimationLibrary::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    State().clips.added[clip->name] = std::move(clip);
}

// Drops only the library's own references. Whoever still holds a shared_ptr keeps the old asset,
// while the next Get reads the file afresh.
void AnimationLibrary::Clear() {
    LibraryState& s = State();
    s.controllers = {};
    s.clips = {};
    s.warned.clear();
}

void AnimationLibrary::LogOnce(const std::string& line) {
    // insert reports true only for a new line. The whole text is compared, so the same asset
    // failing for another reason is logged again.
    if (State().warned.insert(line).second) Debug::Log(line);
}

}  // namespace scoop
