#include "replay/DataFolder.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace scoop {

bool DataFolder::Snapshot(const std::filesystem::path& dir, std::vector<Recording::File>& files,
                          std::string& error) {
    namespace fs = std::filesystem;
    files.clear();
    std::error_code ec;
    if (!fs::exists(dir, ec)) return true;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path file = it->path();
        if (fs::file_size(file, ec) > kMaxFileBytes) {
            error = file.string() + " is too large to record (over 16 MB)";
            return false;
        }
        std::ifstream in(file, std::ios::binary);
        Recording::File f;
        f.name = file.filename().string();
        f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            error = "cannot read " + file.string();
            return false;
        }
        files.push_back(std::move(f));
    }
    if (ec) {
        error = "cannot read the data folder " + dir.string() + ": " + ec.message();
        return false;
    }
    // Directory order is the file system's; the recording keeps one of its own.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return true;
}

bool DataFolder::Restore(const std::filesystem::path& dir, const std::vector<Recording::File>& files,
                         std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        error = "cannot make the data folder " + dir.string();
        return false;
    }
    if (!fs::is_empty(dir, ec)) {
        error = "the data folder " + dir.string() + " is not empty; a replay starts in a fresh one";
        return false;
    }
    for (const Recording::File& f : files) {
        std::ofstream out(dir / f.name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(f.bytes.data()),
                  static_cast<std::streamsize>(f.bytes.size()));
        out.close();
        if (!out) {
            error = "cannot write " + (dir / f.name).string();
            return false;
        }
    }
    return true;
}

}  // namespace scoop
