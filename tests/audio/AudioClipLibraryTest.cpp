/*
 * Checks that a clip library finds WAV files in its folder by bare name, hands back the same clip
 * on later requests, and answers bad names and unreadable files with null and an error. The
 * fixture fills a temporary folder before each of its tests, and those tests build their library
 * on it. The last test reads the default folder instead, so it needs the game's own sounds in
 * place.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "audio/AudioTestFiles.h"
#include "engine/core/Debug.h"

namespace scoop {
namespace {

class AudioClipLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::WavLayout layout;
        layout.data = test::Pcm16Bytes({10, 20, 30, 40});
        test::WriteFile(dir.Path() / "Beep.wav", test::BuildWav(layout));
        test::WriteFile(dir.Path() / "Broken.wav", {'n', 'o', 'p', 'e'});
        std::filesystem::create_directories(dir.Path() / "sub");
        // A valid file, so "sub/Beep" is refused for its name and not for want of a file.
        test::WriteFile(dir.Path() / "sub" / "Beep.wav", test::BuildWav(layout));
    }

    test::TempDir dir;
};

TEST_F(AudioClipLibraryTest, LoadsByNameOnceAndKeepsTheClip) {
    AudioClipLibrary library(dir.Path());
    const AudioClip* first = library.Get("Beep");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "Beep");
    EXPECT_EQ(first->FrameCount(), 4u);

    // The file is read once: later requests return the cached clip even when the file is gone.
    std::filesystem::remove(dir.Path() / "Beep.wav");
    EXPECT_EQ(library.Get("Beep"), first);
}

TEST_F(AudioClipLibraryTest, FailuresAreReturnedAndLoggedOncePerName) {
    struct Case {
        std::string name;
        std::string message;
    };
    const Case cases[] = {
        {"Missing", (dir.Path() / "Missing.wav").string() + ": cannot be read (missing)"},
        {"Broken", (dir.Path() / "Broken.wav").string() + ": not a WAV file"},
        {"../Beep", "not a plain file name"},
        {"sub/Beep", "not a plain file name"},
        {"", "not a plain file name"},
        {"..", "not a plain file name"},
    };
    // Shared by all cases: a failure logged for one name must not silence the next name's.
    AudioClipLibrary library(dir.Path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // The second attempt must still fill the error but add no log line: two calls, one line.
        for (int attempt = 0; attempt < 2; ++attempt) {
            std::string error;
            EXPECT_EQ(library.Get(c.name, &error), nullptr);
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
            EXPECT_NE(error.find("\"" + c.name + "\""), std::string::npos) << error;
        }
        // Stops the test here on a mismatch, as the next line reads the first entry.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(c.message), std::string::npos) << log.Lines()[0];
    }
}

TEST(AudioClipLibraryDefault, FindsTheGameSoundsInTheContentFolder) {
    EXPECT_EQ(AudioClipLibrary::DefaultFolder().filename(), "sounds");
    AudioClipLibrary library(AudioClipLibrary::DefaultFolder());
    EXPECT_NE(library.Get("MoneySound"), nullptr);
}

}  // namespace
}  // namespace scoop
