/*
 * Samples animation clips and loads animator controllers from JSON. Load resolves a name to a file
 * and shares one parsed controller among its users; on a cache miss Parse reads parameters, clips,
 * states, the default state and transitions in that order, because later parts refer to earlier
 * ones by name. Those names become list indices, so the animator does no name lookups while
 * following transitions. The readers pass a Reader along, which holds the path of the value being
 * read, and the first bad value ends the load. Their checks (keys in rising time, at least one
 * clip per state, positive lengths) are what lets the sampling code and the animator index and
 * divide without checking again.
 */
#include "engine/anim/animator_controller.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/content_library.hpp"
#include "engine/core/field_codec.hpp"
#include "engine/core/load_context.hpp"
#include "engine/core/run_context.hpp"

namespace engine {

// ---- clips ----

void AnimationTrack::Sample(float t, int n, float* out) const {
    // Without keys, out is left as the caller filled it.
    if (keys.empty())
        return;
    const AnimationKey* k = keys.data();
    size_t count = keys.size();
    // Holds the first key's value before its time. A single key is a constant and needs no
    // interpolation.
    if (t <= k[0].time || count == 1) {
        std::copy(k[0].value, k[0].value + n, out);
        return;
    }
    if (t >= k[count - 1].time) {
        std::copy(k[count - 1].value, k[count - 1].value + n, out);
        return;
    }
    // First key after t; keys are strictly increasing in time (checked at load).
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float v, const AnimationKey& key) { return v < key.time; });
    // The two early returns leave t strictly between the first and last key, so next is neither
    // the first key nor the end, and both it and the key before it exist.
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    // With keys 10 at 0 s and 20 at 2 s, t = 0.5 gives u = 0.25 and the value 12.5. The divisor
    // can't be zero, as key times strictly increase.
    float u = (t - a.time) / (b.time - a.time);
    for (int i = 0; i < n; ++i)
        out[i] = a.value[i] + (b.value[i] - a.value[i]) * u;
}

float AnimationClip::LocalTime(float stateTime) const {
    if (length <= 0.0f)
        return 0.0f;
    // For a clip of 2 seconds, a state time of 5 gives 2 here and 1 when looping.
    if (!loop)
        return std::min(stateTime, length);
    float t = std::fmod(stateTime, length);
    // fmod keeps the sign of its first argument: -0.5 in a clip of 2 seconds stays -0.5 and is
    // moved to 1.5.
    return t < 0.0f ? t + length : t;
}

const std::string* AnimationClip::SpriteAt(float t) const {
    if (sprites.empty())
        return nullptr;
    // Sprites switch in steps: with frames at 0, 0.2 and 0.4, t = 0.3 shows the one from 0.2. A
    // time before the first frame shows the first one too. The loop may stop early because frames
    // are sorted by time.
    const SpriteFrame* shown = &sprites.front();
    for (const SpriteFrame& f : sprites) {
        if (f.time > t)
            break;
        shown = &f;
    }
    // The pointer leads into the clip's own list, so it is valid only as long as the clip is.
    return &shown->sprite;
}

// ---- parsing ----

namespace {

/// Walks a controller file, keeping the path of the value being read for error messages.
class Reader {
  public:
    explicit Reader(const std::string& file) { ctx_.file = file; }

