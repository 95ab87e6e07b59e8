#include "state/SaveSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Paths.h"
#include "state/SaveCodec.h"

namespace scoop {
namespace {

// A save is about half a kilobyte; anything past this is not ours and is not read into memory.
constexpr off_t MaxFileSize = 64 * 1024;

// A failed write is logged once, not on each of the saves that follow it a few times a second;
// a successful save ends the run, so a later failure is reported again.
bool failureReported = false;

std::string ErrnoText(int err) {
    return std::strerror(err);
}

bool WriteAll(int fd, const uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void ReportSaveFailure(const std::string& what, int err) {
    if (failureReported) return;
    failureReported = true;
    Debug::Log("Save failed: " + what + ": " + ErrnoText(err) + "; the previous save is kept");
}

// Reads the whole file; false with errno set (EFBIG when it is larger than any save).
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return false;
    }
    if (st.st_size > MaxFileSize) {
        ::close(fd);
        errno = EFBIG;
        return false;
    }
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            errno = err;
            return false;
        }
        if (n == 0) break;  // shrank since fstat: decode what is there
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    ::close(fd);
    return true;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Moves a damaged file to the first free "<path>.damaged-<n>"; empty if it could not be moved.
std::string KeepAside(const std::string& path, std::string& problem) {
    for (int n = 1; n <= 10000; ++n) {
        std::string kept = path + ".damaged-" + std::to_string(n);
        if (Exists(kept)) continue;
        if (::rename(path.c_str(), kept.c_str()) == 0) return kept;
        problem = ErrnoText(errno);
        return {};
    }
    problem = "too many kept files";
    return {};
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

std::string SaveSystem::GetPath() {
    return Paths::PersistentDataPath().string() + "/data.qnd";
}

bool SaveSystem::Save(const GameData& data) {
    const std::string path = GetPath();
    const std::string temp = path + ".tmp";
    const std::vector<uint8_t> bytes = SaveCodec::Encode(data);

    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        ReportSaveFailure("cannot create " + temp, errno);
        return false;
    }
    const bool written = WriteAll(fd, bytes.data(), bytes.size());
    int err = errno;
    // close reports delayed write errors on some file systems.
    const bool closed = ::close(fd) == 0;
    if (written && !closed) err = errno;
    if (!written || !closed) {
        ::unlink(temp.c_str());
        ReportSaveFailure("cannot write " + temp, err);
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        ReportSaveFailure("cannot replace " + path, err);
        return false;
    }
    failureReported = false;
    ++writeCount;
    return true;
}

GameData SaveSystem::Load() {
    LoadResult result = TryLoad();
    if (result.data) return std::move(*result.data);
    GameData fresh;
    Save(fresh);
    return fresh;
}

SaveSystem::LoadResult SaveSystem::TryLoad() {
    const std::string path = GetPath();
    LoadResult result;
    std::vector<uint8_t> bytes;
    if (!ReadFile(path, bytes)) {
        if (errno == ENOENT) return result;
        result.reason = "cannot read: " + ErrnoText(errno);
    } else {
        SaveCodec::DecodeResult decoded = SaveCodec::Decode(bytes);
        if (decoded.record) {
            if (decoded.corrected)
                Debug::Log("Save file " + path + " held out-of-range values; they were reset");
            result.status = LoadResult::Status::Ok;
            result.data = std::move(decoded.record);
            return result;
        }
        result.reason = std::string(decoded.error) + " at byte " + std::to_string(decoded.errorOffset);
    }

    result.status = LoadResult::Status::Damaged;
    std::string problem;
    result.keptAs = KeepAside(path, problem);
    if (!result.keptAs.empty()) {
        Debug::Log("Save file " + path + " is damaged (" + result.reason + "); kept as " + result.keptAs +
                   ", starting from a fresh record");
    } else {
        Debug::Log("Save file " + path + " is damaged (" + result.reason + ") and could not be kept aside (" +
                   problem + "), starting from a fresh record");
    }
    return result;
}

bool SaveSystem::SyncToDisk() {
    const std::string path = GetPath();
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

}  // namespace scoop
