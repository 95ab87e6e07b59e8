#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace scoop {

// Every file the game opens goes through here: only a regular file is opened, and opening never
// waits. A pipe, a device, a socket, a folder or a loop of symbolic links at the path is refused
// at once with a reason (opening a pipe that has no writer would wait for one for ever, a device
// may never end).
class RegularFile {
public:
    enum class Status {
        Ok,
        Missing,     // nothing at the path (a link to nowhere included)
        NotRegular,  // something that is not a file: a folder, a pipe, a device, a socket
        TooLarge,    // larger than the reader takes
        Failed,      // the system refused (permission, a loop of links, I/O error, no handles)
    };
    struct Result {
        Status status = Status::Ok;
        int err = 0;      // the system's error number, for Missing and Failed
        std::string why;  // empty when Ok: "missing", "a folder, not a file", "Permission denied"
        bool Ok() const { return status == Status::Ok; }
    };

    // Reads the whole file; one larger than maxBytes is refused before anything is read.
    static Result Read(const std::filesystem::path& file, std::vector<unsigned char>& bytes,
                       std::uintmax_t maxBytes);
    static Result Read(const std::filesystem::path& file, std::string& text, std::uintmax_t maxBytes);

    // Opens the file for reading, or for appending (created when missing). The descriptor is the
    // caller's to close; -1 when refused, with the reason in `result`.
    static int OpenForReading(const std::filesystem::path& file, Result& result);
    static int OpenForAppending(const std::filesystem::path& file, Result& result);

    // Makes a new, empty file for writing where whatever was at the path goes first (a file, a
    // link or a pipe is removed, an empty folder too): a link is never followed into what it
    // names. -1 when the path cannot be cleared or the file made.
    static int CreateFresh(const std::filesystem::path& file, Result& result);

    // "<file>: cannot be read (<why>)", for a message.
    static std::string Describe(const std::filesystem::path& file, const Result& result);

    // Writes all of it; false with errno set.
    static bool WriteAll(int fd, const void* data, std::size_t size);
};

}  // namespace scoop