    // Doesn't return, and the readers depend on that: the code after a failed check goes on as if
    // the check had passed.
    [[noreturn]] void Fail(const std::string& path, std::string_view what) {
        ctx_.field = path;
        ctx_.Fail(what);
    }
    // Turning away unknown keys makes a misspelt optional key an error instead of a silently used
    // default. It also settles that the value is an object before keys are looked up in it.
    void CheckKeys(const Json& j, const std::string& path, std::initializer_list<std::string_view> allowed) {
        if (!j.is_object())
            Fail(path, std::string("expected an object, got ") + JsonTypeName(j));
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
                Fail(Join(path, it.key()), "unknown key");
    }
    const Json& Require(const Json& j, const std::string& path, const char* key) {
        // Indexing a const JSON object with a missing key is undefined, so the key must be checked
        // first. The result refers into j and must not outlive the document.
        if (!j.contains(key))
            Fail(Join(path, key), "missing required field");
        return j[key];
    }
    // Hands its argument back, so it can be wrapped around Require when a list is also mandatory.
    const Json& RequireList(const Json& j, const std::string& path) {
        if (!j.is_array())
            Fail(path, std::string("expected a list, got ") + JsonTypeName(j));
        return j;
    }
    template <class T>
    T Read(const Json& j, const std::string& path) {
        // The path is set before the codec runs, so that an error raised inside it can name this
        // value.
        ctx_.field = path;
        T v{};
        FieldCodec<T>::Load(j, v, ctx_);
        return v;
    }
    Color ReadColor(const Json& j, const std::string& path) {
        ctx_.field = path;
        Color c;
        FieldCodec<Color>::Load(j, c, ctx_);
        return c;
    }
    static std::string Join(const std::string& path, std::string_view key) {
        // Top-level keys have an empty parent path and get no leading dot: "clips", but
        // "clips[2].length".
        return path.empty() ? std::string(key) : path + "." + std::string(key);
    }
    static std::string Index(const std::string& path, size_t i) {
        return path + "[" + std::to_string(i) + "]";
    }

