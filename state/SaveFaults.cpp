/*
 * Turns a comma-separated list of key=value items into a set of save faults. The text is consumed
 * from the front, one item at a time, and results gather in a local record that reaches the caller
 * only once the whole text is accepted. A refused item ends the parse with a message and leaves
 * the caller's record as it was. Empty text is accepted and gives the defaults.
 */
#include "state/SaveFaults.h"

#include <cerrno>
#include <cstdint>

namespace scoop {

bool SaveFaults::Parse(std::string_view text, SaveFaults& out, std::string& error) {
    SaveFaults f;
    auto number = [&](std::string_view v, int64_t& n) {
        // Twelve digits keep n below 10^12, so the int64_t sum cannot overflow. Signs and spaces
        // are refused, so "disk-bytes=-1" fails; leaving the key out is how to get an unlimited
        // disk.
        if (v.empty() || v.size() > 12) return false;
        n = 0;
        for (char c : v) {
            if (c < '0' || c > '9') return false;
            n = n * 10 + (c - '0');
        }
        return true;
    };
    auto errnoNamed = [](std::string_view v) {
        if (v == "EIO") return EIO;
        if (v == "EMFILE") return EMFILE;
        if (v == "ENFILE") return ENFILE;
        if (v == "EACCES") return EACCES;
        if (v == "EPERM") return EPERM;
        if (v == "EROFS") return EROFS;
        if (v == "ELOOP") return ELOOP;
        return 0;
    };
    // The commas around each key make the search match whole keys: ",fail-write," is not found in
    // ",fail-writes-from,".
    std::string seen = ",";
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        // One trailing comma leaves empty text and is accepted; a leading or doubled one makes an
        // empty key, which is refused.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const std::size_t eq = item.find('=');
        const std::string_view key = item.substr(0, eq);
        std::string_view value = eq == std::string_view::npos ? std::string_view() : item.substr(eq + 1);
        int64_t n = 0;
        bool ok = true;
        // Writes are counted from 1; a count of 0 would silently leave the fault off.
        auto count = [&](int& field) {
            ok = number(value, n) && n >= 1 && n <= INT32_MAX;
            field = static_cast<int>(n);
        };
        // One fault of each kind: a second value would silently replace the first.
        if (seen.find("," + std::string(key) + ",") != std::string::npos) {
            error = "save faults: '" + std::string(key) + "' is given twice";
            return false;
        }
        seen += std::string(key) + ",";
        if (key == "fail-write") {
            count(f.failWrite);
        } else if (key == "fail-writes-from") {
            count(f.failWritesFrom);
        } else if (key == "fail-rename") {
            count(f.failRename);
        } else if (key == "disk-bytes") {
            ok = number(value, n);
            f.diskBytes = n;
        } else if (key == "read-error") {
            ok = (f.readErrno = errnoNamed(value)) != 0;
        } else if (key == "keep-aside-error") {
            ok = (f.failKeepAside = errnoNamed(value)) != 0;
        } else if (key == "kill-at") {
            const std::size_t colon = value.find(':');
            const std::string_view phase = colon == std::string_view::npos ? "after-rename" : value.substr(colon + 1);
            value = value.substr(0, colon);
            // Runs before the phase is checked because it assigns ok and would overwrite a
            // refusal. "3:mid-write" counts 3; "3:" has an empty phase and is refused.
            count(f.killAt);
            if (phase == "before-write") f.killPhase = KillPhase::BeforeWrite;
            else if (phase == "mid-write") f.killPhase = KillPhase::MidWrite;
            else if (phase == "before-rename") f.killPhase = KillPhase::BeforeRename;
            else if (phase == "after-rename") f.killPhase = KillPhase::AfterRename;
            else ok = false;
        } else {
            ok = false;
        }
        if (!ok) {
            error = "save faults: cannot use '" + std::string(item) + "'";
            return false;
        }
    }
    out = f;
    return true;
}

}  // namespace scoop
