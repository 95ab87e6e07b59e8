/*
 * Carries out the engine's file operations with POSIX calls and std::filesystem, reporting
 * failures as values rather than exceptions. Reads and opens go through RegularFile, which refuses
 * anything but a regular file; both kinds of write then share WriteAndClose. Writing does not
 * flush to disk: a caller that needs the data to survive a power loss calls Sync on the file, and
 * on its folder after a rename.
 */
#include "engine/core/PosixFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace scoop {
namespace {

// An empty reason is replaced by the system's text for the error number.
FileSystem::WriteResult Failed(FileSystem::WriteResult::Step step, int err, std::string why) {
    FileSystem::WriteResult r;
    r.failed = step;
    r.err = err;
    r.why = why.empty() ? std::string(std::strerror(err)) : std::move(why);
    return r;
}

// Writes everything and closes; close reports delayed write errors on some file systems.
FileSystem::WriteResult WriteAndClose(int fd, const void* data, std::size_t size) {
    bool ok = RegularFile::WriteAll(fd, data, size);
    // The error number is saved before close can overwrite it, and a failed write keeps its own
    // error even if close fails too.
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok) return {};
    return Failed(FileSystem::WriteResult::Step::Write, err, {});
}

}  // namespace

RegularFile::Result PosixFileSystem::Read(const std::filesystem::path& file, std::vector<unsigned char>& bytes,
                                          std::uintmax_t maxBytes) {
    return RegularFile::Read(file, bytes, maxBytes);
}

RegularFile::Result PosixFileSystem::Read(const std::filesystem::path& file, std::string& text,
                                          std::uintmax_t maxBytes) {
    return RegularFile::Read(file, text, maxBytes);
}

// Whatever was at the path is gone before the first byte is written, so a failure here does not
// bring the old contents back. A partly written file is removed.
FileSystem::WriteResult PosixFileSystem::WriteFresh(const std::filesystem::path& file, const void* data,
                                                    std::size_t size) {
    RegularFile::Result made;
    const int fd = RegularFile::CreateFresh(file, made);
    if (fd < 0) return Failed(WriteResult::Step::Create, made.err, made.why);
    WriteResult written = WriteAndClose(fd, data, size);
    if (!written.Ok()) ::unlink(file.c_str());
    return written;
}

// Unlike WriteFresh, a failure leaves the file in place, perhaps with part of the new data at its
// end.
FileSystem::WriteResult PosixFileSystem::Append(const std::filesystem::path& file, const void* data,
                                                std::size_t size) {
    RegularFile::Result opened;
    const int fd = RegularFile::OpenForAppending(file, opened);
    if (fd < 0) return Failed(WriteResult::Step::Create, opened.err, opened.why);
    return WriteAndClose(fd, data, size);
}

// An existing file at the target is replaced in one step. Between two file systems the call fails
// with EXDEV, as nothing is copied.
int PosixFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool PosixFileSystem::Remove(const std::filesystem::path& file) { return ::unlink(file.c_str()) == 0; }

// lstat looks at a link itself, so a link to a regular file is Other, while SizeOf follows the
// link and gives the size of its target.
FileSystem::Kind PosixFileSystem::KindAt(const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return Kind::Nothing;
    return S_ISREG(st.st_mode) ? Kind::File : Kind::Other;
}

// An empty file gives 0, so callers must test for a negative result, not for zero.
std::int64_t PosixFileSystem::SizeOf(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

bool PosixFileSystem::List(const std::filesystem::path& dir, bool below, std::vector<std::string>& names,
                           std::string& why) {
    namespace fs = std::filesystem;
    names.clear();
    std::error_code ec;
    // A folder that does not exist lists as empty and counts as success.
    if (!fs::exists(dir, ec)) return true;
    auto add = [&](const fs::directory_entry& entry) {
        // Names are relative to dir with forward slashes: a file b.txt in the subfolder a is
        // listed as a/b.txt.
        if (entry.is_regular_file(ec)) names.push_back(fs::relative(entry.path(), dir, ec).generic_string());
    };
    if (below) {
        for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) add(*it);
    } else {
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) add(*it);
    }
    // When the walk breaks off, names still holds the entries gathered up to then.
    if (ec) {
        why = ec.message();
        return false;
    }
    return true;
}

bool PosixFileSystem::MakeFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The final check decides, not the error from creating: a folder that was already there
    // succeeds, and a file at the path gives false.
    return std::filesystem::is_directory(dir, ec);
}

// Syncing a folder makes the names in it durable, such as a file just created or renamed. With
// folder set, O_DIRECTORY makes the open fail on anything else.
int PosixFileSystem::Sync(const std::filesystem::path& path, bool folder) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0) return errno;
    // Taken before close, which may change errno.
    const int err = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return err;
}

}  // namespace scoop
