#include "sdk/SdkJsonFile.h"

#include <unistd.h>

#include <system_error>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/RegularFile.h"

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

std::optional<std::string> SdkJsonFile::Read(std::string& why) const {
    std::string text;
    const RegularFile::Result read = RegularFile::Read(path, text, maxFileBytes);
    if (read.status == RegularFile::Status::Missing) return std::nullopt;
    if (!read.Ok()) {
        why = RegularFile::Describe(path, read);
        return std::string();
    }
    return text;
}

void SdkJsonFile::SetAside(const std::string& why, const std::string& instead) const {
    std::error_code ec;
    std::filesystem::rename(path, DamagedPath(), ec);
    Debug::Log("SDK: " + what + " " + path.string() + " is damaged (" + why + "), using " + instead +
               (ec ? " (could not move it aside: " + ec.message() + ")" : "; kept as " + DamagedPath().string()));
}

bool SdkJsonFile::Write(const std::string& text) const {
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        const std::string line = text + '\n';
        RegularFile::Result made;
        const int fd = RegularFile::CreateFresh(temp, made);
        bool written = fd >= 0 && RegularFile::WriteAll(fd, line.data(), line.size());
        if (fd >= 0 && ::close(fd) != 0) written = false;
        if (!written) {
            Debug::Log("SDK: cannot write " + what + " " + temp.string() +
                       (made.why.empty() ? std::string() : " (" + made.why + ")"));
            if (fd >= 0) {
                std::error_code ignored;
                std::filesystem::remove(temp, ignored);
            }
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
