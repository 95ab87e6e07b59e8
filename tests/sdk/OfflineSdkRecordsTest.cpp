/*
 * Checks what OfflineSdk leaves in its data folder and what it makes of that folder at the next
 * start: level events as JSON lines, and the player's consent choices. Launch builds an SDK the
 * way a start of the app would, so a second call on the same folder acts as a restart. A test
 * creates its TempDataDir before launching, and its LogCapture too where log lines are counted,
 * because the files are dealt with from the start on.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "sdk/HeadlessSdkHost.h"
#include "sdk/OfflineSdk.h"
#include "sdk/SdkEventLog.h"
#include "TempDataDir.h"

namespace scoop {
namespace {

using nlohmann::json;

// Whole event lines are compared, timestamp included, so the wall clock has to stand still.
constexpr std::int64_t fixedWallClock = 1700000000000;

// The host belongs to the SDK, so this pointer is good only while sdk lives.
struct Started {
    std::unique_ptr<OfflineSdk> sdk;
    HeadlessSdkHost* host;
};

// A new SDK as the app would create it at launch, its session begun.
Started Launch() {
    auto headless = std::make_unique<HeadlessSdkHost>();
    HeadlessSdkHost* host = headless.get();
    OfflineSdk::Config config;
    config.wallClockMs = [] { return fixedWallClock; };
    auto sdk = std::make_unique<OfflineSdk>(std::move(headless), config);
    // The first tick begins the session at clock time 100, and session times in the events count
    // from there: a tick at 105 gives 5.0 and one at 165.5 gives 65.5.
    sdk->Tick(100.0);
    return {std::move(sdk), host};
}

std::vector<json> EventLines(const TempDataDir& data) {
    std::istringstream in(data.Read(data.Path() / OfflineSdk::eventsFileName));
    std::vector<json> lines;
    for (std::string line; std::getline(in, line);) {
        // With exceptions turned off, a broken line becomes a discarded value, so it shows as a
        // mismatch in the test and does not throw.
        lines.push_back(json::parse(line, nullptr, false));
    }
    return lines;
}

TEST(OfflineSdkEvents, LevelReportsAreAppendedAsJsonLines) {
    TempDataDir data;
    {
        auto [sdk, host] = Launch();
        sdk->Tick(105.0);
        sdk->LevelStart(3);
        sdk->Tick(165.5);
        sdk->LevelEnd(true, 0);
        // The level is cleared by the end before it, so this report is still written, with null
        // for the level.
        sdk->LevelEnd(false, 7);  // no level started since the last end
    }
    {
        auto [sdk, host] = Launch();  // a restart appends and begins a new session
        sdk->LevelStart(4);
    }
    std::vector<json> lines = EventLines(data);
    std::vector<json> expected = {
        {{"event", "level_start"}, {"level", 3}, {"sessionTime", 5.0}, {"timestamp", fixedWallClock}},
        {{"event", "level_end"}, {"level", 3}, {"completed", true}, {"score", 0},
         {"sessionTime", 65.5}, {"timestamp", fixedWallClock}},
        {{"event", "level_end"}, {"level", nullptr}, {"completed", false}, {"score", 7},
         {"sessionTime", 65.5}, {"timestamp", fixedWallClock}},
        {{"event", "level_start"}, {"level", 4}, {"sessionTime", 0.0}, {"timestamp", fixedWallClock}},
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], expected[i]) << "line " << i;
    }
}

TEST(OfflineSdkEvents, NothingIsRecordedWithoutAnalyticsConsent) {
    TempDataDir data;
    auto [sdk, host] = Launch();
    sdk->LevelStart(1);
    host->SetSettingsChoice(ConsentChoices{true, false});
    sdk->OpenSettingsScreen();
    // The settings screen closes at this tick and only then is the choice taken. The one line
    // expected below is the level start reported before it.
    sdk->Tick(110.0);
    sdk->LevelEnd(true, 0);
    sdk->LevelStart(2);
    ASSERT_EQ(EventLines(data).size(), 1u);

    // The first SDK is still alive here, so the choice must already be on disk and not wait for
    // its destructor.
    auto restarted = Launch();  // the choice holds after a restart
    restarted.sdk->LevelStart(3);
    EXPECT_EQ(EventLines(data).size(), 1u);
}

// Mended: the events file grew without limit over a phone's lifetime of play.
TEST(OfflineSdkEvents, TheEventsFileIsKeptBoundedWithTheNewestLines) {
    TempDataDir data;
    const std::filesystem::path file = data.Path() / OfflineSdk::eventsFileName;
    SdkEventLog log(file, 1000);
    // This writes over 15,000 bytes against a limit of 1000, so the file has to be rotated many
    // times.
    for (int i = 0; i < 500; ++i) log.Append(json{{"event", "level_start"}, {"n", i}}.dump());
    const std::uintmax_t kept = std::filesystem::file_size(file) + std::filesystem::file_size(log.RotatedPath());
    EXPECT_LE(std::filesystem::file_size(file), 1000u);
    EXPECT_LE(kept, 2000u);
    const std::vector<json> lines = EventLines(data);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["n"], 499) << "the newest line is kept";
    std::istringstream older(data.Read(log.RotatedPath()));
    std::string last;
    // The loop leaves the rotated file's last line in `last`. Its number plus one must be the
    // first number in the current file, so a line lost or doubled at the rotation would show.
    for (std::string line; std::getline(older, line);) last = line;
    EXPECT_EQ(json::parse(last)["n"].get<int>() + 1, lines.front()["n"].get<int>()) << "no line is lost between the two";
    EXPECT_EQ(SdkEventLog::DefaultMaxBytes, 256u * 1024u);
}

// Mended: a pipe at the events file was opened for appending and held every start for good.
TEST(OfflineSdkEvents, AnEventsPathThatIsNoFileIsReportedOnceAndNeverWaitedOn) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as none of the lambdas below captures anything.
        void (*put)(const std::filesystem::path&);
        const char* why;
    };
    const Case cases[] = {
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
         "a folder"},
        {"a pipe with nobody reading",
         [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
         "a pipe or device, not a file"},
        {"a loop of links", [](const std::filesystem::path& p) { std::filesystem::create_symlink(p, p); },
         "a loop of symbolic links"},
        {"a link to a device",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/null", p); },
         "a device, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDataDir data;
        c.put(data.Path() / OfflineSdk::eventsFileName);
        // Capturing starts after the obstacle is placed and before the launch, so a complaint made
        // at the start is counted too.
        LogCapture log;
        alarm(20);  // a blocking open would otherwise hang the run
        auto [sdk, host] = Launch();
        sdk->LevelStart(1);
        // Two events are reported but one log line is expected, so the failure must not be
        // repeated for each event.
        sdk->LevelEnd(true, 0);
        // Withdraws the alarm, whose signal would otherwise end the whole test process during some
        // later test.
        alarm(0);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("cannot write events")) << log.Lines()[0];
        EXPECT_TRUE(log.Contains(c.why)) << log.Lines()[0];
    }
}

TEST(OfflineSdkConsent, ChoicesMadeOnTheSettingsScreenSurviveARestart) {
    TempDataDir data;
    const ConsentChoices chosen{true, false};
    {
        auto [sdk, host] = Launch();
        EXPECT_EQ(sdk->Consent(), ConsentChoices{});
        host->SetSettingsChoice(chosen);
        sdk->OpenSettingsScreen();
        EXPECT_EQ(sdk->Showing(), SdkScreen::Settings);
        // The screen is open and the host already holds the new choice, yet the old consent
        // applies until the close.
        EXPECT_EQ(sdk->Consent(), ConsentChoices{}) << "taken when the screen closes";
        sdk->Tick(102.0);
        EXPECT_EQ(sdk->Showing(), std::nullopt);
        EXPECT_EQ(sdk->Consent(), chosen);
    }
    auto [sdk, host] = Launch();
    EXPECT_EQ(sdk->Consent(), chosen);
}

TEST(OfflineSdkConsent, SettingsScreenDoesNotOpenOverAnotherScreen) {
    TempDataDir data;
    auto [sdk, host] = Launch();
    // Two seconds into the session the first video is loaded, so the request below really puts a
    // screen up.
    sdk->Tick(102.0);
    sdk->ShowRewardedVideo([](bool) {});
    sdk->OpenSettingsScreen();
    EXPECT_EQ(host->ShownCount(SdkScreen::Settings), 0);
    EXPECT_EQ(sdk->Showing(), SdkScreen::RewardedVideo);
}

TEST(OfflineSdkConsent, DamagedFileGivesDefaultsAndIsKeptAside) {
    struct Case {
        const char* name;
        std::string content;
        const char* why;  // in the log line, after the file's name
    };
    // The truncated text is 32 bytes long, so its error is at byte 33, just past the end. The
    // binary content is given its length because it begins with a zero byte, which would otherwise
    // end the string at once. The oversized one would parse as JSON and is refused for its size
    // alone.
    const Case cases[] = {
        {"empty", "", ": not valid JSON (byte 1, line 1 column 1)"},
        {"truncated", R"({"personalisedAds": true, "analy)", ": not valid JSON (byte 33, line 1 column 33)"},
        {"a number past a double", R"({"personalisedAds": 1e999})", "number overflow parsing '1e999'"},
        {"not an object", "[true, false]", ": expected an object"},
        {"wrong type", R"({"personalisedAds": true, "analytics": 1})",
         ": analytics: expected true or false, got 1"},
        {"binary", std::string("\x00\xff\xfe{\x01", 5), ": not valid JSON (byte 1"},
        {"oversized", std::string(100000, ' ') + R"({"analytics": false})", "larger than 65536 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataDir data;
        data.Write(OfflineSdk::consentFileName, c.content);
        LogCapture log;
        auto [sdk, host] = Launch();
        // Damage in one key discards the whole file: in the wrong type case the valid
        // personalisedAds value is not kept either.
        EXPECT_EQ(sdk->Consent(), ConsentChoices{});
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("damaged"));
        EXPECT_TRUE(log.Contains(c.why)) << log.Lines()[0];
        EXPECT_FALSE(std::filesystem::exists(data.Path() / OfflineSdk::consentFileName));
        std::filesystem::path aside = data.Path() / (std::string(OfflineSdk::consentFileName) + ".damaged");
        // The file is moved aside with its bytes unchanged, so the player's old content can still
        // be looked at.
        EXPECT_EQ(data.Read(aside), c.content);
    }
}

TEST(OfflineSdkConsent, MissingKeysTakeTheirDefaults) {
    TempDataDir data;
    // One key is missing and one is unknown. Neither counts as damage, so the known value is kept
    // and nothing is logged, which lets files with other sets of keys be read.
    data.Write(OfflineSdk::consentFileName, R"({"personalisedAds": true, "futureFlag": 3})");
    LogCapture log;
    auto [sdk, host] = Launch();
    EXPECT_EQ(sdk->Consent(), (ConsentChoices{true, true}));
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace scoop
