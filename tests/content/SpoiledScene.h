#pragma once

// One level's scene in a scratch copy of the shipped content, for tests that spoil one thing
// and check the validator's report against the unspoiled plan.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "content/ContentCopy.h"
#include "content/ContentValidator.h"
#include "engine/EngineComponents.h"
#include "state/GameComponents.h"

namespace scoop::test {

class SpoiledScene : public ::testing::Test {
public:
    using Json = nlohmann::json;

    static Json& Child(Json& node, const std::string& name) {
        for (Json& n : node["children"]) {
            if (n["name"] == name) return n;
        }
        throw std::runtime_error("no child " + name);
    }
    // A node below `node` by its path of names ("a/b/c").
    static Json& At(Json& node, const std::string& path) {
        Json* n = &node;
        for (size_t from = 0; from < path.size();) {
            const size_t slash = std::min(path.find('/', from), path.size());
            n = &Child(*n, path.substr(from, slash - from));
            from = slash + 1;
        }
        return *n;
    }
    static Json& Component(Json& node, const std::string& type) {
        for (Json& c : node["components"]) {
            if (c["type"] == type) return c;
        }
        throw std::runtime_error("no component " + type);
    }
    // A root of the scene being spoiled, or null.
    Json* FindRoot(const std::string& name) {
        for (Json& n : scene["nodes"]) {
            if (n["name"] == name) return &n;
        }
        return nullptr;
    }
    Json& Root(const std::string& name) {
        if (Json* n = FindRoot(name)) return *n;
        throw std::runtime_error("no root " + name);
    }
    // Edits another content file of the copy.
    void EditFile(const std::string& file, const std::function<void(Json&)>& edit) {
        Json doc;
        {
            std::ifstream in(dir / file);
            doc = Json::parse(in);
        }
        edit(doc);
        std::ofstream(dir / file) << doc.dump();
    }

    // Puts folders of the copy (templates, animators ...) back as shipped, between cases.
    void Restore(std::initializer_list<const char*> parts) const {
        const std::filesystem::path shipped = std::filesystem::path(SCOOP_SOURCE_DIR) / "content";
        for (const char* part : parts) {
            std::filesystem::remove_all(dir / part);
            std::filesystem::copy(shipped / part, dir / part, std::filesystem::copy_options::recursive);
        }
    }

    // The scene being spoiled; it starts as the shipped one.
    Json scene;

protected:
    // `tag` names the scratch copy; `sceneIndex` is the level's place in the scene list.
    SpoiledScene(std::string tag, int sceneIndex) : tag(std::move(tag)), sceneIndex(sceneIndex) {}

    void SetUp() override {
        RegisterEngineComponents();
        RegisterGameComponents();
        dir = CopyContent(std::filesystem::path(SCOOP_SOURCE_DIR) / "content", tag);
        std::ifstream in(ScenePath());
        original = Json::parse(in);
        scene = original;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path ScenePath() const {
        const std::string number = std::to_string(sceneIndex + 1);
        return dir / "scenes" / ("level_" + std::string(number.size() < 2 ? "0" : "") + number + ".json");
    }
    // Writes the spoiled scene into the copy, loads it and runs `check` on it; the report.
    std::string ValidateWith(const std::function<void(ContentValidator&, Scene&)>& check) {
        std::ofstream(ScenePath()) << scene.dump();
        ContentValidator validator(dir);
        std::string error;
        if (!validator.Prepare(error)) return "prepare: " + error;
        if (auto loaded = validator.LoadScene(sceneIndex)) check(validator, *loaded);
        return validator.Report();
    }
    // The same with the per-scene game-object rules.
    std::string ValidateGameObjects() {
        return ValidateWith([this](ContentValidator& v, Scene& s) { v.CheckGameObjects(sceneIndex, s); });
    }

    std::filesystem::path dir;
    Json original;  // the shipped scene

private:
    std::string tag;
    int sceneIndex;
};

}  // namespace scoop::test