  private:
    LoadContext ctx_;
};

// Chooses the JSON form of a key's value. Vector and scale are written alike and differ only in
// the z used when it is left out.
enum class TrackKind { kVector, kScale, kNumber, kColor };

// Appends the checked keys to track, which must come in empty: the order check compares each key
// with the last one already there.
void ReadTrack(Reader& r, const Json& list, const std::string& path, TrackKind kind, float length,
               AnimationTrack& track) {
    r.RequireList(list, path);
    if (list.empty())
        r.Fail(path, "a track needs at least one key");
    for (size_t i = 0; i < list.size(); ++i) {
        std::string kp = Reader::Index(path, i);
        const Json& kj = list[i];
        r.CheckKeys(kj, kp, {"time", "value"});
        AnimationKey key;
        key.time = r.Read<float>(r.Require(kj, kp, "time"), kp + ".time");
        // The small slack lets a key sit on the clip's very end despite rounding.
        if (key.time < 0.0f || key.time > length + 1e-6f)
            r.Fail(kp + ".time", "key time must lie within the clip (0 to its length)");
        // Equal times are refused as well, since Sample divides by the gap between neighbouring
        // keys.
        if (!track.keys.empty() && key.time <= track.keys.back().time)
            r.Fail(kp + ".time", "key times must increase from key to key");
        const Json& vj = r.Require(kj, kp, "value");
        std::string vp = kp + ".value";
        switch (kind) {
            case TrackKind::kNumber:
                // The unused components stay 0 in each key, so Constant can compare all four
                // whatever the kind.
                key.value[0] = r.Read<float>(vj, vp);
                break;
            case TrackKind::kColor: {
                Color c = r.ReadColor(vj, vp);
                key.value[0] = c.r;
                key.value[1] = c.g;
                key.value[2] = c.b;
                key.value[3] = c.a;
                break;
            }
            case TrackKind::kVector:
            case TrackKind::kScale: {
                // The limit of three entries also keeps the loop below inside the key's four
                // components.
                if (!vj.is_array() || vj.size() < 2 || vj.size() > 3)
                    r.Fail(vp, "expected [x, y] or [x, y, z]");
                // A missing z has to change nothing: scale is multiplied, so it gets 1, and an
                // offset is added, so it gets 0. A scale of [2, 3] is stored as 2, 3, 1.
                key.value[2] = kind == TrackKind::kScale ? 1.0f : 0.0f;
                for (size_t c = 0; c < vj.size(); ++c) {
                    if (!vj[c].is_number())
                        r.Fail(vp, "expected [x, y] or [x, y, z]");
                    key.value[c] = vj[c].get<float>();
                }
                break;
            }
        }
        track.keys.push_back(key);
    }
}

// The first frame need not be at time 0, as SpriteAt shows it for earlier times too. Strictly
// rising times let SpriteAt stop at the first later frame.
void ReadSpriteFrames(Reader& r, const Json& list, const std::string& sp, AnimationClip& clip) {
    r.RequireList(list, sp);
    if (list.empty())
        r.Fail(sp, "a sprite track needs at least one frame");
    for (size_t i = 0; i < list.size(); ++i) {
        std::string fp = Reader::Index(sp, i);
        r.CheckKeys(list[i], fp, {"time", "sprite"});
        SpriteFrame f;
        f.time = r.Read<float>(r.Require(list[i], fp, "time"), fp + ".time");
        if (f.time < 0.0f || f.time > clip.length + 1e-6f)
            r.Fail(fp + ".time", "frame time must lie within the clip (0 to its length)");
        if (!clip.sprites.empty() && f.time <= clip.sprites.back().time)
            r.Fail(fp + ".time", "frame times must increase from frame to frame");
        f.sprite = r.Read<std::string>(r.Require(list[i], fp, "sprite"), fp + ".sprite");
        if (f.sprite.empty())
            r.Fail(fp + ".sprite", "expected a sprite name");
        clip.sprites.push_back(std::move(f));
    }
}

AnimationClip ReadClip(Reader& r, const Json& cj, const std::string& path) {
    r.CheckKeys(cj, path,
                {"name", "length", "loop", "position", "rotation", "scale", "color", "alpha", "sprites"});
    AnimationClip clip;
    clip.name = r.Read<std::string>(r.Require(cj, path, "name"), path + ".name");
    if (clip.name.empty())
        r.Fail(path + ".name", "a clip needs a name");
    // The length is read before the tracks, whose key times are checked against it.
    clip.length = r.Read<float>(r.Require(cj, path, "length"), path + ".length");
    // Written as "not above 0" so that NaN fails as well. An infinite length would leave a clip
    // without an end.
    if (!(clip.length > 0.0f) || !std::isfinite(clip.length))
        r.Fail(path + ".length", "the length must be above 0 seconds");
    // The remaining keys are optional. A track that is left out stays empty, and the animator then
    // leaves that property of the object alone.
    if (cj.contains("loop"))
        clip.loop = r.Read<bool>(cj["loop"], path + ".loop");
    if (cj.contains("position"))
        ReadTrack(r, cj["position"], path + ".position", TrackKind::kVector, clip.length, clip.position);
    if (cj.contains("rotation"))
        ReadTrack(r, cj["rotation"], path + ".rotation", TrackKind::kNumber, clip.length, clip.rotation);
    if (cj.contains("scale"))
        ReadTrack(r, cj["scale"], path + ".scale", TrackKind::kScale, clip.length, clip.scale);
    if (cj.contains("color"))
        ReadTrack(r, cj["color"], path + ".color", TrackKind::kColor, clip.length, clip.color);
    if (cj.contains("alpha"))
        ReadTrack(r, cj["alpha"], path + ".alpha", TrackKind::kNumber, clip.length, clip.alpha);
    if (cj.contains("sprites"))
        ReadSpriteFrames(r, cj["sprites"], path + ".sprites", clip);
    return clip;
}

/// The index of the entry called `name` in a list of named things, or -1.
template <class T>
int IndexOfName(const std::vector<T>& list, std::string_view name) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name)
            return static_cast<int>(i);
    return -1;
}

using Controller = AnimatorController;

