#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace scoop {

// Faults in the save file's writes and reads, for tests and the kill loop, instead of real full or
// read-only disks: a file system that breaks them is put in place of the platform's. Only test
// builds have it (the tests, the tools, and the game built with SCOOP_SAVE_FAULT_SHIM, as the dev
// preset is); the shipped game is built without. Writes are counted from when the faults are
// injected, the first being 1; 0 leaves a fault off.
struct SaveFaults {
    enum class KillPhase { BeforeWrite, MidWrite, BeforeRename, AfterRename };

    int failWrite = 0;       // this write fails (EIO)
    int failWritesFrom = 0;  // this write and every later one fail (EROFS): a disk gone read-only
    int failRename = 0;      // this write's rename fails (EIO)
    int64_t diskBytes = -1;  // bytes the disk takes before it is full (ENOSPC); -1 unlimited
    int readErrno = 0;       // every read of the save file fails with this error
    int failKeepAside = 0;   // moving a damaged file aside fails with this error
    int killAt = 0;          // the process kills itself (SIGKILL) at this write
    KillPhase killPhase = KillPhase::AfterRename;

    // "fail-write=N,fail-writes-from=N,fail-rename=N,disk-bytes=N,read-error=EIO|EMFILE|ENFILE|
    // EACCES|EPERM|EROFS|ELOOP,keep-aside-error=(the same),kill-at=N[:before-write|mid-write|
    // before-rename|after-rename]", each key at most once. Write numbers N start at 1;
    // disk-bytes=0 is a disk that is full from the start. False with a message for anything
    // else (an unknown key, a key given twice, a write number 0).
    static bool Parse(std::string_view text, SaveFaults& out, std::string& error);

    // Breaks the save file's writes and reads from now on as these say; Inject({}) breaks nothing.
    static void Inject(const SaveFaults& faults);
};

}  // namespace scoop
