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
#include "state/SaveCodec.h"

namespace scoop {
namespace {

// A save is about half a kilobyte; anything past this is not ours and is not read into memory.
constexpr off_t MaxFileSize = 64 * 1024;
// Kept files are looked for one name at a time; past this many the folder is not ours to fill.
constexpr int MaxKeptFiles = 1000;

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
    // The file could not be read at start: it is left untouched for the rest of the run.
    bool writesHeld = false;
    bool heldReported = false;
    bool leftoversRemoved = false;
    bool unmovableReported = false;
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

// One attempt at replacing the file; false after logging the first failure of a run.
bool WriteFile(State& s, const GameData& data) {
    const std::string& path = s.path;
    const std::string temp = path + ".tmp";
    const std::vector<uint8_t> bytes = SaveCodec::Encode(data);
    const int write = ++writesSinceFaults;
    MaybeDie(write, SaveFaults::KillPhase::BeforeWrite);
    if (faults.failWrite == write || (faults.failWritesFrom > 0 && write >= faults.failWritesFrom)) {
        ReportSaveFailure(s, "cannot write " + temp, faults.failWrite == write ? EIO : EROFS);
        return false;
    }

    // Whatever is at the temporary path goes first and the file is made anew: opening a pipe
    // there would block, and a link would be followed into whatever it names.
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        ReportSaveFailure(s, "cannot create " + temp, errno);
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
            Debug::Log("Save not written: " + s.path +
                       " could not be read at start and is left as it was for this run");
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

// Reads the whole file. A special file (a pipe, a device) is never opened: opening a pipe
// with no writer would block the game for good.
ReadOutcome ReadFile(const std::string& path, std::vector<uint8_t>& bytes, int& err) {
    if (faults.readErrno != 0) {
        err = faults.readErrno;
        return ReadOutcome::Failed;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        err = errno;
        if (err == ENOENT) {
            // A link to nowhere is still something at the path.
            struct stat link {};
            if (::lstat(path.c_str(), &link) == 0) return ReadOutcome::NotAFile;
            return ReadOutcome::Missing;
        }
        return ReadOutcome::Failed;
    }
    if (!S_ISREG(st.st_mode)) return ReadOutcome::NotAFile;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return err == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed;
    }
    // It may have been swapped since the stat.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadOutcome::NotAFile;
    }
    if (st.st_size > MaxFileSize) {
        ::close(fd);
        return ReadOutcome::TooLarge;
    }
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            err = errno;
            ::close(fd);
            return ReadOutcome::Failed;
        }
        if (n == 0) break;  // shrank since fstat: decode what is there
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    ::close(fd);
    return ReadOutcome::Read;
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
    const std::string temp = s.path + ".tmp";
    struct stat st {};
    if (::lstat(temp.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    if (::unlink(temp.c_str()) == 0) Debug::Log("Removed " + temp + ", left by a save that was cut short");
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
    if (result.status == LoadResult::Status::Unreadable) {
        // A good save may sit behind a passing error: play on a fresh record, but leave the file.
        s.writesHeld = true;
        s.live = fresh;
        return fresh;
    }
    Save(fresh);
    return fresh;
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
            result.status = LoadResult::Status::Unreadable;
            result.reason = "cannot read: " + ErrnoText(err);
            Debug::Log("Save file " + path + " cannot be read now (" + ErrnoText(err) +
                       "); it is left as it is and the game starts from a fresh record");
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
        Debug::Log("Save file " + path + " is damaged (" + result.reason + "); kept as " + result.keptAs +
                   ", starting from a fresh record");
    } else if (!s.unmovableReported) {
        s.unmovableReported = true;
        Debug::Log("Save file " + path + " is damaged (" + result.reason + ") and could not be kept aside (" +
                   problem + "), starting from a fresh record");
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
