/*
 * Sends each line to stderr while the echo flag is on, then to the registered sinks in the order
 * they were added. The flag and the sinks share one process-wide state. LogCapture registers a
 * sink for its own lifetime and searches the lines it has stored.
 */
#include "engine/core/Debug.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace scoop {
namespace {

struct SinkEntry {
    int id;
    Debug::Sink sink;
};

struct LogState {
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    bool echo = true;
};

// A function-local static is built on first use, so logging also works while other globals are
// being initialised.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Debug::Log(std::string_view line) {
    LogState& s = State();
    if (s.echo) {
        // A string_view need not end in NUL, so the length is passed along.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
    // A sink may add or remove sinks; walk a copy.
    std::vector<SinkEntry> sinks = s.sinks;
    // A sink added during this walk first hears the next line.
    for (auto& entry : sinks) {
        entry.sink(line);
    }
}

int Debug::AddSink(Sink sink) {
    LogState& s = State();
    // Ids are not reused, so removing an id twice cannot hit a newer sink.
    int id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void Debug::RemoveSink(int id) {
    auto& sinks = State().sinks;
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->id == id) {
            sinks.erase(it);
            return;
        }
    }
}

void Debug::SetEchoToStderr(bool echo) { State().echo = echo; }

LogCapture::LogCapture() {
    // The sink captures this, so the object must stay in place, and its destructor must remove the
    // sink.
    sinkId = Debug::AddSink([this](std::string_view line) { lines.emplace_back(line); });
}

LogCapture::~LogCapture() { Debug::RemoveSink(sinkId); }

int LogCapture::Count(std::string_view line) const {
    int n = 0;
    for (const auto& l : lines) {
        if (l == line) ++n;
    }
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& l : lines) {
        if (l.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace scoop
