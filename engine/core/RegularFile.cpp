/*
 * Opens, reads, creates and writes files through POSIX descriptors, turning each refusal into a
 * status with a reason a player can read. Opening an existing path goes through OpenChecked, which
 * opens first and then inspects the descriptor; ReadAll builds on it for both kinds of buffer.
 * CreateFresh takes another way: it clears the path and insists on making the file itself. A
 * descriptor handed out belongs to the caller, and those refused on the way are closed here.
 */
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace scoop {
namespace {

RegularFile::Result Refusal(RegularFile::Status status, int err, std::string why) {
    RegularFile::Result r;
    r.status = status;
    r.err = err;
    r.why = std::move(why);
    return r;
}

// Callers pass errno straight after the failing call, before a close can change it.
RegularFile::Result FromErrno(int err) {
    if (err == ENOENT) return Refusal(RegularFile::Status::Missing, err, "missing");
    if (err == ELOOP) return Refusal(RegularFile::Status::Failed, err, "a loop of symbolic links");
    // Opening a pipe for writing with nobody reading it.
    if (err == ENXIO) return Refusal(RegularFile::Status::NotRegular, err, "a pipe or device, not a file");
    // Opening a folder for writing.
    if (err == EISDIR) return Refusal(RegularFile::Status::NotRegular, err, "a folder, not a file");
    return Refusal(RegularFile::Status::Failed, err, std::strerror(err));
}

// Links have no case here, because the mode comes from an open descriptor and so describes what
// the link led to.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder, not a file";
    if (S_ISFIFO(mode)) return "a pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a file";
    if (S_ISSOCK(mode)) return "a socket, not a file";
    return "not a regular file";
}

// Opens with O_NONBLOCK so that a pipe or a device never holds the call, then keeps the
// descriptor only if it names a regular file (for which O_NONBLOCK changes nothing).
int OpenChecked(const std::filesystem::path& file, int flags, RegularFile::Result& result) {
    // O_NOCTTY keeps a terminal at the path from becoming the controlling one, and O_CLOEXEC keeps
    // the descriptor out of programs started later. The mode matters only when O_CREAT is among
    // the flags.
    const int fd = ::open(file.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        result = FromErrno(errno);
        return -1;
    }
    struct stat st {};
    // Asking the descriptor rather than the path means the thing checked is the thing opened, even
    // if the path is replaced in between.
    if (::fstat(fd, &st) != 0) {
        result = FromErrno(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        result = Refusal(RegularFile::Status::NotRegular, 0, KindOf(st.st_mode));
        ::close(fd);
        return -1;
    }
    result = {};
    return fd;
}

template <class Bytes>
RegularFile::Result ReadAll(const std::filesystem::path& file, Bytes& out, std::uintmax_t maxBytes) {
    // Cleared before the open, so a refused read does not leave earlier contents in the buffer.
    out.clear();
    RegularFile::Result result;
    const int fd = OpenChecked(file, O_RDONLY, result);
    if (fd < 0) return result;
    struct stat st {};
    // A file already over the bound is turned away before memory is set aside for it.
    if (::fstat(fd, &st) == 0 && static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return Refusal(RegularFile::Status::TooLarge, 0,
                       "larger than " + std::to_string(maxBytes) + " bytes");
    }
    // The size is only a first guess. An empty file starts with no buffer, and the loop adds room
    // before it reads.
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    for (;;) {
        // A file that grows while it is read is read on, up to the bound.
        if (got == out.size()) {
            // With maxBytes 10 and a file of exactly 10 bytes, the full buffer is not over the
            // bound, so it grows to 4106 and the next read returns 0, the end of the file. Reading
            // with no room left would return 0 too and hide any further bytes.
            if (out.size() > maxBytes) break;
            out.resize(out.size() + 4096);
        }
        const ssize_t n = ::read(fd, &out[got], out.size() - got);
        // A signal interrupted the call before any data arrived, so it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            out.clear();
            return FromErrno(err);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Catches growth during the read: if the 10-byte file has become 12 bytes, got is 12 and the
    // whole read is refused, not cut short.
    if (got > maxBytes) {
        out.clear();
        return Refusal(RegularFile::Status::TooLarge, 0,
                       "larger than " + std::to_string(maxBytes) + " bytes");
    }
    // Drops the unused room at the end, so the buffer's size is the number of bytes read.
    out.resize(got);
    return result;
}

}  // namespace

RegularFile::Result RegularFile::Read(const std::filesystem::path& file, std::vector<unsigned char>& bytes,
                                      std::uintmax_t maxBytes) {
    return ReadAll(file, bytes, maxBytes);
}

RegularFile::Result RegularFile::Read(const std::filesystem::path& file, std::string& text,
                                      std::uintmax_t maxBytes) {
    return ReadAll(file, text, maxBytes);
}

int RegularFile::OpenForReading(const std::filesystem::path& file, Result& result) {
    return OpenChecked(file, O_RDONLY, result);
}

int RegularFile::OpenForAppending(const std::filesystem::path& file, Result& result) {
    return OpenChecked(file, O_WRONLY | O_APPEND | O_CREAT, result);
}

int RegularFile::CreateFresh(const std::filesystem::path& file, Result& result) {
    struct stat st {};
    // lstat does not follow links, so a link at the path is removed itself and its target stays
    // untouched.
    if (::lstat(file.c_str(), &st) == 0) {
        // rmdir takes only an empty folder; one with contents stays and is reported as in the way.
        const bool cleared = S_ISDIR(st.st_mode) ? ::rmdir(file.c_str()) == 0 : ::unlink(file.c_str()) == 0;
        if (!cleared) {
            const int err = errno;
            result =
                Refusal(Status::Failed, err,
                        (S_ISDIR(st.st_mode) ? "a folder in the way (" : "cannot remove what is there (") +
                            std::string(std::strerror(err)) + ")");
            return -1;
        }
    }
    // O_EXCL makes the open fail if something has appeared at the path since it was cleared, a
    // link included. The file is therefore newly made by this call and needs no check of its kind.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        result = FromErrno(errno);
        return -1;
    }
    result = {};
    return fd;
}

std::string RegularFile::Describe(const std::filesystem::path& file, const Result& result) {
    return file.string() + ": cannot be read" +
           (result.why.empty() ? std::string() : " (" + result.why + ")");
}

// One write may take only part of the data, so the pointer and the remaining size move on by what
// was taken. With 10 bytes to write and 4 accepted, the next call offers the last 6. A size of 0
// succeeds without a call. On failure, part of the data may already be in the file.
bool RegularFile::WriteAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace scoop
