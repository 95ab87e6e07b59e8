#include "replay/ContentHash.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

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

}  // namespace

bool ContentHash::Of(const std::filesystem::path& dir, uint64_t& hash, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), dir, ec).generic_string());
    }
    if (ec) {
        error = "cannot read the content folder " + dir.string() + ": " + ec.message();
        return false;
    }
    std::sort(files.begin(), files.end());
    Fnv fnv;
    std::vector<char> buffer(1 << 16);
    for (const std::string& name : files) {
        fnv.Add(name.data(), name.size() + 1);
        std::ifstream in(dir / name, std::ios::binary);
        if (!in) {
            error = "cannot read the content file " + (dir / name).string();
            return false;
        }
        uint64_t size = 0;
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const auto got = static_cast<size_t>(in.gcount());
            fnv.Add(buffer.data(), got);
            size += got;
        }
        for (int i = 0; i < 8; ++i) {
            const unsigned char b = static_cast<unsigned char>(size >> (8 * i));
            fnv.Add(&b, 1);
        }
    }
    hash = fnv.h;
    return true;
}

std::string ContentHash::Hex(uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace scoop
