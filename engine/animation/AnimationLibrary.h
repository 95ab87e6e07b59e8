#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace scoop {

class AnimationClip;
class AnimatorController;

// Process-wide animation assets by name, loaded on first use and kept:
//   controllers  <content>/animators/<Name>.json
//   clips        <content>/animations/<Name>.json
// <content> is the running Engine's content folder, else Paths::ContentPath(). Assets added
// in code (tests) take precedence over files. A file that fails to load is reported once
// (through the debug log) and stays failed until Clear.
class AnimationLibrary {
public:
    static std::shared_ptr<const AnimatorController> GetController(std::string_view name);
    static std::shared_ptr<const AnimationClip> GetClip(std::string_view name);
    // As above, with what went wrong in `error` instead of the log.
    static std::shared_ptr<const AnimatorController> GetController(std::string_view name, std::string& error);
    static std::shared_ptr<const AnimationClip> GetClip(std::string_view name, std::string& error);

    static void AddController(std::shared_ptr<const AnimatorController> controller);
    static void AddClip(std::shared_ptr<const AnimationClip> clip);
    // Forgets every asset and every once-only warning.
    static void Clear();

    // The running engine's content folder, else Paths::ContentPath(). The Engine sets it while it
    // runs (empty when none does).
    static std::filesystem::path ContentDir();
    static void SetRunningContentDir(std::filesystem::path dir);

    // Logs a line the first time it is seen: bad content is reported once, not every frame.
    static void LogOnce(const std::string& line);
};

}  // namespace scoop
