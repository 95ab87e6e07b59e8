#include "state/SaveSystem.h"

#include <sys/types.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Paths.h"
#include "engine/core/RegularFile.h"
#include "state/SaveCodec.h"

namespace scoop {
namespace {

// A save is about half a kilobyte; anything past this is not ours and is not read into memory.
constexpr off_t MaxFileSize = 64 * 1024;
// Kept files are looked for one name at a time; past this many the folder is not ours to fill.
constexpr int MaxKeptFiles = 1000;
// "<path>.tmp", then "<path>.tmp-1" and on, while something that cannot be cleared is in the way.
constexpr int TempChoices = 8;

std::string TempPath(const std::string& path, int choice) {
    return path + ".tmp" + (choice == 0 ? std::string() : "-" + std::to_string(choice));
}

// What the save system remembers between calls, all of it about one data folder: a change of
// folder (tests, --data-dir) starts afresh.
struct State {
    std::string path;
    // The record the file is behind: the last one asked for while a write failed, was held or
    // a batch was open.
    std::optional<GameData> live;
    // A failed write is logged once, not on each of the saves that follow it a few times a
    // second; the next successful write says so once.
    bool failureReported = false;
    // The file could not be read at start, or is damaged and could not be kept aside: it is left
    // untouched for the rest of the run, and this says why (for the log, the summary, the page).
    bool writesHeld = false;
    std::string heldBecause;
    bool heldReported = false;
    bool leftoversRemoved = false;
    bool unmovableReported = false;
    bool unreadableReported = false;
    std::string keptAside;  // the last damaged file moved aside
    // The temporary name in use: "<path>.tmp" unless something that cannot be cleared sits there.
    int tempChoice = 0;
    bool tempDetourReported = false;
    int batchDepth = 0;
    bool batchDirty = false;
};

State& Current(const std::string& path) {
    static State state;
    if (state.path != path) {
        const int depth = state.batchDepth;
        state = State{};
        state.path = path;
        state.batchDepth = depth;
    }
    return state;
}

std::string ErrnoText(int err) { return std::strerror(err); }

void ReportSaveFailure(State& s, const std::string& what, int err) {
    if (s.failureReported) return;
    s.failureReported = true;
    Debug::Log("Save failed: " + what + ": " + ErrnoText(err) +
               "; the previous save is kept and the game will try again");
}

// One attempt at replacing the file, through a fresh temporary file beside it; false after
// logging the first failure of a run. Whatever is at the temporary path goes first and the file
// is made anew: opening a pipe there would block, and a link would be followed into whatever it
// names. Something that cannot be cleared (a folder with files in it) is left where it is and
// the next name is used, so no leftover ever stops saving.
bool WriteFile(State& s, const GameData& data) {
    FileSystem& files = FileSystem::Current();
    const std::string& path = s.path;
    const std::vector<uint8_t> bytes = SaveCodec::Encode(data);
    std::string temp;
    FileSystem::WriteResult written;
    for (int tries = 0; tries < TempChoices; ++tries) {
        temp = TempPath(path, s.tempChoice);
        written = files.WriteFresh(temp, bytes.data(), bytes.size());
        // Failing with nothing in the way is the folder's fault (read-only, full): no other name helps.
        if (written.failed != FileSystem::WriteResult::Step::Create || !files.Exists(temp)) break;
        if (!s.tempDetourReported) {
            s.tempDetourReported = true;
            Debug::Log("Save: " + temp + " is in the way (" + written.why + "); writing through another name");
        }
        s.tempChoice = (s.tempChoice + 1) % TempChoices;
    }
    if (!written.Ok()) {
        const bool created = written.failed == FileSystem::WriteResult::Step::Write;
        ReportSaveFailure(s, (created ? "cannot write " : "cannot create ") + temp,
                          written.err != 0 ? written.err : EEXIST);
        return false;
    }
    if (const int err = files.Rename(temp, path); err != 0) {
        files.Remove(temp);
        ReportSaveFailure(s, "cannot replace " + path, err);
        return false;
    }
    return true;
}

// Writes the record or, when the file may not be written now, keeps it as the live one.
bool Store(State& s, const GameData& data) {
    if (s.batchDepth > 0) {
        s.live = data;
        s.batchDirty = true;
        return true;
    }
    if (s.writesHeld) {
        s.live = data;
        if (!s.heldReported) {
            s.heldReported = true;
            Debug::Log("Save not written: " + s.path + " " + s.heldBecause);
        }
        return false;
    }
    if (!WriteFile(s, data)) {
        s.live = data;
        return false;
    }
    if (s.failureReported) {
        s.failureReported = false;
        Debug::Log("Saving works again: " + s.path);
    }
    s.live.reset();
    return true;
}

enum class ReadOutcome { Read, Missing, NotAFile, TooLarge, Failed };

// Errors that reading again will not mend: the file stays as unreadable as it is now.
bool Lasting(int err) {
    return err == ELOOP || err == EACCES || err == EPERM || err == ENAMETOOLONG || err == ENOTDIR;
}

// Reads the whole file. A special file (a pipe, a device) is never opened for reading: opening a
// pipe with no writer would block the game for good.
ReadOutcome ReadFile(const std::string& path, std::vector<uint8_t>& bytes, int& err) {
    FileSystem& files = FileSystem::Current();
    const RegularFile::Result read = files.Read(path, bytes, MaxFileSize);
    err = read.err;
    switch (read.status) {
        case RegularFile::Status::Ok:
            return ReadOutcome::Read;
        case RegularFile::Status::Missing:
            // A link to nowhere is still something at the path.
            return files.Exists(path) ? ReadOutcome::NotAFile : ReadOutcome::Missing;
        case RegularFile::Status::NotRegular:
            return ReadOutcome::NotAFile;
        case RegularFile::Status::TooLarge:
            return ReadOutcome::TooLarge;
        case RegularFile::Status::Failed:
            break;
    }
    return ReadOutcome::Failed;
}

// Moves a damaged file to the first free "<path>.damaged-<n>"; empty if it could not be moved.
std::string KeepAside(const std::string& path, std::string& problem) {
    FileSystem& files = FileSystem::Current();
    for (int n = 1; n <= MaxKeptFiles; ++n) {
        std::string kept = path + ".damaged-" + std::to_string(n);
        if (files.Exists(kept)) continue;
        if (const int err = files.Rename(path, kept); err != 0) {
            problem = ErrnoText(err);
            return {};
        }
        return kept;
    }
    problem = "too many kept files";
    return {};
}

// A write cut short by a crash leaves its temporary file; the save beside it is whole.
void RemoveLeftovers(State& s) {
    if (s.leftoversRemoved) return;
    s.leftoversRemoved = true;
    FileSystem& files = FileSystem::Current();
    for (int choice = 0; choice < TempChoices; ++choice) {
        const std::string temp = TempPath(s.path, choice);
        if (files.KindAt(temp) != FileSystem::Kind::File) continue;
        if (files.Remove(temp))
            Debug::Log("Removed " + temp + ", left by a save that was cut short");
    }
}

}  // namespace

std::string SaveSystem::GetPath() { return Paths::PersistentDataPath().string() + "/data.qnd"; }

bool SaveSystem::Save(const GameData& data) {
    State& s = Current(GetPath());
    const bool ok = Store(s, data);
    if (ok && s.batchDepth == 0) ++writeCount;
    return ok;
}

bool SaveSystem::FileIsBehind() { return Current(GetPath()).live.has_value(); }

GameData SaveSystem::Load() {
    State& s = Current(GetPath());
    if (s.live) return *s.live;
    LoadResult result = TryLoad();
    if (result.data) return std::move(*result.data);
    GameData fresh;
    if (result.status == LoadResult::Status::Unreadable ||
        (result.status == LoadResult::Status::Damaged && result.keptAs.empty())) {
        // A good save may sit behind a passing error, and a file that could not be moved aside
        // is still the only copy of what it holds: play on a fresh record, but leave the file.
        s.writesHeld = true;
        s.heldBecause =
            result.status == LoadResult::Status::Unreadable
                ? "could not be read at start and is left as it was for this run"
                : "could not be kept aside and is left as it was: progress in this game is not kept";
        s.live = fresh;
        return fresh;
    }
    Save(fresh);
    return fresh;
}

std::string SaveSystem::KeptAside() {
    return Current(GetPath()).keptAside;
}

std::string SaveSystem::ProgressNotKept() {
    const State& s = Current(GetPath());
    return s.writesHeld ? s.path + " " + s.heldBecause : std::string();
}

SaveSystem::LoadResult SaveSystem::TryLoad() {
    State& s = Current(GetPath());
    const std::string& path = s.path;
    RemoveLeftovers(s);
    LoadResult result;
    std::vector<uint8_t> bytes;
    int err = 0;
    switch (ReadFile(path, bytes, err)) {
        case ReadOutcome::Missing:
            return result;
        case ReadOutcome::Failed:
            if (Lasting(err)) {
                // Reading again will not help: the file goes aside like a damaged one.
                result.reason = "cannot be read: " + ErrnoText(err);
                break;
            }
            result.status = LoadResult::Status::Unreadable;
            result.reason = "cannot read: " + ErrnoText(err);
            if (!s.unreadableReported) {
                s.unreadableReported = true;
                Debug::Log("Save file " + path + " cannot be read now (" + ErrnoText(err) +
                           "); it is left as it is and the game starts from a fresh record");
            }
            return result;
        case ReadOutcome::NotAFile:
            result.reason = "not a regular file";
            break;
        case ReadOutcome::TooLarge:
            result.reason = "larger than any save";
            break;
        case ReadOutcome::Read: {
            SaveCodec::DecodeResult decoded = SaveCodec::Decode(bytes);
            if (!decoded.record) {
                result.reason = std::string(decoded.error) + " at byte " + std::to_string(decoded.errorOffset);
                break;
            }
            if (!decoded.unreachable.empty()) {
                result.reason = decoded.unreachable;
                break;
            }
            if (decoded.corrected) Debug::Log("Save file " + path + " held " + decoded.correction);
            if (decoded.record->money < 0)
                Debug::Log("Save file " + path + " holds negative money (" + std::to_string(decoded.record->money) +
                           "); kept as stored");
            result.status = LoadResult::Status::Ok;
            result.data = std::move(decoded.record);
            return result;
        }
    }

    result.status = LoadResult::Status::Damaged;
    std::string problem;
    result.keptAs = KeepAside(path, problem);
    if (!result.keptAs.empty()) {
        s.keptAside = result.keptAs;
        Debug::Log("Save file " + path + " is damaged (" + result.reason + "); kept as " + result.keptAs +
                   ", starting from a fresh record");
    } else if (!s.unmovableReported) {
        // The one line about it: the held writes that follow say nothing more.
        s.unmovableReported = true;
        s.heldReported = true;
        Debug::Log("Save file " + path + " is damaged (" + result.reason + ") and could not be kept aside (" +
                   problem + "); it is left as it is and progress in this game is not kept");
    }
    return result;
}

bool SaveSystem::SyncToDisk() {
    const std::string path = GetPath();
    State& s = Current(path);
    // Level end and going to the background are the moments to catch up on a failed write.
    if (s.live && s.batchDepth == 0 && !s.writesHeld) {
        const GameData pending = *s.live;
        if (!Save(pending)) return false;
    }
    const std::string dir = Paths::PersistentDataPath().string();
    FileSystem& files = FileSystem::Current();
    if (const int err = files.Sync(path, false); err != 0) {
        Debug::Log("Save sync failed for " + path + ": " + ErrnoText(err));
        return false;
    }
    // The rename lives in the folder's entries; without this it can be lost while the data survives.
    if (const int err = files.Sync(dir, true); err != 0) {
        Debug::Log("Save sync failed for " + dir + ": " + ErrnoText(err));
        return false;
    }
    return true;
}

SaveSystem::Batch::Batch() { ++Current(GetPath()).batchDepth; }

SaveSystem::Batch::~Batch() {
    State& s = Current(GetPath());
    if (s.batchDepth > 0) --s.batchDepth;
    if (s.batchDepth > 0 || !s.batchDirty) return;
    s.batchDirty = false;
    if (s.live) {
        const GameData record = *s.live;
        Save(record);
    }
}

}  // namespace scoop
