#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

namespace scoop::test {

// A private X server for one test: Xvfb picks a free display number and reports it through a
// pipe once it accepts clients, so no waiting by the clock is needed. Points SDL at it with
// Mesa's software renderer (ctest's environment asks SDL for its dummy driver otherwise).
class XvfbDisplay {
public:
    static constexpr const char* kXvfb = "/usr/bin/Xvfb";

    XvfbDisplay() {
        if (access(kXvfb, X_OK) != 0) {
            reason = "Xvfb is not installed (package xvfb)";
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            reason = "pipe failed";
            return;
        }
        const std::string fd = std::to_string(fds[1]);
        // -noreset: by default the server starts over when its last client leaves, and a test
        // that opens one window after another (the icons) could connect while it did so.
        const char* argv[] = {kXvfb, "-displayfd", fd.c_str(), "-screen", "0", "720x1280x24", "-nolisten", "tcp",
                              "-noreset", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawn(&pid, kXvfb, &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            pid = -1;
            close(fds[0]);
            reason = "cannot start Xvfb";
            return;
        }
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            reason = "Xvfb did not start";
            return;
        }
        display = ":" + number;
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("ALSOFT_DRIVERS", "null", 0);
    }
    ~XvfbDisplay() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool Ok() const { return !display.empty(); }
    const std::string& Reason() const { return reason; }
    const std::string& Name() const { return display; }

private:
    pid_t pid = -1;
    std::string display;
    std::string reason;
};

}  // namespace scoop::test
