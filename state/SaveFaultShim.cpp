/*
 * Makes saving and loading fail on demand, by an error code, a disk that fills up or the sudden
 * end of the process at a chosen stage. SaveFaults::Inject hands the settings to one FaultyFiles
 * object and installs it as the file system in use. Writes to the save's temporary files are
 * numbered from 1, and the rename that follows takes the number of the latest write, so a fault
 * can be aimed at one particular save.
 */
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "engine/core/FileSystem.h"
#include "state/SaveFaults.h"
#include "state/SaveSystem.h"

namespace scoop {
namespace {

// The platform's file system with the faults laid over the save file's: its temporary files, its
// rename into place, its reads and its moves aside. Every other file passes straight through.
class FaultyFiles final : public FileSystem {
public:
    // Restarts the count, so write numbers in the new faults are relative to this call.
    void Set(const SaveFaults& f) {
        faults = f;
        writes = 0;
    }

    RegularFile::Result Read(const std::filesystem::path& file, std::vector<unsigned char>& bytes,
                             std::uintmax_t maxBytes) override {
        if (ReadBroken(file)) return ReadFault(bytes);
        return base.Read(file, bytes, maxBytes);
    }
    RegularFile::Result Read(const std::filesystem::path& file, std::string& text, std::uintmax_t maxBytes) override {
        if (ReadBroken(file)) return ReadFault(text);
        return base.Read(file, text, maxBytes);
    }

    WriteResult WriteFresh(const std::filesystem::path& file, const void* data, std::size_t size) override {
        // Matches by prefix, so whatever follows ".tmp" in the name, the write is counted.
        if (!Starts(file, SaveSystem::GetPath() + ".tmp")) return base.WriteFresh(file, data, size);
        const int write = ++writes;
        Kill(write, SaveFaults::KillPhase::BeforeWrite);
        if (faults.failWrite == write) return Broken(EIO);
        // Unlike failWrite, which hits a single write, this lasts: with 2, the second write and
        // those after it fail.
        if (faults.failWritesFrom > 0 && write >= faults.failWritesFrom) return Broken(EROFS);
        if (faults.killAt == write && faults.killPhase == SaveFaults::KillPhase::MidWrite) {
            // Half the file reaches the temporary file, then the process is gone.
            base.WriteFresh(file, data, size / 2);
            Die();
        }
        std::size_t taken = size;
        // diskBytes is the space still left, and a negative value means no limit. With 100 left
        // and 250 to write, 100 are taken.
        if (faults.diskBytes >= 0) taken = std::min<std::size_t>(size, static_cast<std::size_t>(faults.diskBytes));
        WriteResult result = base.WriteFresh(file, data, taken);
        if (!result.Ok()) {
            // Something in the way: the save tries another name, and that is still this write.
            if (result.failed == WriteResult::Step::Create && base.Exists(file)) --writes;
            return result;
        }
        if (faults.diskBytes >= 0) faults.diskBytes -= static_cast<std::int64_t>(taken);
        // The disk filled up part way. The short file is taken away and the write reported as
        // failed; with the space now at 0, later non-empty save writes fail as well.
        if (taken < size) {
            base.Remove(file);
            return Broken(ENOSPC);
        }
        return result;
    }

    WriteResult Append(const std::filesystem::path& file, const void* data, std::size_t size) override {
        return base.Append(file, data, size);
    }

    int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        const std::string save = SaveSystem::GetPath();
        // The setting is both switch and result: a non-zero value is returned as the error, and
        // the save stays where it is.
        if (from.string() == save && Starts(to, save + ".damaged-") && faults.failKeepAside != 0)
            return faults.failKeepAside;
        if (to.string() != save || !Starts(from, save + ".tmp")) return base.Rename(from, to);
        Kill(writes, SaveFaults::KillPhase::BeforeRename);
        // Returns before the real rename, so the old save and the temporary file both stay in
        // place.
        if (faults.failRename == writes) return EIO;
        const int err = base.Rename(from, to);
        // Only after a rename that worked: the new save is in place, but the caller never gets to
        // its next step.
        if (err == 0) Kill(writes, SaveFaults::KillPhase::AfterRename);
        return err;
    }

    // The calls from here on pass through for the save file too.
    bool Remove(const std::filesystem::path& file) override { return base.Remove(file); }
    Kind KindAt(const std::filesystem::path& path) override { return base.KindAt(path); }
    std::int64_t SizeOf(const std::filesystem::path& file) override { return base.SizeOf(file); }
    bool List(const std::filesystem::path& dir, bool below, std::vector<std::string>& names,
              std::string& why) override {
        return base.List(dir, below, names, why);
    }
    bool MakeFolder(const std::filesystem::path& dir) override { return base.MakeFolder(dir); }
    int Sync(const std::filesystem::path& path, bool folder) override { return base.Sync(path, folder); }

private:
    static bool Starts(const std::filesystem::path& path, const std::string& prefix) {
        // Compares text, so the path must be spelled as GetPath spells it. A path shorter than the
        // prefix is simply unequal.
        return std::string_view(path.native()).substr(0, prefix.size()) == prefix;
    }
    // SIGKILL cannot be caught, so no destructor, exit handler or buffer flush runs, as in a real
    // sudden death. The exit call keeps the promise not to return; 137 is 128 + 9, the shell's
    // code for that signal.
    [[noreturn]] static void Die() {
        ::raise(SIGKILL);
        ::_exit(137);
    }
    // Reports the Write step and not Create, which WriteFresh treats as a possible name clash.
    static WriteResult Broken(int err) {
        WriteResult r;
        r.failed = WriteResult::Step::Write;
        r.err = err;
        r.why = std::strerror(err);
        return r;
    }
    // Returns normally unless number and phase both match. MidWrite is handled in WriteFresh,
    // which has to leave half a file first.
    void Kill(int write, SaveFaults::KillPhase phase) const {
        if (faults.killAt == write && faults.killPhase == phase) Die();
    }
    // A read fault breaks reading what is there; with nothing there, nothing is read.
    bool ReadBroken(const std::filesystem::path& file) {
        return faults.readErrno != 0 && file.string() == SaveSystem::GetPath() && base.Exists(file);
    }
    template <class Bytes>
    RegularFile::Result ReadFault(Bytes& out) const {
        // Cleared so the caller cannot mistake older contents for data just read.
        out.clear();
        RegularFile::Result r;
        r.status = RegularFile::Status::Failed;
        r.err = faults.readErrno;
        r.why = std::strerror(faults.readErrno);
        return r;
    }

    // Bound to the platform's own file system and not the one in use, so forwarded calls do not
    // come back here.
    FileSystem& base = FileSystem::Platform();
    SaveFaults faults;
    int writes = 0;
};

}  // namespace

void SaveFaults::Inject(const SaveFaults& faults) {
    // Static because Use receives a pointer and the object must outlive this call. Another Inject
    // reuses it; neither faults nor count are locked, so call it while no save is running.
    static FaultyFiles files;
    files.Set(faults);
    FileSystem::Use(&files);
}

}  // namespace scoop
