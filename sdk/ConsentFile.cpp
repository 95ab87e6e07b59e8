#include "sdk/ConsentFile.h"

#include <unistd.h>

#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/RegularFile.h"
#include "engine/scene/SceneLoader.h"

namespace scoop {
namespace {

// Far more than the two flags need; anything larger is not ours.
constexpr std::uintmax_t maxFileBytes = 64 * 1024;

// The choices in the file's text; none, with what is wrong in `why`, when they cannot be read.
std::optional<ConsentChoices> Parse(const std::string& text, const std::string& label, std::string& why) {
    nlohmann::json doc;
    if (!SceneLoader::ParseJson(text, label, doc, why)) return std::nullopt;
    if (!doc.is_object()) {
        why = label + ": expected an object";
        return std::nullopt;
    }
    ConsentChoices choices;
    for (auto [key, field] : {std::pair{"personalisedAds", &choices.personalisedAds},
                              std::pair{"analytics", &choices.analytics}}) {
        auto it = doc.find(key);
        if (it == doc.end()) continue;
        if (!it->is_boolean()) {
            why = label + ": " + key + ": expected true or false, got " + it->dump();
            return std::nullopt;
        }
        *field = it->get<bool>();
    }
    return choices;
}

}  // namespace

ConsentFile::ConsentFile(std::filesystem::path filePath) : path(std::move(filePath)) {}

std::filesystem::path ConsentFile::DamagedPath() const {
    std::filesystem::path aside = path;
    aside += ".damaged";
    return aside;
}

ConsentChoices ConsentFile::Load() const {
    std::string text;
    const RegularFile::Result read = RegularFile::Read(path, text, maxFileBytes);
    if (read.status == RegularFile::Status::Missing) return {};
    std::string why = read.Ok() ? std::string() : RegularFile::Describe(path, read);
    std::optional<ConsentChoices> choices;
    if (read.Ok()) choices = Parse(text, path.filename().string(), why);
    if (choices) return *choices;

    std::error_code ec;
    std::filesystem::rename(path, DamagedPath(), ec);
    Debug::Log(
        "SDK: consent file " + path.string() + " is damaged (" + why + "), using defaults" +
        (ec ? " (could not move it aside: " + ec.message() + ")" : "; kept as " + DamagedPath().string()));
    return {};
}

bool ConsentFile::Save(const ConsentChoices& choices) const {
    nlohmann::json doc = {{"personalisedAds", choices.personalisedAds},
                          {"analytics", choices.analytics}};
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        const std::string text = doc.dump() + '\n';
        RegularFile::Result made;
        const int fd = RegularFile::CreateFresh(temp, made);
        bool written = fd >= 0 && RegularFile::WriteAll(fd, text.data(), text.size());
        if (fd >= 0 && ::close(fd) != 0) written = false;
        if (!written) {
            Debug::Log("SDK: cannot write consent file " + temp.string() +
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
        Debug::Log("SDK: cannot replace consent file " + path.string() + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace scoop
