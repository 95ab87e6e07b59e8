#include "sdk/ConsentFile.h"

#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace scoop {
namespace {

std::optional<ConsentChoices> Parse(const std::string& text) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    ConsentChoices choices;
    for (auto [key, field] : {std::pair{"personalisedAds", &choices.personalisedAds},
                              std::pair{"analytics", &choices.analytics}}) {
        auto it = doc.find(key);
        if (it == doc.end()) continue;
        if (!it->is_boolean()) return std::nullopt;
        *field = it->get<bool>();
    }
    return choices;
}

}  // namespace

ConsentFile::ConsentFile(std::filesystem::path filePath) : file(std::move(filePath), "consent file") {}

ConsentChoices ConsentFile::Load() const {
    const std::optional<std::string> text = file.Read();
    if (!text) return {};
    if (std::optional<ConsentChoices> choices = Parse(*text)) return *choices;
    file.SetAside("defaults");
    return {};
}

bool ConsentFile::Save(const ConsentChoices& choices) const {
    nlohmann::json doc = {{"personalisedAds", choices.personalisedAds}, {"analytics", choices.analytics}};
    return file.Write(doc.dump());
}

}  // namespace scoop
