#include "sdk/SdkJsonFile.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "engine/core/Debug.h"

namespace scoop {
namespace {

// Far more than the SDK's records need; anything larger is not ours.
constexpr std::uintmax_t maxFileBytes = 64 * 1024;

}  // namespace

SdkJsonFile::SdkJsonFile(std::filesystem::path filePath, std::string name)
    : path(std::move(filePath)), what(std::move(name)) {}

std::filesystem::path SdkJsonFile::DamagedPath() const {
    std::filesystem::path aside = path;
    aside += ".damaged";
    return aside;
}

std::optional<std::string> SdkJsonFile::Read() const {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > maxFileBytes) return std::string();
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return std::string();
    return text;
}

void SdkJsonFile::SetAside(const std::string& instead) const {
    std::error_code ec;
    std::filesystem::rename(path, DamagedPath(), ec);
    Debug::Log(
        "SDK: " + what + " " + path.string() + " is damaged, using " + instead +
        (ec ? " (could not move it aside: " + ec.message() + ")" : "; kept as " + DamagedPath().string()));
}

bool SdkJsonFile::Write(const std::string& text) const {
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text << '\n';
        out.close();
        if (!out) {
            Debug::Log("SDK: cannot write " + what + " " + temp.string());
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        Debug::Log("SDK: cannot replace " + what + " " + path.string() + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace scoop
