// Content as a hostile hand leaves it, loaded the way the game loads it: numbers past what JSON's
// doubles or the fields hold, things at the content paths that are not files, templates that fan
// out, and references that are missing, cyclic or unknown. Each case is refused with the file and
// the place (none crashes, none hangs, none allocates its way out of memory), and the game's own
// scene list still loads.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "engine/EngineFixture.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/render/Material.h"

namespace scoop::enginetest {
namespace {

namespace fs = std::filesystem;

// Writes broken content into the fixture's temporary folder, loads it through the engine or the
// content libraries, and checks the text of the refusal. The large test runs a table: each case
// fills an emptied folder, LoadError loads the scene list and scene 0, and the fragments in the
// case are looked for in the error. The smaller test puts the same kinds of non-file where the
// animation, sound and material libraries read. The engine and the animation library last across
// cases, so what they hold is cleared before the next one.
class ContentCases : public EngineTest {
public:
    // The animation library is reached through static calls and is not owned by the engine, so it
    // is cleared here rather than left to the next test.
    void TearDown() override {
        AnimationLibrary::Clear();
        EngineTest::TearDown();
    }
    // The error of loading scene 0 from the content folder as the game does (list, then scene).
    std::string LoadError() {
        std::string error;
        if (!engine->LoadSceneList(error)) return error;
        // An empty string means that both steps succeeded, and the callers treat it as a case that
        // was wrongly accepted.
        if (engine->LoadSceneNow(0, error)) return "";
        return error;
    }
    fs::path Path(const std::string& relative) const { return content.Path() / relative; }
    TempDir& Content() { return content; }
    void Scene(const std::string& nodes) {
        content.Write("scenes.json", R"({"scenes": ["level.json"]})");
        content.Write("level.json", R"({"nodes": )" + nodes + "}");
    }
};

// One row of the table. The function gets the fixture as an argument and starts from an empty
// folder, so it must write every file its case depends on.
struct Case {
    const char* what;
    std::function<void(ContentCases&)> make;
    std::vector<std::string> said;  // every fragment, in the one error
};

// Any of the ways a path can hold something that is not a file.
enum class NotAFile { Pipe, Folder, LinkLoop, Device };

// Replaces whatever stands at the path, creating missing parent folders first. A failed ASSERT
// here returns from this function only, not from the test that called it.
void Put(const fs::path& at, NotAFile kind) {
    fs::create_directories(at.parent_path());
    // The calls below need a free path, and a scene case has just written a real level.json there.
    // Removing a symbolic link takes the link and leaves its target alone.
    fs::remove_all(at);
    switch (kind) {
        case NotAFile::Pipe:
            // Opening a pipe for reading normally waits for a writer, and none ever comes here, so
            // a plain open would hang.
            ASSERT_EQ(mkfifo(at.c_str(), 0644), 0);
            break;
        case NotAFile::Folder:
            fs::create_directory(at);
            break;
        case NotAFile::LinkLoop:
            // The link names itself as its target, so following it never arrives at a file.
            fs::create_symlink(at, at);
            break;
        case NotAFile::Device:
            // Reading this device gives zero bytes without end, so a loader that read up to the
            // end of the file would not finish.
            fs::create_symlink("/dev/zero", at);
            break;
    }
}

// Gives the ending expected after "cannot be read" in the error, so the table and the library test
// check the same wording for each kind.
const char* Reason(NotAFile kind) {
    switch (kind) {
        case NotAFile::Pipe:
            return "(a pipe, not a file)";
        case NotAFile::Folder:
            return "(a folder, not a file)";
        case NotAFile::LinkLoop:
            return "(a loop of symbolic links)";
        case NotAFile::Device:
            return "(a device, not a file)";
    }
    // Reached only with a value outside the enum, since each enumerator returns above.
    return "";
}

TEST_F(ContentCases, EveryCaseIsRefusedWithTheFileAndThePlace) {
    std::vector<Case> cases = {
        // Numbers: past a double, the parser stops; past a float or an int, the field refuses.
        {"a position past a double",
         [](ContentCases& t) { t.Scene(R"([{"name": "N", "position": [1e400, 0, 0]}])"); },
         {"level.json: not valid JSON (byte ", "line 1 column ", "number overflow parsing '1e400'"}},
        {"a negative number past a double",
         [](ContentCases& t) { t.Scene("[\n{\"name\": \"N\",\n \"scale\": [1, -1e309, 1]}]"); },
         {"level.json: not valid JSON (byte ", "line 3 column ", "number overflow parsing '-1e309'"}},
        {"a field past a float",
         [](ContentCases& t) {
             // 1e39 fits a double but is past the largest float, about 3.4e38. The parser
             // therefore accepts it and the refusal has to come from the field.
             t.Scene(R"([{"name": "N", "components": [{"type": "Recorder", "fields": {"speed": 1e39}}]}])");
         },
         {"level.json: N: Recorder.speed: expected a finite number, got 1e+39"}},
        {"a field past an int",
         [](ContentCases& t) {
             // This is 2 to the power 32. Cut down to 32 bits it would become 0, a believable
             // count, so the range has to be checked before the value is narrowed.
             t.Scene(
                 R"([{"name": "N", "components": [{"type": "Recorder", "fields": {"count": 4294967296}}]}])");
         },
         {"level.json: N: Recorder.count: integer out of range: 4294967296"}},
        {"a position past the world",
         [](ContentCases& t) { t.Scene(R"([{"name": "N", "position": [0, 3e38, 0]}])"); },
         {"level.json: N: position: expected values from"}},
        {"a template's number past a double",
         [](ContentCases& t) {
             // The scene itself is valid JSON, so the error must name both the node that asked for
             // the template and the template file that failed to parse.
             t.Content().Write("templates/Big.json", R"({"name": "Big", "position": [0, 0, 1e999]})");
             t.Scene(R"([{"template": "Big"}])");
         },
         {"level.json: Big: template: unknown template 'Big'", "Big.json: not valid JSON (byte ",
          "number overflow"}},
        {"the scene list's number past a double",
         [](ContentCases& t) {
             // The number sits beside the list under a key of its own, yet the whole document is
             // refused because parsing stops at it.
             t.Content().Write("scenes.json", R"({"scenes": ["level.json"], "x": 1e400})");
         },
         {"scenes.json: not valid JSON (byte ", "number overflow"}},
        // References.
        {"a reference to no node",
         [](ContentCases& t) {
             t.Scene(
                 R"([{"name": "N", "components": [{"type": "Recorder", "fields": {"target": {"ref": "Nope"}}}]}])");
         },
         {"level.json: N: Recorder.target: reference 'Nope' does not resolve"}},
        {"a reference to a component the node lacks",
         [](ContentCases& t) {
             // Node M exists but has no components, so the name resolves and the refusal comes
             // from the type the field needs.
             t.Scene(R"([{"name": "M"}, {"name": "N", "components": [{"type": "Recorder",
                          "fields": {"peer": {"ref": "M"}}}]}])");
         },
         {"level.json: N: Recorder.peer: node 'M' has no component of the field's type"}},
        {"an unknown template",
         [](ContentCases& t) { t.Scene(R"([{"template": "Nowhere", "name": "X"}])"); },
         {"level.json: X: template: unknown template 'Nowhere'"}},
        {"templates that contain each other",
         [](ContentCases& t) {
             t.Content().Write("templates/A.json", R"({"name": "A", "children": [{"template": "B"}]})");
             // The scene asks for A, A.json asks for B, and B.json asks for A while A is still
             // being built. The expected fragments follow that chain, one file at a time.
             t.Content().Write("templates/B.json", R"({"name": "B", "children": [{"template": "A"}]})");
             t.Scene(R"([{"template": "A"}])");
         },
         {"level.json: A: template: ", "A.json: A/B: template: ",
          "B.json: B/A: template: template 'A' contains itself"}},
        {"a template reference to an unknown template",
         [](ContentCases& t) {
             t.Scene(R"([{"name": "N", "components": [{"type": "Recorder", "fields":
                          {"target": {"template": "Gone"}}}]}])");
         },
         {"level.json: N: Recorder.target: unknown template 'Gone'"}},
        {"an unknown component",
         [](ContentCases& t) { t.Scene(R"([{"name": "N", "components": [{"type": "Ghost"}]}])"); },
         {"level.json: N: Ghost: unknown component type"}},
        {"an unknown field",
         [](ContentCases& t) {
             // Recorder registers "color", so this near spelling must be reported instead of being
             // dropped unnoticed.
             t.Scene(R"([{"name": "N", "components": [{"type": "Recorder", "fields": {"colour": 1}}]}])");
         },
         {"level.json: N: Recorder.colour: unknown field"}},
        {"an override of a node the template lacks",
         [](ContentCases& t) {
             t.Content().Write("templates/Box.json", R"({"name": "Box"})");
             t.Scene(R"([{"template": "Box", "overrides": {"Lid": {"active": false}}}])");
         },
         {"level.json: Box/Lid: overrides: no node at this path in the template"}},
        {"a scene in the list that is not there",
         [](ContentCases& t) { t.Content().Write("scenes.json", R"({"scenes": ["gone.json"]})"); },
         {"gone.json: cannot be read (missing)"}},
    };
    // Templates that each instance the next four times: the twelfth would be 16.7 million nodes.
    cases.push_back({"templates that fan out",
                     [](ContentCases& t) {
                         t.Content().Write("templates/T0.json", R"({"name": "T0"})");
                         // Each template is one node plus four copies of the one before: T1 has 5
                         // nodes, T2 has 21, and T8 has 87381.
                         for (int k = 1; k <= 12; ++k) {
                             const std::string prev = "{\"template\": \"T" + std::to_string(k - 1) + "\"}";
                             t.Content().Write("templates/T" + std::to_string(k) + ".json",
                                               "{\"name\": \"T" + std::to_string(k) + "\", \"children\": [" +
                                                   prev + ", " + prev + ", " + prev + ", " + prev + "]}");
                         }
                         // Loading goes down from T12 until a file passes the limit. In T9.json
                         // the root and two copies of T8 make 174763 nodes, which fits; the third
                         // would make 1 + 3 * 87381 = 262144, past 200000.
                         t.Scene(R"([{"template": "T12"}])");
                     },
                     {"level.json: T12: template: ",
                      "T9.json: T9/T8: template: template 'T8' would bring the file "
                      "to 262144 nodes, past the 200000 a scene may have"}});
    // Things that are not files, at each kind of path the loader opens.
    for (NotAFile kind : {NotAFile::Pipe, NotAFile::Folder, NotAFile::LinkLoop, NotAFile::Device}) {
        // The kind is captured by value because the function runs in the later loop, after this
        // variable is gone.
        cases.push_back({"not a file at the scene list",
                         [kind](ContentCases& t) { Put(t.Path("scenes.json"), kind); },
                         {"scenes.json: cannot be read " + std::string(Reason(kind))}});
        cases.push_back({"not a file at a scene",
                         [kind](ContentCases& t) {
                             // The scene list must be good and name level.json, so that the load
                             // gets as far as the scene. Put then swaps the file just written for
                             // the non-file.
                             t.Scene("[]");
                             Put(t.Path("level.json"), kind);
                         },
                         {"level.json: cannot be read " + std::string(Reason(kind))}});
        cases.push_back({"not a file at a template",
                         [kind](ContentCases& t) {
                             t.Scene(R"([{"template": "Odd"}])");
                             Put(t.Path("templates/Odd.json"), kind);
                         },
                         {"level.json: Odd: template: unknown template 'Odd'",
                          "Odd.json: cannot be read " + std::string(Reason(kind))}});
    }
    int refused = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(content.Path());
        fs::create_directories(content.Path());
        // Several cases reuse a template name, Odd for one, so a template kept from an earlier
        // case must not answer for this one.
        engine->Templates().Clear();
        c.make(*this);
        // Nothing here handles the signal, so when the time is up it ends the whole test process,
        // not just this case.
        alarm(20);  // a blocking open would otherwise hang the run
        const auto start = std::chrono::steady_clock::now();
        const std::string error = LoadError();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Cancels the alarm once the load has returned, or it would go off during later work.
        alarm(0);
        EXPECT_LT(seconds, 10.0) << "far below the minutes a fan-out took";
        // Fragments may stand anywhere in the error; their order is not checked.
        for (const std::string& s : c.said) EXPECT_NE(error.find(s), std::string::npos) << error;
        refused += error.empty() ? 0 : 1;
    }
    EXPECT_EQ(refused, static_cast<int>(cases.size()));
    RecordProperty("cases", static_cast<int>(cases.size()));
}

