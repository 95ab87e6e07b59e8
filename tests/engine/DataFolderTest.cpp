// Where the save goes for every environment a player's machine may give: the variables set,
// unset, empty, relative or naming a file, the account's home folder, a working folder that is
// gone. Each case names the folder and what named it, or why the game cannot start with it;
// none throws.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Paths.h"
#include "support/TempDir.h"

namespace scoop {
namespace {

// Runs a table of environments through Paths::ChooseDataFolder and compares the folder, the name
// of what chose it and the problem text. The environment is passed in as a value, so the process's
// own variables are neither read nor changed by the test. The rows pin down the order of the
// sources, which of them may be relative, and that a path naming a file is reported and not passed
// over for the next source.
TEST(DataFolder, EveryEnvironmentGivesAFolderOrAClearProblem) {
    test::TempDir tmp("env");
    const std::string dir = tmp.Path().string();
    const std::string file = tmp.Write("a-file", "x").string();
    // Puts a file exactly where the save folder under this home would be, so the home itself is
    // good and only the last step of the path is wrong.
    tmp.Write("home-with-file/.local/share/scoop", "x");
    const std::string homeWithFile = dir + "/home-with-file";
    struct Case {
        const char* what;
        // The rows fill this in order: the game's own variable, XDG_DATA_HOME, HOME, the account's
        // home folder, the working folder. An empty string stands for one that is not available.
        Paths::Environment env;
        std::string folder;  // empty: none
        const char* source;
        std::string problem;  // empty: none
    };
    // Folders such as own and saves are not created, so a missing folder counts as no problem.
    // With "rel/data" for XDG_DATA_HOME and a good HOME, the relative value is skipped and HOME
    // gives the folder.
    const Case cases[] = {
        {"the game's own variable first",
         {dir + "/own", dir + "/xdg", dir, "/root", "/work"},
         dir + "/own",
         "SCOOP_DATA_DIR",
         ""},
        {"the game's own variable may be relative",
         {"saves", dir + "/xdg", dir, "", ""},
         "saves",
         "SCOOP_DATA_DIR",
         ""},
        {"the game's own variable naming a file",
         {file, "", dir, "", ""},
         file,
         "SCOOP_DATA_DIR",
         "SCOOP_DATA_DIR: " + file + " is not a folder"},
        {"XDG_DATA_HOME", {"", dir, "/nowhere", "", ""}, dir + "/scoop", "XDG_DATA_HOME", ""},
        {"XDG_DATA_HOME naming a file",
         {"", file, dir, "", ""},
         file + "/scoop",
         "XDG_DATA_HOME",
         "XDG_DATA_HOME: " + file + " is not a folder"},
        {"a relative XDG_DATA_HOME is ignored",
         {"", "rel/data", dir, "", ""},
         dir + "/.local/share/scoop",
         "HOME",
         ""},
        {"HOME", {"", "", dir, "/elsewhere", ""}, dir + "/.local/share/scoop", "HOME", ""},
        {"HOME naming a file",
         {"", "", file, "", ""},
         file + "/.local/share/scoop",
         "HOME",
         "HOME: " + file + " is not a folder"},
        {"HOME whose save folder is a file",
         {"", "", homeWithFile, "", ""},
         homeWithFile + "/.local/share/scoop",
         "HOME",
         "HOME: " + homeWithFile + "/.local/share/scoop is not a folder"},
        {"a relative HOME is ignored",
         {"", "", "relative", dir, ""},
         dir + "/.local/share/scoop",
         "the account's home folder",
         ""},
        {"no HOME: the account's home folder",
         {"", "", "", dir, "/work"},
         dir + "/.local/share/scoop",
         "the account's home folder",
         ""},
        {"no home at all: the working folder",
         {"", "", "", "", dir},
         dir + "/scoop-data",
         "the working folder",
         ""},
        {"no home and the working folder gone",
         {"", "", "", "", ""},
         "",
         "",
         "no folder to keep the save in: HOME and XDG_DATA_HOME are unset or relative and the working folder "
         "is "
         "gone; give --data-dir or SCOOP_DATA_DIR"},
        {"everything relative and the working folder gone",
         {"", "x", "y", "z", ""},
         "",
         "",
         "no folder to keep the save in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Paths::DataFolder chosen = Paths::ChooseDataFolder(c.env);
        EXPECT_EQ(chosen.dir.string(), c.folder);
        EXPECT_EQ(chosen.source, c.source);
        // Compares only the start of the problem, so a row may give just the opening words of a
        // long message.
        EXPECT_EQ(chosen.problem.rfind(c.problem, 0), 0u) << chosen.problem;
        // An empty expected text is a prefix of anything, so the check above would pass even if an
        // unexpected problem were reported. This one catches that.
        EXPECT_EQ(chosen.problem.empty(), c.problem.empty()) << chosen.problem;
    }
}

}  // namespace
}  // namespace scoop
