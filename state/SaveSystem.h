#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "state/GameData.h"

namespace scoop {

// Names, writes and reads the save file. Every call opens, reads or writes, and closes within
// itself. Besides the file it remembers, for the current data folder, the last record it was
// asked to write while the file is behind it (a failed or held write, or an open batch): that
// record, not the file, is then what Load returns, so every reader agrees with what the player
// has.
class SaveSystem {
public:
    struct LoadResult {
        enum class Status {
            Missing,     // no save file yet
            Ok,          // data holds the stored record, checked
            Damaged,     // the file is not a record play can produce, or can never be read (a
                         // loop of links, no permission); moved aside if it could be
            Unreadable,  // the file could not be read for now (no handles, I/O error); it is
                         // left as it is
        };
        Status status = Status::Missing;
        std::optional<GameData> data;  // set exactly when status is Ok
        std::string reason;            // Damaged, Unreadable: what was wrong
        std::string keptAs;            // Damaged: where the file now is (empty if it could not be moved)
    };

    // The persistent data directory followed directly by "/data.qnd".
    static std::string GetPath();

    // Replaces the whole file with the record: written to a temporary file beside it, then
    // renamed over it, so a crash mid-write leaves the previous save. No sync to disk (see
    // SyncToDisk). On failure the previous file stays, the record is kept as the live one and
    // written at the next save (or SyncToDisk), the first failure of a run is logged, and false
    // is returned; the game goes on. Inside a Batch nothing is written until the batch ends.
    static bool Save(const GameData& data);

    // The record the game plays with: the one the file is behind, if any; else the stored one;
    // else, when there is no file or it is damaged, a fresh record that is saved at once. A file
    // that cannot be read for now, or a damaged one that could not be moved aside, gives a fresh
    // record too, and then nothing is written over it in this run. Each call returns a new,
    // independent record.
    static GameData Load();

    // Empty while what is played reaches the save file; otherwise why it does not in this run
    // (writes are held: the file could not be read, or could not be moved aside).
    static std::string ProgressNotKept();
    // Where a damaged save of this data folder was moved in this run; empty when none was.
    static std::string KeptAside();

    // Reads the file without creating anything. A damaged file, or one that can never be read,
    // is moved aside to "data.qnd.damaged-<n>" (the first n not yet taken, so earlier kept files
    // survive) and one line is logged; the file then counts as missing. The first call for a data
    // folder removes temporary files left by writes that were cut short.
    static LoadResult TryLoad();

    // Makes the last save survive a power loss: writes a record the file is behind, then syncs
    // the file and its folder. Costly on phones, so called at level end and when the app goes
    // to the background, not on every save.
    static bool SyncToDisk();
    // Successful writes since the process started (the headless summary reports it).
    static int64_t WriteCount() { return writeCount; }
    // The file holds less than the live record (a write failed or is held).
    static bool FileIsBehind();

    // Saves made while a batch is open reach the file as one write when the outermost batch
    // closes: a purchase, which saves several times on its way, is on disk whole or not at all.
    // Loads inside the batch see the latest record.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

private:
    static inline int64_t writeCount = 0;
};

}  // namespace scoop