// The other files content names, read by their own libraries: an animator controller, a sound
// and the materials, each with something that is not a file in its place, and a number past a
// double inside.
TEST_F(ContentCases, AnimatorsSoundsAndMaterialsAreRefusedTheSameWay) {
    int cases = 0;
    for (NotAFile kind : {NotAFile::Pipe, NotAFile::Folder, NotAFile::LinkLoop, NotAFile::Device}) {
        SCOPED_TRACE(Reason(kind));
        // The name Odd is used for each kind, so the library must forget the earlier round before
        // it is asked again.
        AnimationLibrary::Clear();
        Put(content.Path() / "animators" / "Odd.json", kind);
        Put(content.Path() / "sounds" / "Odd.wav", kind);
        Put(content.Path() / "materials.json", kind);
        alarm(20);
        std::string error;
        // One error string serves all three loads. Each check looks for a different file name, so
        // text left by an earlier load cannot satisfy a later check.
        EXPECT_EQ(AnimationLibrary::GetController("Odd", error), nullptr);
        EXPECT_NE(error.find("Odd.json: cannot be read " + std::string(Reason(kind))), std::string::npos)
            << error;
        // A new library for each kind starts with no sounds loaded.
        AudioClipLibrary sounds(content.Path() / "sounds");
        EXPECT_EQ(sounds.Get("Odd", &error), nullptr);
        EXPECT_NE(error.find("Odd.wav: cannot be read " + std::string(Reason(kind))), std::string::npos)
            << error;
        EXPECT_FALSE(MaterialLibrary::Load(content.Path() / "materials.json", error));
        EXPECT_NE(error.find("materials.json: cannot be read " + std::string(Reason(kind))),
                  std::string::npos)
            << error;
        alarm(0);
        cases += 3;
    }
    AnimationLibrary::Clear();
    // Takes away the last round's Odd.json with its folder; the write below then puts a regular
    // file there.
    fs::remove_all(content.Path() / "animators");
    content.Write("animators/Big.json", R"({"states": [{"name": "S", "speed": 1e400}]})");
    std::string error;
    EXPECT_EQ(AnimationLibrary::GetController("Big", error), nullptr);
    EXPECT_NE(error.find("Big.json: not valid JSON (byte "), std::string::npos) << error;
    EXPECT_NE(error.find("number overflow"), std::string::npos) << error;
    // Four kinds with three loads each, plus the overflowing number, give 13.
    RecordProperty("cases", cases + 1);
}

}  // namespace
}  // namespace scoop::enginetest
