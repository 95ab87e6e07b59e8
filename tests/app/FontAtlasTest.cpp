// The font the HUD is drawn with, when what is at its path is not a font: refused with the path
// and the reason before anything reads past the bytes, and never waited on.

#include "app/FontAtlas.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>

#include "support/TempDir.h"

namespace scoop {
namespace {

namespace fs = std::filesystem;

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

TEST(FontAtlasTest, WhatIsNotAFontIsRefusedWithTheReason) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> put;
        const char* said;
    };
    auto write = [](std::string bytes) {
        return [bytes](const fs::path& p) { std::ofstream(p, std::ios::binary) << bytes; };
    };
    const Case cases[] = {
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
         "cannot be read (a pipe, not a file)"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); },
         "cannot be read (a folder, not a file)"},
        {"a loop of links", [](const fs::path& p) { fs::create_symlink(p, p); },
         "(a loop of symbolic links)"},
        {"a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "(a device, not a file)"},
        {"missing", [](const fs::path&) {}, "cannot be read (missing)"},
        {"five bytes", write("\x00\x01\x00\x00\x00"), "not a TrueType font"},
        // A directory of 20 tables in 30 bytes, and one table that runs past the end.
        {"a table directory past the end",
         write(Bytes({0, 1, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0}) + std::string(18, 'x')), "not a TrueType font"},
        {"a table past the end", write(Bytes({0,   1,   0, 0, 0, 1, 0, 0, 0, 0,  0, 0, 'h', 'e',
                                              'a', 'd', 0, 0, 0, 0, 0, 0, 0, 28, 0, 0, 1,   0})),
         "not a TrueType font"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir("font");
        const fs::path font = dir.Path() / "Odd.ttf";
        c.put(font);
        FontAtlas atlas;
        std::string error;
        alarm(20);  // a blocking open would otherwise hang the run
        EXPECT_FALSE(atlas.Load(font.string(), error));
        alarm(0);
        EXPECT_NE(error.find(font.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace scoop
