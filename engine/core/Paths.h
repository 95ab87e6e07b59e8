#pragma once

#include <filesystem>
#include <string>

namespace scoop {

// The application's persistent data directory: --data-dir (SetPersistentDataPath), else
// $SCOOP_DATA_DIR, else $XDG_DATA_HOME/scoop, else ~/.local/share/scoop (HOME, or the account's
// home folder when HOME is unset), else scoop-data in the working folder. Created on first use.
class Paths {
public:
    static std::filesystem::path PersistentDataPath();
    static void SetPersistentDataPath(const std::filesystem::path& dir);
    // Forget an override so the environment decides again (tests).
    static void ResetPersistentDataPath();

    // What the data folder is chosen from, as the process finds it.
    struct Environment {
        std::string scoopDataDir;   // $SCOOP_DATA_DIR, empty when unset
        std::string xdgDataHome;    // $XDG_DATA_HOME
        std::string home;           // $HOME
        std::string accountHome;    // the account's home folder from the user database
        std::string workingFolder;  // empty when it is gone
        static Environment OfProcess();
    };
    struct DataFolder {
        std::filesystem::path dir;  // empty when there is nowhere to keep the save
        std::string source;         // what named it: "SCOOP_DATA_DIR", "XDG_DATA_HOME", "HOME", ...
        std::string problem;        // why the game cannot keep its save there; empty when it can
    };
    // The data folder the environment gives. Relative XDG and HOME paths are ignored, as the XDG
    // base directory rules ask (they would name another folder from each working folder). A
    // variable naming something that is not a folder is a problem, as --data-dir FILE is.
    static DataFolder ChooseDataFolder(const Environment& env);
    // Empty when the data folder in force can be used; otherwise a message for the player.
    static std::string DataFolderProblem();

    // The folder holding content/ (scenes, templates, sounds): $SCOOP_CONTENT_DIR, else the
    // source tree the program was built from, else content/ beside the executable.
    static std::filesystem::path ContentPath();
    static void SetContentPath(const std::filesystem::path& dir);
};

}  // namespace scoop
