/*
 * Works out the data and content directories afresh on each call: an override set in the process
 * wins, then environment variables, then a fallback. The overrides sit in function-local statics,
 * so they are constructed on first use.
 */
#include "engine/core/Paths.h"

#include <cstdlib>
#include <optional>
#include <system_error>

#include "engine/core/Debug.h"

#ifndef SCOOP_DEFAULT_CONTENT_DIR
#define SCOOP_DEFAULT_CONTENT_DIR ""
#endif

namespace scoop {
namespace {

std::optional<std::filesystem::path>& DataOverride() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}

std::optional<std::filesystem::path>& ContentOverride() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}

std::filesystem::path FromEnvironment() {
    // An empty variable counts as unset and falls through to the next choice.
    if (const char* d = std::getenv("SCOOP_DATA_DIR"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "scoop";
    if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/scoop";
    return std::filesystem::current_path() / "scoop-data";
}

}  // namespace

std::filesystem::path Paths::PersistentDataPath() {
    std::filesystem::path dir = DataOverride() ? *DataOverride() : FromEnvironment();
    std::error_code ec;
    // With an error_code a failure does not throw; it is logged once per process and the path is
    // still returned.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        static bool reported = false;
        if (!reported) {
            reported = true;
            Debug::Log("Cannot create data directory " + dir.string() + ": " + ec.message());
        }
    }
    return dir;
}

void Paths::SetPersistentDataPath(const std::filesystem::path& dir) { DataOverride() = dir; }

void Paths::ResetPersistentDataPath() { DataOverride().reset(); }

std::filesystem::path Paths::ContentPath() {
    if (ContentOverride()) return *ContentOverride();
    if (const char* d = std::getenv("SCOOP_CONTENT_DIR"); d && *d) return d;
    std::error_code ec;
    std::filesystem::path built = SCOOP_DEFAULT_CONTENT_DIR;
    // The compiled-in directory counts only while it exists; otherwise the executable's own link
    // is read, and if that fails the result is relative to the working directory.
    if (!built.empty() && std::filesystem::is_directory(built, ec)) return built;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.parent_path() / "content";
    return "content";
}

void Paths::SetContentPath(const std::filesystem::path& dir) { ContentOverride() = dir; }

}  // namespace scoop