// The order in the file fixes each parameter's index, which conditions store and the animator uses
// for its values.
std::vector<Controller::Parameter> ReadParameters(Reader& r, const Json& list) {
    r.RequireList(list, "parameters");
    std::vector<Controller::Parameter> parameters;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string p = Reader::Index("parameters", i);
        r.CheckKeys(list[i], p, {"name", "type", "default"});
        Controller::Parameter param;
        param.name = r.Read<std::string>(r.Require(list[i], p, "name"), p + ".name");
        if (param.name.empty())
            r.Fail(p + ".name", "a parameter needs a name");
        // Only parameters already read are searched, so the error points at the second of two
        // equal names.
        if (IndexOfName(parameters, param.name) >= 0)
            r.Fail(p + ".name", "parameter '" + param.name + "' is declared twice");
        std::string type = r.Read<std::string>(r.Require(list[i], p, "type"), p + ".type");
        if (type == "bool")
            param.type = Controller::ParameterType::kBool;
        else if (type == "trigger")
            param.type = Controller::ParameterType::kTrigger;
        else
            r.Fail(p + ".type", "expected \"bool\" or \"trigger\", got \"" + type + "\"");
        if (list[i].contains("default")) {
            // Triggers are set by code and cleared by use, so a starting value in the file is
            // refused.
            if (param.type == Controller::ParameterType::kTrigger)
                r.Fail(p + ".default", "a trigger has no default");
            param.defaultValue = r.Read<bool>(list[i]["default"], p + ".default");
        }
        parameters.push_back(std::move(param));
    }
    return parameters;
}

// An empty list passes here, but ReadStates then fails, because a state must name at least one
// existing clip.
std::vector<AnimationClip> ReadClips(Reader& r, const Json& list) {
    r.RequireList(list, "clips");
    std::vector<AnimationClip> clips;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string p = Reader::Index("clips", i);
        AnimationClip clip = ReadClip(r, list[i], p);
        if (IndexOfName(clips, clip.name) >= 0)
            r.Fail(p + ".name", "clip '" + clip.name + "' is declared twice");
        clips.push_back(std::move(clip));
    }
    return clips;
}

// Needs the finished clip list, as clip names are turned into indices into it. The order of a
// state's clips matters: the first one's length measures exit times, and the last one with a
// colour, alpha or sprite track wins.
std::vector<Controller::State> ReadStates(Reader& r, const Json& list,
                                          const std::vector<AnimationClip>& clips) {
    r.RequireList(list, "states");
    if (list.empty())
        r.Fail("states", "a controller needs at least one state");
    std::vector<Controller::State> states;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string p = Reader::Index("states", i);
        r.CheckKeys(list[i], p, {"name", "clips"});
        Controller::State s;
        s.name = r.Read<std::string>(r.Require(list[i], p, "name"), p + ".name");
        // The star is reserved because a transition's "from" uses it for any state.
        if (s.name.empty() || s.name == "*")
            r.Fail(p + ".name", "a state needs a name (other than \"*\")");
        if (IndexOfName(states, s.name) >= 0)
            r.Fail(p + ".name", "state '" + s.name + "' is declared twice");
        const Json& names = r.RequireList(r.Require(list[i], p, "clips"), p + ".clips");
        // The animator takes a state's front clip without checking, so an empty list must be
        // stopped here.
        if (names.empty())
            r.Fail(p + ".clips", "a state plays at least one clip");
        for (size_t k = 0; k < names.size(); ++k) {
            std::string cp = Reader::Index(p + ".clips", k);
            std::string clipName = r.Read<std::string>(names[k], cp);
            int clip = IndexOfName(clips, clipName);
            if (clip < 0)
                r.Fail(cp, "no clip named '" + clipName + "'");
            s.clips.push_back(clip);
        }
        states.push_back(std::move(s));
    }
    return states;
}

// Looks the parameter up in the controller being built, so its parameters must already be stored
// there.
Controller::Condition ReadCondition(Reader& r, const Json& cj, const std::string& cp, const Controller& c) {
    r.CheckKeys(cj, cp, {"parameter", "equals"});
    Controller::Condition cond;
    std::string pname = r.Read<std::string>(r.Require(cj, cp, "parameter"), cp + ".parameter");
    cond.parameter = c.FindParameter(pname);
    if (cond.parameter < 0)
        r.Fail(cp + ".parameter", "no parameter named '" + pname + "'");
    bool isTrigger =
        c.parameters()[static_cast<size_t>(cond.parameter)].type == Controller::ParameterType::kTrigger;
    if (isTrigger && cj.contains("equals"))
        r.Fail(cp + ".equals", "a trigger condition holds when the trigger is set; it takes no value");
    // A bool condition has to say which value it waits for. A trigger condition keeps the default
    // value of the Condition.
    if (!isTrigger)
        cond.value = r.Read<bool>(r.Require(cj, cp, "equals"), cp + ".equals");
    return cond;
}

