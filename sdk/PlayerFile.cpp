/*
 * Stores one number of seconds as a small JSON object and leaves all file access to SdkJsonFile.
 * Loading passes the text through reading, parsing and a range check, and whichever stage fails
 * supplies the reason for setting the file aside. Saving rounds the number and replaces the whole
 * file.
 */
#include "sdk/PlayerFile.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/scene/SceneLoader.h"

namespace scoop {

PlayerFile::PlayerFile(std::filesystem::path filePath) : file(std::move(filePath), "player file") {}

double PlayerFile::LoadFirstGameSeconds() const {
    std::string why;
    const std::optional<std::string> text = file.Read(why);
    if (!text) return 0.0;
    nlohmann::json doc;
    if (why.empty() && SceneLoader::ParseJson(*text, file.Path().filename().string(), doc, why) &&
        doc.is_object()) {
        auto it = doc.find("firstGameSeconds");
        if (it != doc.end() && it->is_number()) {
            const double seconds = it->get<double>();
            if (std::isfinite(seconds) && seconds >= 0.0) return seconds;
        }
    }
    // Text that parses but breaks the rule, such as {"firstGameSeconds": -3}, gets this reason.
    if (why.empty()) why = "expected an object with firstGameSeconds, a number of seconds from 0";
    file.SetAside(why, "a first game not begun");
    return 0.0;
}

bool PlayerFile::Save(double firstGameSeconds) const {
    // Whole hundredths: the file reads the same run after run.
    const nlohmann::json doc = {{"firstGameSeconds", std::round(firstGameSeconds * 100.0) / 100.0}};
    return file.Write(doc.dump());
}

}  // namespace scoop
