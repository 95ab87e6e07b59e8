// The platform's files as the game sees them: a write replaces a file whole or not at all, never
// through a link; listings see files only; and the save's fault shim breaks the save file alone.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/FileSystem.h"
#include "state/SaveFaults.h"
#include "state/SaveSystem.h"
#include "support/TempDir.h"

namespace scoop {
namespace {

std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FileSystem, AtomicWritesReplaceTheFileWholeAndLeaveNoTemporaryFile) {
    test::TempDir tmp("fs");
    FileSystem& files = FileSystem::Current();
    const auto file = tmp.Write("a.json", "old");
    const auto target = tmp.Write("elsewhere", "not ours");
    // A link left at the temporary name is removed, never written through.
    ASSERT_EQ(::symlink(target.c_str(), (tmp.Path() / "a.json.tmp").c_str()), 0);
    const std::string text = "new";
    EXPECT_TRUE(files.WriteAtomically(file, text.data(), text.size()).Ok());
    EXPECT_EQ(Contents(file), "new");
    EXPECT_EQ(Contents(target), "not ours");
    EXPECT_FALSE(files.Exists(tmp.Path() / "a.json.tmp"));

    // A folder that cannot be written keeps the old file, and says which step failed.
    const auto locked = tmp.Path() / "locked";
    ASSERT_TRUE(files.MakeFolder(locked));
    const auto kept = tmp.Write("locked/b.json", "kept");
    ::chmod(locked.c_str(), 0555);
    const FileSystem::WriteResult refused = files.WriteAtomically(kept, text.data(), text.size());
    ::chmod(locked.c_str(), 0755);
    if (::geteuid() != 0) {
        EXPECT_EQ(refused.failed, FileSystem::WriteResult::Step::Create);
        EXPECT_FALSE(refused.why.empty());
    }
    EXPECT_EQ(Contents(kept), refused.Ok() ? "new" : "kept");
}

TEST(FileSystem, ListingsNameRegularFilesFromTheFolderAndAMissingFolderIsEmpty) {
    test::TempDir tmp("fs");
    FileSystem& files = FileSystem::Current();
    tmp.Write("top.txt", "1");
    tmp.Write("sub/deep.txt", "2");
    ASSERT_EQ(::mkfifo((tmp.Path() / "pipe").c_str(), 0644), 0);
    std::vector<std::string> names;
    std::string why;
    ASSERT_TRUE(files.List(tmp.Path(), false, names, why)) << why;
    EXPECT_EQ(names, std::vector<std::string>{"top.txt"});
    ASSERT_TRUE(files.List(tmp.Path(), true, names, why)) << why;
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"sub/deep.txt", "top.txt"}));
    ASSERT_TRUE(files.List(tmp.Path() / "none", true, names, why));
    EXPECT_TRUE(names.empty());

    // Appending never opens the pipe (it would wait for a reader for ever).
    EXPECT_FALSE(files.Append(tmp.Path() / "pipe", "x", 1).Ok());
    EXPECT_EQ(files.KindAt(tmp.Path() / "pipe"), FileSystem::Kind::Other);
    EXPECT_EQ(files.SizeOf(tmp.Path() / "top.txt"), 1);
    EXPECT_EQ(files.SizeOf(tmp.Path() / "pipe"), -1);
}

TEST(FileSystem, TheSaveFaultShimBreaksTheSaveFileAndNothingElse) {
    test::TempDataDir data("fs");
    FileSystem& platform = FileSystem::Current();
    SaveFaults faults;
    faults.diskBytes = 0;
    faults.readErrno = EIO;
    faults.failKeepAside = EACCES;
    SaveFaults::Inject(faults);
    FileSystem& files = FileSystem::Current();
    EXPECT_NE(&files, &platform);

    const auto other = data.Path() / "sdk-player.json";
    EXPECT_TRUE(files.WriteAtomically(other, "{}", 2).Ok());
    std::string text;
    EXPECT_TRUE(files.Read(other, text, 100).Ok());
    EXPECT_EQ(files.Rename(other, data.Path() / "sdk-player.json.damaged"), 0);

    const std::string save = SaveSystem::GetPath();
    const FileSystem::WriteResult full = files.WriteAtomically(save, "xy", 2);
    EXPECT_EQ(full.err, ENOSPC);
    EXPECT_FALSE(files.Exists(save + ".tmp"));
    data.Write("data.qnd", "there");
    EXPECT_EQ(files.Read(save, text, 100).err, EIO);
    EXPECT_EQ(files.Rename(save, save + ".damaged-1"), EACCES);

    SaveFaults::Inject({});
    EXPECT_TRUE(FileSystem::Current().Read(save, text, 100).Ok());
    FileSystem::Use(nullptr);
    EXPECT_EQ(&FileSystem::Current(), &platform);
}

}  // namespace
}  // namespace scoop
