/*
 * Checks the path from JSON text to a playing animator, and the messages given when that text is
 * wrong. The tests write controller and clip files into the fixture's temporary folder, ask
 * AnimationLibrary for them by name, and then either step frames on a node or compare the error
 * string. One test skips the files and hands JSON straight to AnimationLoader. Error texts are
 * part of what is checked: file first, then the place inside it, then the reason.
 */
#include "AnimationFixture.h"

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationLoader.h"

namespace scoop::animtest {
namespace {

using AnimationFiles = AnimationTest;

// Open takes its clip from a shared file while Idle uses the Breathe clip defined at the bottom of
// this same text, so both sources are covered. Wait has no clip at all. Breathe gives no length,
// and the four parameters cover each type, with defaults on all but the trigger.
const char* kPanelController = R"({
  "parameters": [
    {"name": "Full", "type": "bool", "default": true},
    {"name": "Go", "type": "trigger"},
    {"name": "Level", "type": "int", "default": 3},
    {"name": "Speed", "type": "float", "default": 0.5}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Open", "clip": "PanelOpen"},
    {"name": "Idle", "clip": "Breathe", "speed": 2.0},
    {"name": "Wait"}
  ],
  "transitions": [
    {"from": "Open", "to": "Idle", "exitTime": 1.0},
    {"from": "any", "to": "Wait", "conditions": [{"param": "Go"}, {"param": "Full", "equals": true},
                                                 {"param": "Level", "greater": 2}, {"param": "Speed", "less": 1}]}
  ],
  "clips": [
    {"name": "Breathe", "loop": true, "tracks": [{"property": "scale", "keys": [[0, [1, 1, 1]], [1, [2, 2, 2]]]}],
     "events": [{"time": 0.5, "action": "TakeInt", "arg": 4}]}
  ]
})";

// Frame is hidden at 0 and shown from 0.1 s, well before the clip ends at 0.25 s, so the track has
// done its work by the time Open is left.
const char* kOpenClip =
    R"({"length": 0.25, "tracks": [{"path": "Frame", "property": "active", "keys": [[0, false], [0.1, true]]}]})";

// Follows one controller from its files through the loaded structure to a node that plays it. The
// numbers below depend on the two texts above, so a changed time or speed there has to be carried
// into the frame counts here.
TEST_F(AnimationFiles, ControllerFileWithItsOwnAndSharedClipsDrivesAnAnimatorByName) {
    content.Write("animators/Panel.json", kPanelController);
    content.Write("animations/PanelOpen.json", kOpenClip);

    // The name is the file name without folder or extension; the clip PanelOpen is found the same
    // way under animations.
    auto controller = AnimationLibrary::GetController("Panel");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->name, "Panel");
    // Compares the pointers, not the contents: a second request has to return the same object.
    EXPECT_EQ(AnimationLibrary::GetController("Panel"), controller) << "cached";
    EXPECT_EQ(controller->states[0].clip->name, "PanelOpen");
    EXPECT_FALSE(controller->states[0].clip->loop);
    EXPECT_FLOAT_EQ(controller->states[0].clip->length, 0.25f);
    EXPECT_TRUE(controller->states[1].loop) << "takes the clip's flag";
    EXPECT_FLOAT_EQ(controller->states[1].clip->length, 1.0f) << "length from the last key";
    // A state without a clip is valid and loads with a null pointer, so code that reads a state's
    // clip has to allow for that.
    EXPECT_EQ(controller->states[2].clip, nullptr);

    // As a scene file sets it: the field before the component wakes.
    Node* panel = MakeNode("Panel");
    // Nodes in the live scene wake their components at once. Switching the node off first holds
    // the animator back until its controller name is set.
    panel->SetActive(false);
    MakeNode("Frame", panel);
    panel->AddComponent<EventRecorder>();
    auto* a = panel->AddComponent<Animator>();
    a->controller = "Panel";
    panel->SetActive(true);
    // Open is listed first, so being in Idle shows that defaultState was followed rather than the
    // order of the states.
    EXPECT_TRUE(a->CurrentStateIs("Idle"));
    EXPECT_TRUE(a->GetBool("Full"));
    EXPECT_EQ(a->GetInteger("Level"), 3);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.5f);

    // 15 frames are 0.25 s, doubled to 0.5 s of clip time, which is halfway from scale 1 to scale
    // 2.
    Frames(15);  // speed 2: a quarter second is half the clip
    EXPECT_NEAR(panel->LocalScale().x, 1.5f, 1e-3f);
    // The event also sits at 0.5, where rounding decides whether frame 15 reaches it. One more
    // frame takes the clip to about 0.53, past it in either case, and the looping clip is far from
    // passing it again.
    Frames(1);
    EXPECT_EQ(panel->GetComponent<EventRecorder>()->calls, std::vector<std::string>{"int 4"});

    a->Play("Open");
    // One frame is about 0.017 s, still before the key at 0.1, so the first key's value holds.
    Frames(1);
    EXPECT_FALSE(panel->Find("Frame")->ActiveSelf());
    // 21 frames in all are 0.35 s, past the clip's 0.25 s, so the exit time of 1.0 has led back to
    // Idle. Frame stays shown because Breathe has no track for it.
    Frames(20);
    EXPECT_TRUE(a->CurrentStateIs("Idle"));
    EXPECT_TRUE(panel->Find("Frame")->ActiveSelf());

    // The other three conditions already hold through their defaults: Full is true, Level 3 is
    // above 2 and Speed 0.5 is below 1. The trigger is the last one needed.
    a->SetTrigger("Go");
    Frames(1);
    EXPECT_TRUE(a->CurrentStateIs("Wait"));
}

