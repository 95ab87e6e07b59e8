/*
 * Reduces a folder tree to one 64-bit number by running each file's name, bytes and length through
 * a single hash. Each step depends on the hash so far, so the names are sorted before any file is
 * read. The first failure ends the run with a reason and leaves the caller's hash untouched.
 */
#include "replay/ContentHash.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/FileSystem.h"

namespace scoop {
namespace {

// 64-bit FNV-1a: simple, the same on every platform, and fast enough for the few megabytes of
// content (a few milliseconds).
struct Fnv {
    uint64_t h = 0xcbf29ce484222325ull;
    void Add(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    }
};

// Far past any mesh or sound the game has.
constexpr std::uintmax_t kMaxContentFileBytes = std::uintmax_t{256} << 20;

}  // namespace

bool ContentHash::Of(const std::filesystem::path& dir, uint64_t& hash, std::string& error) {
    FileSystem& files = FileSystem::Current();
    std::vector<std::string> names;
    std::string why;
    if (!files.List(dir, true, names, why)) {
        error = "cannot read the content folder " + dir.string() + ": " + why;
        return false;
    }
    std::sort(names.begin(), names.end());
    Fnv fnv;
    std::vector<unsigned char> bytes;
    for (const std::string& name : names) {
        // The extra byte is the string's terminating zero; it keeps name and content apart, so "a"
        // holding "bc" differs from "ab" holding "c".
        fnv.Add(name.data(), name.size() + 1);
        if (!files.Read(dir / name, bytes, kMaxContentFileBytes).Ok()) {
            error = "cannot read the content file " + (dir / name).string();
            return false;
        }
        fnv.Add(bytes.data(), bytes.size());
        // The length closes each file's part, fed low byte first so that the machine's byte order
        // does not matter.
        const uint64_t size = bytes.size();
        for (int i = 0; i < 8; ++i) {
            const unsigned char b = static_cast<unsigned char>(size >> (8 * i));
            fnv.Add(&b, 1);
        }
    }
    hash = fnv.h;
    return true;
}

std::string ContentHash::Hex(uint64_t hash) {
    // Sixteen digits and the terminating zero; leading zeros stay, so 255 becomes
    // 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace scoop
