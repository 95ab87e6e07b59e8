/*
 * Reads a whole file through the C file functions, with one template serving both the string and
 * the byte vector.
 */
#include "engine/core/FileBytes.h"

#include <cstdio>
#include <memory>

namespace scoop {
namespace {

template <class Buffer>
FileBytes::Result ReadInto(const std::filesystem::path& file, Buffer& out) {
    out.clear();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
    // Any failure to open counts as Missing, and out is left empty.
    if (!f) return FileBytes::Result::Missing;
    // The size is a hint: a file that grows or shrinks meanwhile is still read to its end.
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    out.resize(ec ? 0 : static_cast<size_t>(size));
    // With an unknown or zero size, the chunk loop below does all the reading.
    size_t got = out.empty() ? 0 : std::fread(out.data(), 1, out.size(), f.get());
    out.resize(got);
    char chunk[16384];
    while (size_t n = std::fread(chunk, 1, sizeof chunk, f.get())) out.insert(out.end(), chunk, chunk + n);
    // A read error ends the loop just as the end of the file does; only ferror tells them apart.
    return std::ferror(f.get()) ? FileBytes::Result::Unreadable : FileBytes::Result::Ok;
}

}  // namespace

FileBytes::Result FileBytes::Read(const std::filesystem::path& file, std::string& out) { return ReadInto(file, out); }

FileBytes::Result FileBytes::Read(const std::filesystem::path& file, std::vector<unsigned char>& out) {
    return ReadInto(file, out);
}

}  // namespace scoop
