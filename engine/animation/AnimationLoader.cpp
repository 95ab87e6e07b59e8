/*
 * Turns JSON documents into animation clips and animator controllers, and refuses a document at
 * its first mistake. The Load functions read a file and hand it to the Parse functions, which hold
 * the try blocks around ReadClip and ReadController; these walk the document with small checking
 * helpers that throw through Fail. A `where` string grows on the way down, so a message names the
 * exact place. A controller's parts are read as parameters, clips, states, transitions, whatever
 * their order in the file, because states look up clips and conditions look up parameters. The
 * caller gets a finished object, or null and a message.
 */
#include "engine/animation/AnimationLoader.h"

#include <cmath>
#include <limits>

#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/AnimatorController.h"
#include "engine/scene/JsonNumbers.h"
#include "engine/scene/SceneLoader.h"

namespace scoop {

namespace {

using Json = nlohmann::json;

// Thrown inside the loader only, caught at its entry points.
struct LoadError {
    std::string message;
};

// [[noreturn]] lets a function that returns a value, such as Property, end in Fail without a
// return after it. An empty `where` stands for the document's root and adds no prefix.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw LoadError{where.empty() ? what : where + ": " + what};
}

// Builds the place step by step: At("states[2]", "clip") gives "states[2]: clip", and
// Index("tracks[0]", "keys", 3) gives "tracks[0]: keys[3]".
std::string At(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + ": " + key;
}
std::string Index(const std::string& where, const char* list, size_t i) {
    return At(where, std::string(list) + "[" + std::to_string(i) + "]");
}

// Runs before the members of an object are read. An unknown key is an error, so a misspelt
// optional key such as "lop" is reported instead of quietly leaving the default. Missing keys are
// not noticed here; the readers check those. A new key in the format must be added to the list at
// the call.
void CheckObject(const Json& j, const std::string& where, std::initializer_list<const char*> keys) {
    if (!j.is_object()) Fail(where, "expected an object, got " + j.dump());
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) Fail(where, "unknown key '" + it.key() + "'");
    }
}