// A missing file must leave the animator without a state but still callable.
TEST_F(AnimationFiles, MissingControllerIsReportedOnceWithItsFile) {
    Node* n = MakeNode("Lost");
    auto* a = n->AddComponent<Animator>();
    // Capture starts after the component was added, so the count below covers only what follows.
    LogCapture log;
    a->controller = "Nowhere";
    a->Play("Idle");
    a->SetBool("Full", true);
    Frames(3);
    EXPECT_EQ(a->CurrentStateName(), "");
    // Play, SetBool and three frames all run without a controller, yet only one line may appear,
    // or a broken scene would fill the log on every frame.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Animator on 'Lost': controller 'Nowhere' not loaded"));
    EXPECT_TRUE(log.Contains((content.Path() / "animators" / "Nowhere.json").string() + ": cannot be read"));
}

struct BadFile {
    // Label printed when the case fails; it takes no part in the comparison.
    const char* what;
    const char* text;
    const char* place;  // expected after "<file>: "
};

// Runs each faulty text through the library as a file of its own and checks how the message
// starts.
TEST_F(AnimationFiles, ControllerErrorsNameTheFileAndThePlace) {
    // Good exists so that the state without a name fails for its name and not for its clip. Broken
    // is valid JSON with a number where loop needs a boolean.
    content.Write("animations/Good.json", R"({"length": 1})");
    content.Write("animations/Broken.json", R"({"length": 1, "loop": 3})");
    // Places count from 0, so a fault in the second state reads states[1]. Nested places are
    // joined outermost first, as in transitions[0]: conditions[0]: param. The position of a case
    // in this table also decides its file name below.
    const BadFile cases[] = {
        {"not JSON", R"({"states": [)", "not valid JSON"},
        {"not an object", R"([1, 2])", "expected an object"},
        {"no states", R"({})", "missing 'states'"},
        {"unknown top key", R"({"states": [{"name": "A"}], "stats": 1})", "unknown key 'stats'"},
        {"unknown state key", R"({"states": [{"name": "A"}, {"name": "B", "sped": 2}]})",
         "states[1]: unknown key 'sped'"},
        {"state without name", R"({"states": [{"clip": "Good"}]})", "states[0]: missing 'name'"},
        {"duplicate state", R"({"states": [{"name": "A"}, {"name": "A"}]})",
         "states[1]: duplicate state 'A'"},
        {"negative speed", R"({"states": [{"name": "A", "speed": -1}]})",
         "states[0]: speed: must be 0 or more"},
        {"unknown clip", R"({"states": [{"name": "A", "clip": "Nope"}]})",
         "states[0]: clip: clip 'Nope' not found"},
        {"broken shared clip", R"({"states": [{"name": "A", "clip": "Broken"}]})",
         "states[0]: clip: clip 'Broken' not found: "},
        {"bad default", R"({"states": [{"name": "A"}], "defaultState": "B"})",
         "defaultState: unknown state 'B'"},
        {"unknown parameter type",
         R"({"parameters": [{"name": "P", "type": "string"}], "states": [{"name": "A"}]})",
         "parameters[0]: type: unknown type 'string'"},
        {"trigger with default",
         R"({"parameters": [{"name": "T", "type": "trigger", "default": true}], "states": [{"name": "A"}]})",
         "parameters[0]: default: a trigger has no default"},
        {"int default not integer",
         R"({"parameters": [{"name": "I", "type": "int", "default": 0.5}], "states": [{"name": "A"}]})",
         "parameters[0]: default: expected an integer"},
        {"duplicate parameter",
         R"({"parameters": [{"name": "P", "type": "bool"}, {"name": "P", "type": "int"}], "states": [{"name": "A"}]})",
         "parameters[1]: duplicate parameter 'P'"},
        {"transition to unknown", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})",
         "transitions[0]: to: unknown state 'B'"},
        {"transition from unknown",
         R"({"states": [{"name": "A"}], "transitions": [{"from": "X", "to": "A"}]})",
         "transitions[0]: from: unknown state 'X'"},
        {"unknown parameter",
         R"({"states": [{"name": "A"}], "transitions": [{"from": "any", "to": "A", "conditions": [{"param": "Ful"}]}]})",
         "transitions[0]: conditions[0]: param: unknown parameter 'Ful'"},
        {"bool without equals", R"({"parameters": [{"name": "B", "type": "bool"}], "states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "B", "greater": 1}]}]})",
         "transitions[0]: conditions[0]: a bool condition takes 'equals'"},
        {"two numeric tests", R"({"parameters": [{"name": "F", "type": "float"}], "states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "F", "greater": 1, "less": 2}]}]})",
         "transitions[0]: conditions[0]: give one test"},
        {"numeric without test", R"({"parameters": [{"name": "F", "type": "int"}], "states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "F"}]}]})",
         "transitions[0]: conditions[0]: an int or float condition needs one of"},
        {"bad exit time",
         R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "exitTime": "end"}]})",
         "transitions[0]: exitTime: expected a number"},
        {"inline clip without name", R"({"states": [{"name": "A"}], "clips": [{"length": 1}]})",
         "clips[0]: a clip in a controller needs a name"},
        {"bad property",
         R"({"states": [{"name": "A"}], "clips": [{"name": "C", "tracks": [{"property": "size", "keys": [[0, 1]]}]}]})",
         "clips[0]: tracks[0]: property: unknown property 'size'"},
        {"bad key shape",
         R"({"states": [{"name": "A"}], "clips": [{"name": "C", "tracks": [{"property": "scale", "keys": [[0, [1, 1]]]}]}]})",
         "clips[0]: tracks[0]: keys[0]: expected [x, y, z]"},
        {"key not a pair",
         R"({"states": [{"name": "A"}], "clips": [{"name": "C", "tracks": [{"property": "fill", "keys": [0.5]}]}]})",
         "clips[0]: tracks[0]: keys[0]: expected [time, value]"},
        {"no keys",
         R"({"states": [{"name": "A"}], "clips": [{"name": "C", "tracks": [{"property": "fill", "keys": []}]}]})",
         "clips[0]: tracks[0]: keys: a track needs at least one key"},
        {"event after end",
         R"({"states": [{"name": "A"}], "clips": [{"name": "C", "length": 0.5, "events": [{"time": 0.7, "action": "X"}]}]})",
         "clips[0]: events[0]: time: time 0.700000 is after the clip's end 0.500000"},
        {"event without action",
         R"({"states": [{"name": "A"}], "clips": [{"name": "C", "events": [{"time": 0.1}]}]})",
         "clips[0]: events[0]: missing 'action'"},
        {"bad event arg",
         R"({"states": [{"name": "A"}], "clips": [{"name": "C", "events": [{"time": 0.1, "action": "X", "arg": true}]}]})",
         "clips[0]: events[0]: arg: expected an integer, a number or a string"},
    };
    int n = 0;
    for (const BadFile& k : cases) {
        // Each case needs a fresh name because the library caches controllers by name. The first
        // becomes Bad0, the next Bad1, and so on.
        const std::string name = "Bad" + std::to_string(n++);
        content.Write("animators/" + name + ".json", k.text);
        std::string error;
        EXPECT_EQ(AnimationLibrary::GetController(name, error), nullptr) << k.what;
        const std::string file = (content.Path() / "animators" / (name + ".json")).string();
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. What follows the expected place, such as the JSON parser's own wording, is
        // left open.
        EXPECT_EQ(error.rfind(file + ": " + k.place, 0), 0u) << k.what << "\n  got: " << error;
    }
    // The shared clip's own error is passed on with its file.
    std::string error;
    // Bad9 is the broken shared clip, the tenth entry of the table. Adding or removing a case
    // before it shifts the number, and this name has to follow. The same failing name is asked for
    // a second time here, and the error must be filled in again.
    AnimationLibrary::GetController("Bad9", error);
    // The clip's message sits in the middle of the controller's, so this looks for it anywhere in
    // the string.
    EXPECT_NE(error.find((content.Path() / "animations" / "Broken.json").string() +
                         ": loop: expected true or false"),
              std::string::npos)
        << error;
}

