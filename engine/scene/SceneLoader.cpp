/*
 * Turns JSON text into a node tree, as a scene or as a template, or into one error message that
 * names the place. ReadJson and ParseJson bound the size and nesting of the document; Builder then
 * makes nodes top down, cloning templates and reading component fields by way of the Registry.
 * References between nodes are collected in the LoadContext as paths and resolved when the whole
 * tree stands. Helpers report trouble by throwing BuildError, which Build and BuildTemplate catch
 * and turn into a null result, so half-built trees do not get out.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "engine/core/FileSystem.h"
#include "engine/scene/EngineAccess.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateLibrary.h"

namespace scoop {
namespace {

// Deeper than this, a file is not one of ours: nodes nest a handful of levels, values fewer.
constexpr int kMaxDepth = 256;
// The fixed step a scene may ask for: below it a frame runs thousands of steps, above it
// physics and triggers miss what happens between two.
constexpr double kMinFixedStep = 0.001;
// Build checks these two limits and spells them out again in its error text, so a change here
// needs one there.
constexpr double kMaxFixedStep = 0.1;
// Nodes one file may make, instances of templates counted whole: the largest level has about
// 5,800. Templates that each instance the next a few times grow past any memory long before
// their files look large, so the count is checked before each instance is made.
constexpr std::size_t kMaxSceneNodes = 200000;
// Far past the largest scene (a few hundred kilobytes); a file this size is not ours.
constexpr std::uintmax_t kMaxJsonBytes = 32u << 20;

// The place of the first value nested deeper than kMaxDepth, as a JSON pointer cut short;
// empty when there is none. Walked with a stack of its own: the document may be deep enough to
// overflow the call stack.
std::string TooDeep(const Json& doc) {
    struct Item {
        const Json* value;
        int depth;
        long parent;  // index into `seen`
    };
    // seen keeps the items visited so that a path can be followed back through parent; stack holds
    // indexes into it and not pointers, because seen moves when it grows.
    std::vector<Item> seen;
    std::vector<long> stack;
    seen.push_back({&doc, 0, -1});
    stack.push_back(0);
    long deep = -1;
    while (!stack.empty() && deep < 0) {
        const long index = stack.back();
        stack.pop_back();
        const Item item = seen[static_cast<size_t>(index)];
        // The document itself is depth 0, so depth 256 passes and 257 is refused. Children of a
        // value at 257 are not visited.
        if (item.depth > kMaxDepth) deep = index;
        else if (item.value->is_structured()) {
            for (const Json& child : *item.value) {
                seen.push_back({&child, item.depth + 1, index});
                stack.push_back(static_cast<long>(seen.size()) - 1);
            }
        }
    }
    if (deep < 0) return {};
    // Only now spell out the place, from the root down to the first few levels.
    std::vector<std::string> steps;
    // Climbs from the deep value to the document, so the steps come out innermost first and are
    // joined in reverse. Object values are recognised by address to find their key; an array's
    // elements lie side by side, so the difference of addresses is the index.
    for (long i = deep; seen[static_cast<size_t>(i)].parent >= 0; i = seen[static_cast<size_t>(i)].parent) {
        const Item& item = seen[static_cast<size_t>(i)];
        const Json& parent = *seen[static_cast<size_t>(item.parent)].value;
        if (parent.is_object()) {
            for (auto it = parent.begin(); it != parent.end(); ++it) {
                if (&*it == item.value) steps.push_back(it.key());
            }
        } else {
            steps.push_back(std::to_string(item.value - &parent[0]));
        }
    }
    std::string place;
    // Stops adding steps once the text has 80 characters; a place that long is marked as cut.
    for (auto it = steps.rbegin(); it != steps.rend() && place.size() < 80; ++it) place += "/" + *it;
    return place.size() >= 80 ? place + "/..." : place;
}

// How deeply brackets nest in JSON text, strings skipped. A value nested d levels deep in the
// parsed document lies inside at least d brackets, so text that nests no deeper than kMaxDepth
// needs no walk over its document: a scan of the bytes is far cheaper than the walk.
int TextNesting(std::string_view text) {
    // Does not check the syntax: ParseJson calls it when the text has already parsed, so brackets
    // pair and strings close.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // For [{"a":[]}] depth goes 1, 2, 3, and deepest stays 3 as the brackets close.
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

std::string DepthError(const std::string& file, const std::string& place) {
    return file + ": " + place + ": nested deeper than " + std::to_string(kMaxDepth) + " levels";
}

// Where and why text fails to parse, as " (byte N, line L column C): reason". The parser
// reports every failure (bad syntax, a number too large for a double) to a SAX handler with its
// place; the document parse only says that it failed.
class ParseFailureLocator : public nlohmann::json_sax<Json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        failed = true;
        byte = position;
        reason = e.what();
        return false;
    }
    bool failed = false;
    std::size_t byte = 0;
    std::string reason;
};

// Parses the text a second time, now for the place of the failure. Empty when this parse finds
// none.
std::string ParseFailure(const std::string& text) {
    ParseFailureLocator locator;
    try {
        Json::sax_parse(text, &locator);
    } catch (const std::exception& e) {
        return std::string(": ") + e.what();
    }
    if (!locator.failed) return {};
    // The parser counts the byte it stopped at from 1.
    const std::size_t at = std::min(locator.byte > 0 ? locator.byte - 1 : 0, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return " (byte " + std::to_string(locator.byte) + ", line " + std::to_string(line) + " column " +
           std::to_string(column) + "): " + locator.reason;
}

// Carries the first error out of the recursive build.
struct BuildError {
    std::string message;
};

// Does not return, so callers use a pointer or value right after the check that would have failed.
void Fail(const LoadContext& ctx, std::string_view field, const std::string& what) {
    throw BuildError{ctx.Where(field) + ": " + what};
}

// j has to be an object. A misspelt key stops the load here instead of being ignored.
void CheckKeys(const Json& j, std::initializer_list<const char*> allowed, const LoadContext& ctx) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed) {
            if (it.key() == a) ok = true;
        }
        if (!ok) Fail(ctx, it.key(), "unknown key");
    }
}

// The key has to be present, which callers test first; at throws when it is not.
std::string ReadString(const Json& j, const char* key, const LoadContext& ctx) {
    const Json& v = j.at(key);
    if (!v.is_string()) Fail(ctx, key, "expected a string, got " + v.dump());
    return v.get<std::string>();
}

// Keys that are absent leave the node as it is, which for an instance or an override means the
// template's values. The checks run before a setter, so a refused value does not reach the node.
void ReadTransform(const Json& j, Node& node, LoadContext& ctx) {
    if (auto it = j.find("name"); it != j.end()) node.name = ReadString(j, "name", ctx);
    if (auto it = j.find("tag"); it != j.end()) node.tag = ReadString(j, "tag", ctx);
    if (auto it = j.find("active"); it != j.end()) {
        if (!it->is_boolean()) Fail(ctx, "active", "expected true or false");
        node.SetActive(it->get<bool>());
    }
    auto vec = [&](const char* key, auto apply) {
        if (auto it = j.find(key); it != j.end()) {
            Vec3 v;
            if (auto e = detail::ReadFloats<3>(*it, &v.x); !e.empty()) Fail(ctx, key, e);
            apply(v);
        }
    };
    auto within = [&](const char* key, const Vec3& v, float limit) {
        if (auto e = detail::CheckRange(&v.x, 3, -limit, limit); !e.empty()) Fail(ctx, key, e);
    };
    vec("position", [&](Vec3 v) {
        within("position", v, kWorldExtent);
        node.SetLocalPosition(v);
    });
    vec("rotation", [&](Vec3 v) {
        // Degrees: anything larger only loses precision turning round.
        within("rotation", v, kWorldExtent);
        node.SetLocalRotation(math::Euler(v));
    });
    vec("scale", [&](Vec3 v) {
        within("scale", v, kMaxScale);
        node.SetLocalScale(v);
    });
}

// Runs for new components and again for overrides, so one component can come through here twice in
// a file, as when an instance adds a component and its "." override sets a field of it.
void ReadFields(Behaviour& b, const Json& fields, LoadContext& ctx) {
    const ComponentType* type = b.Type();
    if (!fields.is_object()) Fail(ctx, type->name, "fields must be an object");
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string label = type->name + "." + it.key();
        if (it.key() == "enabled") {
            if (!it->is_boolean()) Fail(ctx, label, "expected true or false");
            b.SetEnabled(it->get<bool>());
            continue;
        }
        const FieldInfo* f = type->FindField(it.key());
        if (!f) Fail(ctx, label, "unknown field");
        ctx.Forget(&b, f);
        // Reading a field that refers to other nodes may queue fixups. The size before the read
        // tells which are new, and Own gets the index of the first along with the component, the
        // field and the place.
        const size_t before = ctx.fixups.size();
        if (std::string e = f->read(b, *it, ctx); !e.empty()) Fail(ctx, label, e);
        if (ctx.fixups.size() > before) ctx.Own(before, &b, f, ctx.Where(label));
    }
}

class Builder {
public:
    Builder(TemplateLibrary& t, LoadContext& c) : templates(t), ctx(c) {}

    // The order inside follows from what later steps look at: the node exists before its transform
    // is read, its components come before the overrides, and children last. An override can
    // therefore change a component the instance itself adds, but its paths do not reach the
    // instance's own extra children.
    std::unique_ptr<Node> BuildNode(const Json& j, const std::string& parentPath, int depth = 0) {
        if (!j.is_object()) {
            ctx.nodePath = parentPath;
            Fail(ctx, "", "a node must be an object");
        }
        // Bounds the recursion. The place is cut to 80 characters, as a path this deep would make
        // an unreadable message.
        if (depth > kMaxDepth) {
            ctx.nodePath = parentPath.size() > 80 ? parentPath.substr(0, 80) + "/..." : parentPath;
            Fail(ctx, "children", "nodes nested deeper than " + std::to_string(kMaxDepth) + " levels");
        }
        std::unique_ptr<Node> node;
        const bool isInstance = j.contains("template");
        std::string name = isInstance ? std::string() : std::string("Node");
        // Taken here for the path in messages; a name that is not a string is refused in
        // ReadTransform.
        if (auto it = j.find("name"); it != j.end() && it->is_string()) name = it->get<std::string>();
        ctx.nodePath = parentPath.empty() ? name : parentPath + "/" + name;

        if (isInstance) {
            CheckKeys(j, {"template", "name", "tag", "active", "position", "rotation", "scale", "components",
                          "overrides", "children"},
                      ctx);
            const std::string templateName = ReadString(j, "template", ctx);
            // Until the clone gives it a name, an unnamed instance is known by its template's.
            if (name.empty())
                ctx.nodePath = parentPath.empty() ? templateName : parentPath + "/" + templateName;
            std::string error;
            Node* proto = templates.Get(templateName, error);
            if (!proto) Fail(ctx, "template", error.empty() ? "unknown template '" + templateName + "'" : error);
            // Fetched before it is counted and counted before it is cloned, so an oversized file
            // fails before the copy is made.
            Count(templates.NodeCount(templateName), "template '" + templateName + "'");
            CloneMap map;
            node = CloneTree(*proto, map);
            if (name.empty()) name = node->name;
            ctx.nodePath = parentPath.empty() ? name : parentPath + "/" + name;
        } else {
            CheckKeys(j, {"name", "tag", "active", "position", "rotation", "scale", "components", "children"}, ctx);
            Count(1, "node");
            node = std::make_unique<Node>(name);
        }
        ReadTransform(j, *node, ctx);
        // Kept because the children built below overwrite ctx.nodePath; it is put back once they
        // are done.
        const std::string myPath = ctx.nodePath;

        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) Fail(ctx, "components", "expected an array");
            for (const Json& c : *it) AddComponent(*node, c);
        }
        if (auto it = j.find("overrides"); it != j.end()) ApplyOverrides(*node, *it, myPath);
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) Fail(ctx, "children", "expected an array");
            for (const Json& c : *it) EngineAccess::AddChild(*node, BuildNode(c, myPath, depth + 1));
        }
        ctx.nodePath = myPath;
        return node;
    }

private:
    // Refuses, before anything is made, what would take the file past its node budget.
    void Count(std::size_t more, const std::string& what) {
        // With 150,000 nodes counted, a template of 60,000 would make 210,000 and is refused; one
        // of 50,000 just fits, as the limit itself is allowed.
        if (ctx.nodes + more > kMaxSceneNodes) {
            Fail(ctx, what == "node" ? "" : "template",
                 what + " would bring the file to " + std::to_string(ctx.nodes + more) + " nodes, past the " +
                     std::to_string(kMaxSceneNodes) + " a scene may have");
        }
        ctx.nodes += more;
    }

    void AddComponent(Node& node, const Json& c) {
        if (!c.is_object()) Fail(ctx, "components", "a component must be an object");
        CheckKeys(c, {"type", "enabled", "fields"}, ctx);
        if (!c.contains("type")) Fail(ctx, "components", "component without \"type\"");
        const std::string typeName = ReadString(c, "type", ctx);
        auto comp = Registry::Create(typeName);
        if (!comp) Fail(ctx, typeName, "unknown component type");
        // Attached before its fields are read, so that setters and field readers find it on its
        // node.
        Behaviour* b = EngineAccess::AttachComponent(node, std::move(comp));
        if (auto e = c.find("enabled"); e != c.end()) {
            if (!e->is_boolean()) Fail(ctx, typeName + ".enabled", "expected true or false");
            b->SetEnabled(e->get<bool>());
        }
        if (auto f = c.find("fields"); f != c.end()) ReadFields(*b, *f, ctx);
    }

    void ApplyOverrides(Node& root, const Json& overrides, const std::string& rootPath) {
        if (!overrides.is_object()) Fail(ctx, "overrides", "expected an object of path: changes");
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            Node* target = (it.key().empty() || it.key() == ".") ? &root : root.Find(it.key());
            // Set before the check, so a path that is missing is named in the error.
            ctx.nodePath = rootPath + (it.key().empty() || it.key() == "." ? "" : "/" + it.key());
            if (!target) Fail(ctx, "overrides", "no node at this path in the template");
            const Json& o = *it;
            if (!o.is_object()) Fail(ctx, "overrides", "expected an object");
            CheckKeys(o, {"name", "tag", "active", "position", "rotation", "scale", "components"}, ctx);
            ReadTransform(o, *target, ctx);
            if (auto c = o.find("components"); c != o.end()) {
                if (!c->is_object()) Fail(ctx, "components", "expected an object of type: fields");
                for (auto ct = c->begin(); ct != c->end(); ++ct) {
                    Behaviour* b = nullptr;
                    // The first component of the type is changed; a second one of the same type on
                    // the node is left alone.
                    for (const auto& comp : target->Components()) {
                        if (comp->Type() && comp->Type()->name == ct.key()) {
                            b = comp.get();
                            break;
                        }
                    }
                    if (!b) Fail(ctx, ct.key(), "the node has no component of this type");
                    ReadFields(*b, *ct, ctx);
                }
            }
        }
        ctx.nodePath = rootPath;
    }

    TemplateLibrary& templates;
    LoadContext& ctx;
};

template <class FindFn>
void ResolveFixups(LoadContext& ctx, FindFn&& find) {
    // Turns the queued paths into handles. find decides what a path starts from: the scene's roots
    // in Build, the template's root in BuildTemplate. This runs after the whole tree is built, so
    // a reference may point to a node that comes later in the file.
    for (auto& f : ctx.fixups) {
        Node* n = find(f.path);
        if (!n) throw BuildError{f.where + ": reference '" + f.path + "' does not resolve"};
        Object* o = f.pick(n, f.component);
        if (!o) {
            throw BuildError{f.where + ": node '" + f.path + "' has no " +
                             (f.component.empty() ? std::string("component of the field's type")
                                                  : "component '" + f.component + "' of the field's type")};
        }
        *f.target = o->GetHandle();
    }
    ctx.fixups.clear();
    ctx.owned.clear();
}

LoadContext MakeContext(TemplateLibrary& templates, const std::string& file) {
    LoadContext ctx;
    ctx.file = file;
    ctx.findTemplate = [&templates](std::string_view name, std::string& error) { return templates.Get(name, error); };
    return ctx;
}

}  // namespace

SceneLoader::SceneLoader(TemplateLibrary& t) : templates(t) {}

bool SceneLoader::ReadJson(const std::filesystem::path& file, Json& out, std::string& error) {
    std::string text;
    // A file that cannot be read, or is over the size limit, leaves out untouched and puts the
    // reason in error.
    if (const RegularFile::Result read = FileSystem::Current().Read(file, text, kMaxJsonBytes); !read.Ok()) {
        error = RegularFile::Describe(file, read);
        return false;
    }
    return ParseJson(text, file.string(), out, error);
}

bool SceneLoader::ParseJson(const std::string& text, const std::string& label, Json& out,
                            std::string& error) {
    try {
        // With exceptions off a failure gives a discarded value, not a throw, and ParseFailure
        // then has to look for the reason.
        out = Json::parse(text, nullptr, false);
    } catch (const std::exception& e) {
        // Not expected with exceptions off, but a parser that throws anyway must not end the game.
        out = Json();
        error = label + ": not valid JSON: " + e.what();
        return false;
    }
    // The cheap scan decides whether the walk is needed. Text of 257 nested brackets with nothing
    // in the innermost still loads: the scan gives 257, yet the deepest value is at depth 256 and
    // TooDeep finds nothing.
    if (!out.is_discarded() && TextNesting(text) > kMaxDepth) {
        if (std::string place = TooDeep(out); !place.empty()) {
            error = DepthError(label, place);
            // Leaves null in out, so a caller does not go on with a document that was refused.
            out = Json();
            return false;
        }
    }
    if (out.is_discarded()) {
        error = label + ": not valid JSON" + ParseFailure(text);
        out = Json();
        return false;
    }
    return true;
}

std::unique_ptr<Scene> SceneLoader::LoadFile(const std::filesystem::path& file, int buildIndex, std::string& error) {
    Json doc;
    if (!ReadJson(file, doc, error)) return nullptr;
    // ReadJson has checked the nesting already, so Build is told to skip the walk.
    auto scene = Build(doc, file.string(), buildIndex, error, Depth::Checked);
    if (scene) scene->SetSourceFile(file);
    return scene;
}

std::unique_ptr<Scene> SceneLoader::Build(const Json& doc, const std::string& fileLabel, int buildIndex,
                                          std::string& error, Depth depth) {
    // A document that comes straight from a caller may not have been measured, and the build below
    // recurses, as does dump in the error messages.
    if (std::string place = depth == Depth::Checked ? std::string() : TooDeep(doc); !place.empty()) {
        error = DepthError(fileLabel, place);
        return nullptr;
    }
    LoadContext ctx = MakeContext(templates, fileLabel);
    auto scene = std::make_unique<Scene>("Scene", buildIndex);
    try {
        if (!doc.is_object()) Fail(ctx, "", "a scene file must be an object");
        CheckKeys(doc, {"name", "fixedTimeStep", "nodes"}, ctx);
        std::string name = doc.contains("name") ? ReadString(doc, "name", ctx) : fileLabel;
        scene = std::make_unique<Scene>(name, buildIndex);
        if (auto it = doc.find("fixedTimeStep"); it != doc.end()) {
            // A value that is not a number becomes 0, which is out of range; the negated test also
            // refuses NaN.
            const double step = it->is_number() ? it->get<double>() : 0.0;
            if (!(step >= kMinFixedStep && step <= kMaxFixedStep)) {
                Fail(ctx, "fixedTimeStep", "expected seconds from 0.001 to 0.1, got " + it->dump());
            }
            scene->SetFixedTimeStep(static_cast<float>(step));
        }
        auto nodes = doc.find("nodes");
        if (nodes == doc.end() || !nodes->is_array()) Fail(ctx, "nodes", "expected an array of nodes");
        Builder builder(templates, ctx);
        for (const Json& n : *nodes) scene->AddRoot(builder.BuildNode(n, ""));
        Scene* raw = scene.get();
        // FindPath reaches inactive nodes too, so a reference to a hidden node resolves.
        ResolveFixups(ctx, [raw](const std::string& path) { return raw->FindPath(path); });
    } catch (const BuildError& e) {
        error = e.message;
        return nullptr;
    } catch (const Json::exception& e) {
        // This one comes from the JSON library itself and knows no node, so the place is taken
        // from ctx.
        error = ctx.Where("") + ": " + e.what();
        return nullptr;
    }
    return scene;
}

std::unique_ptr<Node> SceneLoader::BuildTemplate(const Json& doc, const std::string& fileLabel, std::string& error,
                                                 Depth depth) {
    if (std::string place = depth == Depth::Checked ? std::string() : TooDeep(doc); !place.empty()) {
        error = DepthError(fileLabel, place);
        return nullptr;
    }
    LoadContext ctx = MakeContext(templates, fileLabel);
    try {
        Builder builder(templates, ctx);
        auto root = builder.BuildNode(doc, "");
        Node* raw = root.get();
        ResolveFixups(ctx, [raw](const std::string& path) -> Node* {
            // Paths are taken from the template's root, whose own name is not part of them. The
            // root itself is an empty path or ".".
            if (path.empty() || path == ".") return raw;
            return raw->Find(path);
        });
        return root;
    } catch (const BuildError& e) {
        error = e.message;
    } catch (const Json::exception& e) {
        error = ctx.Where("") + ": " + e.what();
    }
    return nullptr;
}

}  // namespace scoop
