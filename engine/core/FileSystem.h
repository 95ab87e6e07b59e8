#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/RegularFile.h"

namespace scoop {

// The platform's files as the game uses them: every read, write, rename and listing the game
// makes goes through the current one. The desktop's is PosixFileSystem, and the browser build
// runs the same code over emscripten's file system; tests put a fault-injecting one in its place.
class FileSystem {
public:
    // A write's outcome; `failed` says which step went wrong, for the message.
    struct WriteResult {
        enum class Step { None, Create, Write };
        Step failed = Step::None;
        int err = 0;      // the system's error number
        std::string why;  // empty when Ok
        bool Ok() const { return failed == Step::None; }
    };

    virtual ~FileSystem() = default;

    // The whole file, only if it is a regular one; one larger than maxBytes is refused before
    // anything is read (see RegularFile::Read).
    virtual RegularFile::Result Read(const std::filesystem::path& file, std::vector<unsigned char>& bytes,
                                     std::uintmax_t maxBytes) = 0;
    virtual RegularFile::Result Read(const std::filesystem::path& file, std::string& text,
                                     std::uintmax_t maxBytes) = 0;
    // A new file holding exactly these bytes, whatever was at the path removed first (a link is
    // never followed, see RegularFile::CreateFresh). After a failed write nothing of it is left.
    virtual WriteResult WriteFresh(const std::filesystem::path& file, const void* data, std::size_t size) = 0;
    // Adds the bytes to the end of a regular file, made when missing, in one write.
    virtual WriteResult Append(const std::filesystem::path& file, const void* data, std::size_t size) = 0;
    // 0, or the system's error number.
    virtual int Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    virtual bool Remove(const std::filesystem::path& file) = 0;
    // What is at the path itself, a link not followed.
    enum class Kind { Nothing, File, Other };
    virtual Kind KindAt(const std::filesystem::path& path) = 0;
    // Something is at the path, a link to nowhere included.
    bool Exists(const std::filesystem::path& path) { return KindAt(path) != Kind::Nothing; }
    // The size of a regular file (links followed); -1 when there is none.
    virtual std::int64_t SizeOf(const std::filesystem::path& file) = 0;
    // The regular files in the folder (and, if `below`, in the folders under it) as paths from
    // the folder, links followed, in no particular order. A missing folder lists nothing; false
    // with the reason when the folder cannot be read.
    virtual bool List(const std::filesystem::path& dir, bool below, std::vector<std::string>& names,
                      std::string& why) = 0;
    // Makes the folder and those above it; false when it is not a folder afterwards.
    virtual bool MakeFolder(const std::filesystem::path& dir) = 0;
    // Makes what was written survive a power loss: a file's bytes, or a folder's entries (a
    // rename into it). 0, or the system's error number.
    virtual int Sync(const std::filesystem::path& path, bool folder) = 0;

    // Writes "<file><suffix>" and renames it over the file, so a crash leaves either the old file
    // or the new one, whole. The temporary file is removed when anything fails.
    WriteResult WriteAtomically(const std::filesystem::path& file, const void* data, std::size_t size,
                                const char* suffix = ".tmp");

    // The one in use; Use(nullptr) goes back to the platform's own.
    static FileSystem& Current();
    static FileSystem& Platform();
    static void Use(FileSystem* files);
};

}  // namespace scoop
