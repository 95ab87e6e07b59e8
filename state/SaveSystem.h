#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "state/GameData.h"

namespace scoop {

// Names, writes and reads the save file. Stateless apart from remembering that a failed write
// has already been reported; every call opens, reads or writes, and closes within itself.
class SaveSystem {
public:
    struct LoadResult {
        enum class Status {
            Missing,  // no save file yet
            Ok,       // data holds the stored record, validated
            Damaged,  // the file could not be read as a record and was moved aside
        };
        Status status = Status::Missing;
        std::optional<GameData> data;  // set exactly when status is Ok
        std::string reason;            // Damaged: what was wrong
        std::string keptAs;            // Damaged: where the file now is (empty if it could not be moved)
    };

    // The persistent data directory followed directly by "/data.qnd".
    static std::string GetPath();

    // Replaces the whole file with the record: written to a temporary file beside it, then
    // renamed over it, so a crash mid-write leaves the previous save. No sync to disk (see
    // SyncToDisk). On failure the previous file stays as it was, the first failure of a run of
    // failures is logged, and false is returned; the game goes on.
    static bool Save(const GameData& data);

    // The record the game plays with: the stored one, or, when there is no file or it is damaged,
    // a fresh record that is saved at once. Each call returns a new, independent record.
    static GameData Load();

    // Reads without creating anything. A damaged file is moved aside to "data.qnd.damaged-<n>"
    // (the first n not yet taken, so earlier kept files survive) and one line is logged; the file
    // then counts as missing.
    static LoadResult TryLoad();

    // Makes the last save survive a power loss: syncs the file and its folder. Costly on phones,
    // so called at level end and when the app goes to the background, not on every save.
    static bool SyncToDisk();
    // Successful saves since the process started (the headless summary reports it).
    static int64_t WriteCount() { return writeCount; }

private:
    static inline int64_t writeCount = 0;
};

}  // namespace scoop
