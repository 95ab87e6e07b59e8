#include "state/SaveSystem.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <vector>

#include "engine/core/Debug.h"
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

SaveFaults faults;
int writesSinceFaults = 0;

std::string ErrnoText(int err) { return std::strerror(err); }

[[noreturn]] void Die() {
    ::raise(SIGKILL);
    ::_exit(137);
}

void MaybeDie(int write, SaveFaults::KillPhase phase) {
    if (faults.killAt == write && faults.killPhase == phase) Die();
}

bool WriteAll(int fd, const uint8_t* bytes, std::size_t size, int write) {
    if (faults.killAt == write && faults.killPhase == SaveFaults::KillPhase::MidWrite) {
        // Half the file reaches the temporary file, then the process is gone.
        const std::size_t half = size / 2;
        if (::write(fd, bytes, half) < 0) return false;
        Die();
    }
    while (size > 0) {
        std::size_t chunk = size;
        if (faults.diskBytes >= 0) {
            if (faults.diskBytes == 0) {
                errno = ENOSPC;
                return false;
            }
            chunk = std::min<std::size_t>(chunk, static_cast<std::size_t>(faults.diskBytes));
        }
        const ssize_t n = ::write(fd, bytes, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (faults.diskBytes >= 0) faults.diskBytes -= n;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void ReportSaveFailure(State& s, const std::string& what, int err) {
    if (s.failureReported) return;
    s.failureReported = true;
    Debug::Log("Save failed: " + what + ": " + ErrnoText(err) +
               "; the previous save is kept and the game will try again");
}

bool Exists(const std::string& path);

// A fresh temporary file beside the save. Whatever is at the temporary path goes first and the
// file is made anew: opening a pipe there would block, and a link would be followed into
// whatever it names. Something that cannot be cleared (a folder with files in it) is left where
// it is and the next name is used, so no leftover ever stops saving.
int CreateTemp(State& s, std::string& temp, RegularFile::Result& made) {
    for (int tries = 0; tries < TempChoices; ++tries) {
        temp = TempPath(s.path, s.tempChoice);
        const int fd = RegularFile::CreateFresh(temp, made);
        // Failing with nothing in the way is the folder's fault (read-only, full): no other name helps.
        if (fd >= 0 || !Exists(temp)) return fd;
        if (!s.tempDetourReported) {
            s.tempDetourReported = true;
            Debug::Log("Save: " + temp + " is in the way (" + made.why + "); writing through another name");
        }
        s.tempChoice = (s.tempChoice + 1) % TempChoices;
    }
    return -1;
}

// One attempt at replacing the file; false after logging the first failure of a run.
bool WriteFile(State& s, const GameData& data) {
    const std::string& path = s.path;
    std::string temp = TempPath(path, s.tempChoice);
    const std::vector<uint8_t> bytes = SaveCodec::Encode(data);
    const int write = ++writesSinceFaults;
    MaybeDie(write, SaveFaults::KillPhase::BeforeWrite);
    if (faults.failWrite == write || (faults.failWritesFrom > 0 && write >= faults.failWritesFrom)) {
        ReportSaveFailure(s, "cannot write " + temp, faults.failWrite == write ? EIO : EROFS);
        return false;
    }

    RegularFile::Result made;
    const int fd = CreateTemp(s, temp, made);
    if (fd < 0) {
        ReportSaveFailure(s, "cannot create " + temp, made.err != 0 ? made.err : EEXIST);
        return false;
    }
    const bool written = WriteAll(fd, bytes.data(), bytes.size(), write);
    int err = errno;
    // close reports delayed write errors on some file systems.
    const bool closed = ::close(fd) == 0;
    if (written && !closed) err = errno;
    if (!written || !closed) {
        ::unlink(temp.c_str());
        ReportSaveFailure(s, "cannot write " + temp, err);
        return false;
    }
    MaybeDie(write, SaveFaults::KillPhase::BeforeRename);
    const bool renamed = faults.failRename != write && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!renamed) {
        err = faults.failRename == write ? EIO : errno;
        ::unlink(temp.c_str());
        ReportSaveFailure(s, "cannot replace " + path, err);
        return false;
    }
    MaybeDie(write, SaveFaults::KillPhase::AfterRename);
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
    // A read fault breaks reading what is there; with nothing there, nothing is read.
    if (struct stat st{}; faults.readErrno != 0 && ::lstat(path.c_str(), &st) == 0) {
        err = faults.readErrno;
        return ReadOutcome::Failed;
    }
    const RegularFile::Result read = RegularFile::Read(path, bytes, MaxFileSize);
    err = read.err;
    switch (read.status) {
        case RegularFile::Status::Ok:
            return ReadOutcome::Read;
        case RegularFile::Status::Missing: {
            // A link to nowhere is still something at the path.
            struct stat link {};
            return ::lstat(path.c_str(), &link) == 0 ? ReadOutcome::NotAFile : ReadOutcome::Missing;
        }
        case RegularFile::Status::NotRegular:
            return ReadOutcome::NotAFile;
        case RegularFile::Status::TooLarge:
            return ReadOutcome::TooLarge;
        case RegularFile::Status::Failed:
            break;
    }
    return ReadOutcome::Failed;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Moves a damaged file to the first free "<path>.damaged-<n>"; empty if it could not be moved.
std::string KeepAside(const std::string& path, std::string& problem) {
    for (int n = 1; n <= MaxKeptFiles; ++n) {
        std::string kept = path + ".damaged-" + std::to_string(n);
        if (Exists(kept)) continue;
        if (faults.failKeepAside != 0) {
            problem = ErrnoText(faults.failKeepAside);
            return {};
        }
        if (::rename(path.c_str(), kept.c_str()) == 0) return kept;
        problem = ErrnoText(errno);
        return {};
    }
    problem = "too many kept files";
    return {};
}

// A write cut short by a crash leaves its temporary file; the save beside it is whole.
void RemoveLeftovers(State& s) {
    if (s.leftoversRemoved) return;
    s.leftoversRemoved = true;
    for (int choice = 0; choice < TempChoices; ++choice) {
        const std::string temp = TempPath(s.path, choice);
        struct stat st {};
        if (::lstat(temp.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(temp.c_str()) == 0)
            Debug::Log("Removed " + temp + ", left by a save that was cut short");
    }
}

bool SyncPath(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    errno = err;
    return ok;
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
    if (!SyncPath(path, O_RDONLY)) {
        Debug::Log("Save sync failed for " + path + ": " + ErrnoText(errno));
        return false;
    }
    // The rename lives in the folder's entries; without this it can be lost while the data survives.
    if (!SyncPath(dir, O_RDONLY | O_DIRECTORY)) {
        Debug::Log("Save sync failed for " + dir + ": " + ErrnoText(errno));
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

void SaveSystem::SetFaults(const SaveFaults& f) {
    faults = f;
    writesSinceFaults = 0;
}

}  // namespace scoop