Controller::Transition ReadTransition(Reader& r, const Json& tj, const std::string& p, const Controller& c) {
    r.CheckKeys(tj, p, {"from", "to", "hasExitTime", "exitTime", "conditions"});
    Controller::Transition t;
    std::string from = r.Read<std::string>(r.Require(tj, p, "from"), p + ".from");
    // For the star, from keeps its default, and the animator reads a negative from as any state.
    if (from != "*") {
        t.from = c.FindState(from);
        if (t.from < 0)
            r.Fail(p + ".from", "no state named '" + from + "' (\"*\" means any state)");
    }
    std::string to = r.Read<std::string>(r.Require(tj, p, "to"), p + ".to");
    t.to = c.FindState(to);
    if (t.to < 0)
        r.Fail(p + ".to", "no state named '" + to + "'");
    if (tj.contains("hasExitTime"))
        t.hasExitTime = r.Read<bool>(tj["hasExitTime"], p + ".hasExitTime");
    if (tj.contains("exitTime")) {
        // Without the flag the animator would ignore the time, so giving one alone is an error.
        if (!t.hasExitTime)
            r.Fail(p + ".exitTime", "exitTime needs \"hasExitTime\": true");
        t.exitTime = r.Read<float>(tj["exitTime"], p + ".exitTime");
        // Values above 1 are allowed and count clip lengths: 1.5 on a clip of 2 seconds means 3
        // seconds into the state. The negated test refuses NaN too.
        if (!(t.exitTime >= 0.0f))
            r.Fail(p + ".exitTime", "exitTime is a share of the clip, 0 or more");
    }
    if (tj.contains("conditions")) {
        const Json& conds = r.RequireList(tj["conditions"], p + ".conditions");
        for (size_t k = 0; k < conds.size(); ++k)
            t.conditions.push_back(ReadCondition(r, conds[k], Reader::Index(p + ".conditions", k), c));
    }
    // With neither a condition nor an exit time, the transition would hold on the first frame of
    // its state and cut it off at once.
    if (t.conditions.empty() && !t.hasExitTime)
        r.Fail(p, "a transition without conditions needs \"hasExitTime\": true");
    return t;
}

// True for an empty track as well: the loop body doesn't run, so front() is not called on an empty
// list. Values are compared exactly, so the smallest difference counts as movement.
bool Constant(const AnimationTrack& track) {
    for (const AnimationKey& k : track.keys)
        if (!std::equal(std::begin(k.value), std::end(k.value), std::begin(track.keys.front().value)))
            return false;
    return true;
}

/// The clip time from which a clip shows the same pose for ever.
float StillFrom(const AnimationClip& clip) {
    // A clip may have several keys and still show one pose, if they all hold the same values and
    // the frames name the same sprite.
    bool constant = Constant(clip.position) && Constant(clip.rotation) && Constant(clip.scale) &&
                    Constant(clip.color) && Constant(clip.alpha) &&
                    std::all_of(clip.sprites.begin(), clip.sprites.end(), [&](const SpriteFrame& f) {
                        return f.sprite == clip.sprites.front().sprite;
                    });
    if (constant || clip.length <= 0.0f)
        return 0.0f;
    // A changing clip of 0.5 seconds is still from 0.5 on when it plays once. When it loops it is
    // not still at any time, and infinity keeps the animator's comparison false.
    return clip.loop ? std::numeric_limits<float>::infinity() : clip.length;
}

}  // namespace

