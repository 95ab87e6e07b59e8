/*
 * Selects the file system in use and builds the atomic write from the virtual write, rename and
 * remove calls.
 */
#include "engine/core/FileSystem.h"

#include <cstring>

#include "engine/core/PosixFileSystem.h"

namespace scoop {
namespace {

// Not owned: whoever calls Use keeps the object alive while it is in use.
FileSystem* inUse = nullptr;

}  // namespace

FileSystem& FileSystem::Platform() {
    static PosixFileSystem files;
    return files;
}

FileSystem& FileSystem::Current() { return inUse != nullptr ? *inUse : Platform(); }

void FileSystem::Use(FileSystem* files) { inUse = files; }

FileSystem::WriteResult FileSystem::WriteAtomically(const std::filesystem::path& file, const void* data,
                                                    std::size_t size, const char* suffix) {
    std::filesystem::path temp = file;
    // Appends without a separator, so "a.json" becomes "a.json.tmp" in the same folder.
    temp += suffix;
    WriteResult result = WriteFresh(temp, data, size);
    if (!result.Ok()) return result;
    if (const int err = Rename(temp, file); err != 0) {
        // The target still has its old content here; only the temporary file goes.
        Remove(temp);
        result.failed = WriteResult::Step::Write;
        result.err = err;
        result.why = std::strerror(err);
    }
    return result;
}

}  // namespace scoop