// The pointer leads into j, so it is good only while the document lives. A key whose value is null
// counts as present and then meets the type check of its reader: "loop": null is an error, not a
// default.
const Json* Optional(const Json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// `required` is about presence only: an empty string passes. An optional key that is absent also
// comes back as "", so callers cannot tell the two apart.
std::string String(const Json& j, const char* key, const std::string& where, bool required) {
    const Json* v = Optional(j, key);
    if (!v) {
        if (required) Fail(where, std::string("missing '") + key + "'");
        return {};
    }
    if (!v->is_string()) Fail(At(where, key), "expected a string, got " + v->dump());
    return v->get<std::string>();
}

// ToFloat answers with an empty string on success and otherwise with what is wrong, which becomes
// the message. Integer works the same way.
float Number(const Json& v, const std::string& where) {
    float out = 0.0f;
    if (std::string e = jsonnumber::ToFloat(v, out); !e.empty()) Fail(where, e);
    return out;
}

int Integer(const Json& v, const std::string& where) {
    int out = 0;
    if (std::string e = jsonnumber::ToInt(v, out); !e.empty()) Fail(where, e);
    return out;
}

bool Bool(const Json& v, const std::string& where) {
    if (!v.is_boolean()) Fail(where, "expected true or false, got " + v.dump());
    return v.get<bool>();
}

const Json& Array(const Json& v, const std::string& where) {
    if (!v.is_array()) Fail(where, "expected an array, got " + v.dump());
    return v;
}

// The match is exact, including case, so "Position" is refused. A new TrackProperty needs an entry
// here, a case in KeyValue and its name in the message below.
TrackProperty Property(const std::string& name, const std::string& where) {
    static const std::pair<const char*, TrackProperty> names[] = {
        {"position", TrackProperty::Position}, {"rotation", TrackProperty::Rotation},
        {"scale", TrackProperty::Scale},       {"active", TrackProperty::Active},
        {"fill", TrackProperty::Fill},         {"color", TrackProperty::Color}};
    for (const auto& [n, p] : names) {
        if (name == n) return p;
    }
    Fail(where, "unknown property '" + name + "' (position, rotation, scale, active, fill, color)");
}

// The property decides the shape of the value: three numbers for position, rotation and scale, a
// boolean for active, one number for fill, three or four numbers for color.
Vec4 KeyValue(const Json& v, TrackProperty property, const std::string& where) {
    auto floats = [&](size_t minCount, size_t maxCount, const char* shape) {
        if (!v.is_array() || v.size() < minCount || v.size() > maxCount)
            Fail(where, std::string("expected ") + shape + ", got " + v.dump());
        // w starts at 1 so that a color without alpha is opaque: [1, 0.5, 0] becomes (1, 0.5, 0,
        // 1). A fourth number overwrites it.
        Vec4 out(0.0f, 0.0f, 0.0f, 1.0f);
        for (size_t i = 0; i < v.size(); ++i) out[static_cast<int>(i)] = Number(v[i], where);
        return out;
    };
    switch (property) {
        case TrackProperty::Position:
        case TrackProperty::Rotation:
        case TrackProperty::Scale: {
            Vec4 out = floats(3, 3, "[x, y, z]");
            // Takes back the alpha default, so the key equals one made in code by Keyframe::At
            // with a Vec3, whose w is 0.
            out.w = 0.0f;
            return out;
        }
        case TrackProperty::Active:
            return Vec4(Bool(v, where) ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f);
        case TrackProperty::Fill:
            return Vec4(Number(v, where), 0.0f, 0.0f, 0.0f);
        case TrackProperty::Color:
            return floats(3, 4, "[r, g, b] or [r, g, b, a]");
    }
    // Reached only if a property has no case above, since each case returns or throws.
    return Vec4(0.0f);
}

ActionArg Argument(const Json& v, const std::string& where) {
    ActionArg arg;
    // Integers must be tested first because is_number is true for them as well. So 3 becomes an
    // Int argument with i = 3 and f = 3, while 3.5 becomes a Float argument and leaves i alone.
    // Booleans, null, arrays and objects are refused below.
    if (v.is_number_integer()) {
        arg.kind = ActionArg::Kind::Int;
        arg.i = Integer(v, where);
        // A float action bound to an integer argument still reads its value.
        arg.f = static_cast<float>(arg.i);
    } else if (v.is_number()) {
        arg.kind = ActionArg::Kind::Float;
        arg.f = Number(v, where);
    } else if (v.is_string()) {
        arg.kind = ActionArg::Kind::String;
        arg.s = v.get<std::string>();
    } else {
        Fail(where, "expected an integer, a number or a string, got " + v.dump());
    }
    return arg;
}

// Serves both a clip document of its own, with an empty `where`, and a clip inside a controller,
// with "clips[i]", so both follow the same rules.
std::shared_ptr<AnimationClip> ReadClip(const Json& doc, const std::string& where) {
    CheckObject(doc, where, {"name", "length", "loop", "tracks", "events"});
    auto clip = std::make_shared<AnimationClip>();
    clip->name = String(doc, "name", where, false);
    if (const Json* v = Optional(doc, "length")) {
        clip->length = Number(*v, At(where, "length"));
        if (clip->length < 0.0f) Fail(At(where, "length"), "must be 0 or more");
    }
    if (const Json* v = Optional(doc, "loop")) clip->loop = Bool(*v, At(where, "loop"));
    // Asks whether the key is there, not whether the length is above 0. With "length": 0 written
    // out, a key at 0.5 is refused; with no length, it is accepted and Finish takes the length
    // from the last key or event.
    const bool lengthGiven = Optional(doc, "length") != nullptr;
    // Reads clip->length through a reference, so the length has to be read before the first time
    // is checked. A time equal to the length is allowed.
    auto checkTime = [&](float t, const std::string& place) {
        if (t < 0.0f) Fail(place, "time must be 0 or more");
        if (lengthGiven && t > clip->length)
            Fail(place,
                 "time " + std::to_string(t) + " is after the clip's end " + std::to_string(clip->length));
    };
    if (const Json* tracks = Optional(doc, "tracks")) {
        Array(*tracks, At(where, "tracks"));
        for (size_t i = 0; i < tracks->size(); ++i) {
            const std::string tw = Index(where, "tracks", i);
            const Json& t = (*tracks)[i];
            CheckObject(t, tw, {"path", "property", "keys"});
            AnimationTrack track;
            track.path = String(t, "path", tw, false);
            // Must be known before the keys are read, because KeyValue checks their values against
            // it.
            track.property = Property(String(t, "property", tw, true), At(tw, "property"));
            const Json* keys = Optional(t, "keys");
            if (!keys) Fail(tw, "missing 'keys'");
            Array(*keys, At(tw, "keys"));
            // Sampling clamps to the first and last key, so a track without keys would have
            // nothing to return.
            if (keys->empty()) Fail(At(tw, "keys"), "a track needs at least one key");
            for (size_t k = 0; k < keys->size(); ++k) {
                const std::string kw = Index(tw, "keys", k);
                const Json& key = (*keys)[k];
                // A key is a pair, for example [0.25, [0, 1, 0]] for a position at a quarter of a
                // second.
                if (!key.is_array() || key.size() != 2) Fail(kw, "expected [time, value], got " + key.dump());
                Keyframe frame;
                frame.time = Number(key[0], kw);
                checkTime(frame.time, kw);
                frame.value = KeyValue(key[1], track.property, kw);
                track.keys.push_back(frame);
            }
            clip->tracks.push_back(std::move(track));
        }
    }
    if (const Json* events = Optional(doc, "events")) {
        Array(*events, At(where, "events"));
        for (size_t i = 0; i < events->size(); ++i) {
            const std::string ew = Index(where, "events", i);
            const Json& e = (*events)[i];
            CheckObject(e, ew, {"time", "action", "arg"});
            AnimationEvent event;
            const Json* time = Optional(e, "time");
            // Time has no default, so a forgotten one is an error and not an event at 0.
            if (!time) Fail(ew, "missing 'time'");
            event.time = Number(*time, At(ew, "time"));
            checkTime(event.time, At(ew, "time"));
            event.action = String(e, "action", ew, true);
            // String has only made sure that the key exists; an empty name gets past it and is
            // stopped here.
            if (event.action.empty()) Fail(At(ew, "action"), "an event needs an action name");
            if (const Json* a = Optional(e, "arg")) event.argument = Argument(*a, At(ew, "arg"));
            clip->events.push_back(std::move(event));
        }
    }
    // Keys and events may stand in any order in the document, since Finish sorts them. It comes
    // last because it also needs them all to work out a length that was not given.
    clip->Finish();
    return clip;
}

// Goes through the whole table and does not stop at the first hit, so that a condition with two
// tests, such as both greater and less, is refused. A range needs two conditions on the transition
// instead.
AnimatorCondition::Mode CompareMode(const Json& c, const std::string& where, double& value) {
    static const std::pair<const char*, AnimatorCondition::Mode> tests[] = {
        {"greater", AnimatorCondition::Mode::Greater},
        {"less", AnimatorCondition::Mode::Less},
        {"equals", AnimatorCondition::Mode::Equals},
        {"notEquals", AnimatorCondition::Mode::NotEquals}};
    const char* found = nullptr;
    // Only a starting value: it is never returned, because finding no test ends in Fail.
    AnimatorCondition::Mode mode = AnimatorCondition::Mode::If;
    for (const auto& [key, m] : tests) {
        if (!c.contains(key)) continue;
        if (found) Fail(where, std::string("give one test, not both '") + found + "' and '" + key + "'");
        found = key;
        mode = m;
        value = Number(c[key], At(where, key));
    }
    if (!found) Fail(where, "an int or float condition needs one of greater, less, equals, notEquals");
    return mode;
}

// Stops at the first mistake, and the half-built controller is then released with its shared_ptr.
std::shared_ptr<AnimatorController> ReadController(const Json& doc) {
    CheckObject(doc, "", {"name", "parameters", "defaultState", "states", "transitions", "clips"});
    auto controller = std::make_shared<AnimatorController>(String(doc, "name", "", false));
    controller->defaultStateName = String(doc, "defaultState", "", false);

    if (const Json* params = Optional(doc, "parameters")) {
        Array(*params, "parameters");
        for (size_t i = 0; i < params->size(); ++i) {
            const std::string pw = Index("", "parameters", i);
            const Json& p = (*params)[i];
            CheckObject(p, pw, {"name", "type", "default"});
            const std::string name = String(p, "name", pw, true);
            const std::string type = String(p, "type", pw, true);
            const Json* def = Optional(p, "default");
            const std::string dw = At(pw, "default");
            // The declared type decides how the default is read, so "default": 1 on a bool is an
            // error. Without a default a parameter starts at false or 0.
            if (type == "bool") {
                controller->AddBool(name, def ? Bool(*def, dw) : false);
            } else if (type == "trigger") {
                if (def) Fail(dw, "a trigger has no default");
                controller->AddTrigger(name);
            } else if (type == "int") {
                controller->AddInt(name, def ? Integer(*def, dw) : 0);
            } else if (type == "float") {
                controller->AddFloat(name, def ? Number(*def, dw) : 0.0f);
            } else {
                Fail(At(pw, "type"), "unknown type '" + type + "' (bool, trigger, int, float)");
            }
        }
    }

    // The file's own clips, looked up by the states before the shared animations folder.
    std::vector<std::shared_ptr<AnimationClip>> ownClips;
    if (const Json* clips = Optional(doc, "clips")) {
        Array(*clips, "clips");
        for (size_t i = 0; i < clips->size(); ++i) {
            const std::string cw = Index("", "clips", i);
            auto clip = ReadClip((*clips)[i], cw);
            // States refer to these clips by name, and there is no file name to fall back on as
            // there is for a clip in a file of its own.
            if (clip->name.empty()) Fail(cw, "a clip in a controller needs a name");
            ownClips.push_back(std::move(clip));
        }
    }

    const Json* states = Optional(doc, "states");
    if (!states) Fail("", "missing 'states'");
    Array(*states, "states");
    for (size_t i = 0; i < states->size(); ++i) {
        const std::string sw = Index("", "states", i);
        const Json& s = (*states)[i];
        CheckObject(s, sw, {"name", "clip", "speed", "loop"});
        const std::string name = String(s, "name", sw, true);
        const std::string clipName = String(s, "clip", sw, false);
        std::shared_ptr<const AnimationClip> clip;
        // A state may go without a clip; it is then added with a null one.
        if (!clipName.empty()) {
            for (const auto& c : ownClips) {
                // The loop runs on after a match, so of two own clips with the same name the later
                // one counts.
                if (c->name == clipName) clip = c;
            }
            if (!clip) {
                std::string error;
                // May read another file from disk. The overload with an error is used so that the
                // reason ends up in this controller's message; one clip that cannot be had makes
                // the whole controller fail.
                clip = AnimationLibrary::GetClip(clipName, error);
                if (!clip) Fail(At(sw, "clip"), "clip '" + clipName + "' not found: " + error);
            }
        }
        float speed = 1.0f;
        if (const Json* v = Optional(s, "speed")) speed = Number(*v, At(sw, "speed"));
        // Three values: -1 when the state says nothing, 0 for an explicit false and 1 for true.
        // The first two must stay apart, because a clip has a loop flag of its own.
        int loop = -1;
        if (const Json* v = Optional(s, "loop")) loop = Bool(*v, At(sw, "loop")) ? 1 : 0;
        controller->AddState(name, std::move(clip), speed, loop);
    }

    if (const Json* transitions = Optional(doc, "transitions")) {
        Array(*transitions, "transitions");
        for (size_t i = 0; i < transitions->size(); ++i) {
            const std::string tw = Index("", "transitions", i);
            const Json& t = (*transitions)[i];
            CheckObject(t, tw, {"from", "to", "conditions", "exitTime", "canTransitionToSelf"});
            // The reference is used only up to the next AddTransition, so it does not matter
            // whether adding one moves those already stored.
            AnimatorTransition& tr =
                controller->AddTransition(String(t, "from", tw, true), String(t, "to", tw, true));
            if (const Json* v = Optional(t, "exitTime")) tr.ExitTime(Number(*v, At(tw, "exitTime")));
            if (const Json* v = Optional(t, "canTransitionToSelf"))
                tr.ToSelf(Bool(*v, At(tw, "canTransitionToSelf")));
            const Json* conditions = Optional(t, "conditions");
            // Without the key the transition simply gets no conditions; an empty array has the
            // same result.
            if (!conditions) continue;
            Array(*conditions, At(tw, "conditions"));
            for (size_t c = 0; c < conditions->size(); ++c) {
                const std::string cw = Index(tw, "conditions", c);
                const Json& cond = (*conditions)[c];
                // Accepts the keys of all parameter types. Which of them fit is settled below,
                // once the parameter's type is known.
                CheckObject(cond, cw, {"param", "equals", "greater", "less", "notEquals"});
                const std::string param = String(cond, "param", cw, true);
                // The name must be among the parameters read above. A negative index means it is
                // not, and this test has to come before the index is used.
                const int index = controller->FindParameter(param);
                if (index < 0) Fail(At(cw, "param"), "unknown parameter '" + param + "'");
                switch (controller->parameters[static_cast<size_t>(index)].type) {
                    case AnimatorParameter::Type::Trigger:
                        // 'param' is known to be there, so a size of 1 means that no test was
                        // given.
                        if (cond.size() != 1) Fail(cw, "a trigger condition takes only 'param'");
                        tr.If(param);
                        break;
                    case AnimatorParameter::Type::Bool: {
                        // Two keys, one of them 'param' and the other 'equals', leave no room for
                        // a further test.
                        if (cond.size() != 2 || !cond.contains("equals"))
                            Fail(cw, "a bool condition takes 'equals': true or false");
                        // There is no stored value to compare with: "equals": true turns into If
                        // and "equals": false into IfNot.
                        if (Bool(cond["equals"], At(cw, "equals"))) {
                            tr.If(param);
                        } else {
                            tr.IfNot(param);
                        }
                        break;
                    }
                    case AnimatorParameter::Type::Int:
                    case AnimatorParameter::Type::Float: {
                        double value = 0.0;
                        const AnimatorCondition::Mode mode = CompareMode(cond, cw, value);
                        // Filled in by hand because the mode comes out of the document as a value
                        // and is not fixed here as it is with If and IfNot.
                        AnimatorCondition made;
                        made.parameter = param;
                        made.mode = mode;
                        made.threshold = value;
                        tr.conditions.push_back(std::move(made));
                        break;
                    }
                }
            }
        }
    }

    std::string error;
    // Comes after all states and transitions are in. A failure is thrown as a LoadError so that it
    // leaves by the same way as the others.
    if (!controller->Finish(error)) throw LoadError{error};
    return controller;
}

}  // namespace

