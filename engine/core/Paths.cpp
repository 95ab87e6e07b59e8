/*
 * Decides where the game keeps its data and where it finds its content. An override set by the
 * program wins in both cases. Without one, the data folder comes from a snapshot of the process
 * environment, which ChooseDataFolder turns into a folder, the name of its source and perhaps a
 * problem. PersistentDataPath also creates that folder, while DataFolderProblem only reports on
 * it. Just the overrides are remembered, so a change in the environment shows at the next call.
 */
#include "engine/core/Paths.h"

#include <pwd.h>
#include <unistd.h>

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

// Unset and set-to-empty both come back as an empty string, so the choice below has one case to
// test for.
std::string Variable(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Something at the path that is not a folder; the folder itself may be missing.
bool NotAFolder(const std::filesystem::path& p) {
    // The error_code form keeps a failed lookup from throwing. Links are followed, so a link to a
    // folder passes as a folder.
    std::error_code ec;
    const auto status = std::filesystem::status(p, ec);
    return std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

}  // namespace

Paths::Environment Paths::Environment::OfProcess() {
    Environment env;
    env.scoopDataDir = Variable("SCOOP_DATA_DIR");
    env.xdgDataHome = Variable("XDG_DATA_HOME");
    env.home = Variable("HOME");
#ifndef __EMSCRIPTEN__
    // getpwuid returns null when the user has no entry in the database; accountHome then stays
    // empty and is passed over.
    if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir)
        env.accountHome = account->pw_dir;
#endif
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (!ec) env.workingFolder = cwd.string();
    return env;
}

Paths::DataFolder Paths::ChooseDataFolder(const Environment& env) {
    DataFolder out;
    // The base is checked before the folder below it, so that the message blames the value the
    // user set. XDG_DATA_HOME=/srv/x gives /srv/x/scoop, but if /srv/x is a file the problem names
    // /srv/x.
    auto named = [&](const std::string& base, const char* source, const std::filesystem::path& below) {
        out.source = source;
        // Joining an empty path would add a trailing slash, so the base is then used as it is.
        out.dir = below.empty() ? std::filesystem::path(base) : std::filesystem::path(base) / below;
        if (NotAFolder(base)) {
            out.problem = std::string(source) + ": " + base + " is not a folder";
        } else if (NotAFolder(out.dir)) {
            out.problem = std::string(source) + ": " + out.dir.string() + " is not a folder";
        }
        return out;
    };
    // The first usable name is final: if it has a problem, that is reported and no later candidate
    // is tried. This variable may be relative, unlike the three after it.
    if (!env.scoopDataDir.empty()) return named(env.scoopDataDir, "SCOOP_DATA_DIR", {});
    if (std::filesystem::path(env.xdgDataHome).is_absolute())
        return named(env.xdgDataHome, "XDG_DATA_HOME", "scoop");
    if (std::filesystem::path(env.home).is_absolute()) return named(env.home, "HOME", ".local/share/scoop");
    if (std::filesystem::path(env.accountHome).is_absolute())
        return named(env.accountHome, "the account's home folder", ".local/share/scoop");
    if (!env.workingFolder.empty()) return named(env.workingFolder, "the working folder", "scoop-data");
    out.problem =
        "no folder to keep the save in: HOME and XDG_DATA_HOME are unset or relative and the working "
        "folder is gone; give --data-dir or SCOOP_DATA_DIR";
    return out;
}

std::string Paths::DataFolderProblem() {
    if (DataOverride()) return {};  // --data-dir is checked where it is given
    return ChooseDataFolder(Environment::OfProcess()).problem;
}

std::filesystem::path Paths::PersistentDataPath() {
    std::filesystem::path dir =
        DataOverride() ? *DataOverride() : ChooseDataFolder(Environment::OfProcess()).dir;
    // Never the file system's root: with nowhere to go, a folder of its own beside wherever this runs.
    if (dir.empty()) dir = "scoop-data";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        // The data path may be asked for many times, so the failure is logged once per process.
        // The path is returned all the same, and later file calls there report their own errors.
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
    // A variable set to nothing counts as unset.
    if (const char* d = std::getenv("SCOOP_CONTENT_DIR"); d && *d) return d;
    std::error_code ec;
    std::filesystem::path built = SCOOP_DEFAULT_CONTENT_DIR;
    // The built-in folder is used only if it exists on this machine, so a program moved elsewhere
    // goes on to look beside its executable.
    if (!built.empty() && std::filesystem::is_directory(built, ec)) return built;
    // On Linux this link names the running executable. Where it cannot be read, content is looked
    // for relative to the working folder.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.parent_path() / "content";
    return "content";
}

void Paths::SetContentPath(const std::filesystem::path& dir) { ContentOverride() = dir; }

}  // namespace scoop
