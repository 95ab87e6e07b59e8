/*
 * Converts the consent choices to JSON text and back, leaving the disk work to SdkJsonFile. Load
 * reads the text, then parses it, and falls back to the defaults when either step yields no
 * choices.
 */
#include "sdk/ConsentFile.h"

#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/scene/SceneLoader.h"

namespace scoop {
namespace {

// The choices in the file's text; none, with what is wrong in `why`, when they cannot be read.
std::optional<ConsentChoices> Parse(const std::string& text, const std::string& label, std::string& why) {
    nlohmann::json doc;
    if (!SceneLoader::ParseJson(text, label, doc, why)) return std::nullopt;
    if (!doc.is_object()) {
        why = label + ": expected an object";
        return std::nullopt;
    }
    ConsentChoices choices;
    // Both fields start at their defaults. One value of the wrong type rejects the whole file:
    // {"personalisedAds": true, "analytics": 1} yields no choices, not half of them.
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

ConsentFile::ConsentFile(std::filesystem::path filePath) : file(std::move(filePath), "consent file") {}

ConsentChoices ConsentFile::Load() const {
    std::string why;
    const std::optional<std::string> text = file.Read(why);
    // Without text the defaults are returned and nothing is set aside.
    if (!text) return {};
    std::optional<ConsentChoices> choices;
    // A reason already given by Read skips parsing and goes to SetAside unchanged.
    if (why.empty()) choices = Parse(*text, file.Path().filename().string(), why);
    if (choices) return *choices;
    file.SetAside(why, "defaults");
    return {};
}

bool ConsentFile::Save(const ConsentChoices& choices) const {
    nlohmann::json doc = {{"personalisedAds", choices.personalisedAds}, {"analytics", choices.analytics}};
    return file.Write(doc.dump());
}

}  // namespace scoop