// Sets error only on failure, so the result tells success from failure and not the text. Only the
// loader's own error and the JSON library's exceptions are caught; others pass through to the
// caller.
std::shared_ptr<AnimationClip> AnimationLoader::ParseClip(const Json& doc, std::string& error) {
    try {
        return ReadClip(doc, "");
    } catch (const LoadError& e) {
        error = e.message;
    } catch (const Json::exception& e) {
        error = e.what();  // out-of-range numbers and the like
    }
    return nullptr;
}

// Not limited to the document it is given: a state that names a clip from outside it makes the
// library look that clip up, which may load a file.
std::shared_ptr<AnimatorController> AnimationLoader::ParseController(const Json& doc, std::string& error) {
    try {
        return ReadController(doc);
    } catch (const LoadError& e) {
        error = e.message;
    } catch (const Json::exception& e) {
        error = e.what();
    }
    return nullptr;
}

std::shared_ptr<AnimationClip> AnimationLoader::LoadClipFile(const std::filesystem::path& file,
                                                             std::string& error) {
    Json doc;
    if (!SceneLoader::ReadJson(file, doc, error)) return nullptr;
    auto clip = ParseClip(doc, error);
    if (!clip) {
        // Adds the file to messages from parsing only; what ReadJson reports is passed on as it
        // is.
        error = file.string() + ": " + error;
        return nullptr;
    }
    // The name in the document wins over the file name: Jump.json without a name gives a clip
    // called "Jump". The library finds files by path, so a different name inside does not change
    // how the clip is requested.
    if (clip->name.empty()) clip->name = file.stem().string();
    return clip;
}

// Messages nest when a clip file is at fault: the controller's file, the state's place, then the
// clip's file and its own mistake.
std::shared_ptr<AnimatorController> AnimationLoader::LoadControllerFile(const std::filesystem::path& file,
                                                                        std::string& error) {
    Json doc;
    if (!SceneLoader::ReadJson(file, doc, error)) return nullptr;
    auto controller = ParseController(doc, error);
    if (!controller) {
        error = file.string() + ": " + error;
        return nullptr;
    }
    if (controller->name.empty()) controller->name = file.stem().string();
    return controller;
}

}  // namespace scoop