// The first key is good and the second has a string as its third number, so the index must be
// keys[1]. The whole message is compared, and since the clip is the root of its own file, the
// place starts at tracks, with no clips index before it.
TEST_F(AnimationFiles, ClipFileErrorsNameTheFileAndThePlace) {
    content.Write(
        "animations/Twitch.json",
        R"({"tracks": [{"path": "A", "property": "color", "keys": [[0, [1, 1, 1]], [0.5, [1, 0, "red"]]]}]})");
    std::string error;
    EXPECT_EQ(AnimationLibrary::GetClip("Twitch", error), nullptr);
    EXPECT_EQ(error, (content.Path() / "animations" / "Twitch.json").string() +
                         ": tracks[0]: keys[1]: expected a number, got \"red\"");
}

// The events are given out of order on purpose: 0.9, 0.2, 0.5, 0.5. After parsing they must read
// Convert, Say, Scale, MoveToStack.
TEST_F(AnimationFiles, ClipsParsedFromJsonKeepTheirArgumentsAndSortTheirEvents) {
    std::string error;
    // nlohmann's parse throws on malformed text, so a typo in this literal ends the test with an
    // exception instead of filling error.
    auto clip = AnimationLoader::ParseClip(nlohmann::json::parse(R"({
        "name": "Item", "events": [{"time": 0.9, "action": "MoveToStack"}, {"time": 0.2, "action": "Convert", "arg": 2},
                                   {"time": 0.5, "action": "Say", "arg": "hi"}, {"time": 0.5, "action": "Scale", "arg": 0.5}]})"),
                                           error);
    ASSERT_NE(clip, nullptr) << error;
    ASSERT_EQ(clip->events.size(), 4u);
    EXPECT_EQ(clip->events[0].action, "Convert");
    // The argument's kind comes from how the JSON value is written: 2 is an integer, 0.5 a float
    // and "hi" a string.
    EXPECT_EQ(clip->events[0].argument.kind, ActionArg::Kind::Int);
    EXPECT_EQ(clip->events[0].argument.i, 2);
    EXPECT_EQ(clip->events[1].argument.s, "hi") << "equal times keep file order";
    EXPECT_EQ(clip->events[2].argument.kind, ActionArg::Kind::Float);
    EXPECT_FLOAT_EQ(clip->events[2].argument.f, 0.5f);
    // No length is given and there are no tracks, so the latest event, at 0.9, sets it.
    EXPECT_FLOAT_EQ(clip->length, 0.9f);
}

}  // namespace
}  // namespace scoop::animtest