// Builds the controller completely before handing it out as const. A failure on the way throws, so
// callers don't see a half-read one.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const Json& doc, const std::string& name,
                                                                    const std::string& file) {
    Reader r(file);
    auto c = std::make_shared<AnimatorController>();
    c->name_ = name;
    r.CheckKeys(doc, "", {"parameters", "clips", "states", "defaultState", "transitions"});
    if (doc.contains("parameters"))
        c->parameters_ = ReadParameters(r, doc["parameters"]);
    c->clips_ = ReadClips(r, r.Require(doc, "", "clips"));
    c->states_ = ReadStates(r, r.Require(doc, "", "states"), c->clips_);
    // A state rests only when its slowest clip does. Clips still from 0 and from 0.5 make it 0.5,
    // and one changing loop makes it infinite.
    for (State& state : c->states_)
        for (int ci : state.clips)
            state.stillFrom = std::max(state.stillFrom, StillFrom(c->clips_[static_cast<size_t>(ci)]));
    if (doc.contains("defaultState")) {
        std::string def = r.Read<std::string>(doc["defaultState"], "defaultState");
        // FindState searches the states stored above, so this can't move before them. Without the
        // key, the default state's initial index stays.
        c->defaultState_ = c->FindState(def);
        if (c->defaultState_ < 0)
            r.Fail("defaultState", "no state named '" + def + "'");
    }
    if (doc.contains("transitions")) {
        const Json& list = r.RequireList(doc["transitions"], "transitions");
        // Transitions keep their file order, which is their priority: the animator takes the first
        // one that holds. They are read last, as they name both states and parameters.
        for (size_t i = 0; i < list.size(); ++i)
            c->transitions_.push_back(ReadTransition(r, list[i], Reader::Index("transitions", i), *c));
    }
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const ContentLibrary& content,
                                                                   std::string_view name) {
    if (name.empty())
        throw ContentError("an animator controller needs a name");
    std::string file = content.Resolve("animations/" + std::string(name) + ".json");
    // Scenes and every copy of a template name the same few controllers: keep each parsed once while
    // anything uses it. The file's time stamp is part of the key, so an edited file is read again.
    static std::map<std::string, std::weak_ptr<const AnimatorController>> cache;
    std::error_code ec;
    // The error code overload reports a missing file without throwing, so it can be turned into a
    // ContentError that names the path.
    auto stamp = std::filesystem::last_write_time(file, ec);
    if (ec)
        throw ContentError(file + ": cannot be read (no such animator controller)");
    std::string key =
        file + "@" +
        std::to_string(
            std::chrono::duration_cast<std::chrono::nanoseconds>(stamp.time_since_epoch()).count());
    // The cache holds weak pointers, so it doesn't keep controllers alive. If the last user has
    // let go, lock() gives null and the file is parsed again.
    if (auto it = cache.find(key); it != cache.end())
        if (auto alive = it->second.lock())
            return alive;
    std::shared_ptr<const AnimatorController> parsed;
    try {
        parsed = Parse(content.ReadJson(file), std::string(name), file);
    } catch (const Json::exception& e) {
        // JSON errors become ContentError with the file's name in front. Other exceptions, such as
        // those from the reader's own checks, pass through unchanged.
        throw ContentError(file + ": " + e.what());
    }
    // Dropping dead entries on each new parse keeps old time stamps from piling up. An older
    // version still in use keeps its entry under its own stamp, and its users keep their
    // controller.
    std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
    cache[key] = parsed;
    return parsed;
}

// Returns the index into parameters(), or -1 when no name matches.
int AnimatorController::FindParameter(std::string_view n) const {
    return IndexOfName(parameters_, n);
}

int AnimatorController::FindState(std::string_view n) const {
    return IndexOfName(states_, n);
}

void FieldCodec<std::shared_ptr<const AnimatorController>>::Load(const Json& j,
                                                                 std::shared_ptr<const AnimatorController>& v,
                                                                 LoadContext& ctx) {
    // The content value is a controller's name, and the lambda passes it to
    // AnimatorController::Load, so objects naming the same controller can share one from the
    // cache.
    LoadNamedAsset(j, v, ctx, "an animator controller", std::shared_ptr<const AnimatorController>(),
                   [](const ContentLibrary& content, const std::string& name) {
                       return AnimatorController::Load(content, name);
                   });
}

Json FieldCodec<std::shared_ptr<const AnimatorController>>::Dump(
    const std::shared_ptr<const AnimatorController>& v) {
    // Writes the name that Load was given, not the file path or the contents, and null when no
    // controller is set.
    return v ? Json(v->name()) : Json(nullptr);
}

}  // namespace engine
