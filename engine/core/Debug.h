#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace scoop {

// The platform's debug log: plain lines without levels. Sinks receive every line;
// tests add a capturing sink, the app one that writes to stderr.
class Debug {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void Log(std::string_view line);

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // Lines go to stderr until a sink is added; the headless runner turns this off
    // so that its JSON summary is the only thing on stdout and stderr stays quiet.
    static void SetEchoToStderr(bool echo);
};

// Collects log lines while it lives; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines; }
    int Count(std::string_view line) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { lines.clear(); }

private:
    std::vector<std::string> lines;
    int sinkId;
};

}  // namespace scoop
