/*
 * Runs an animator controller's state machine on one object and poses the object from the current
 * state's clips. On a frame with time passing, LateUpdate advances the state's clock, calls Apply
 * to pose, then takes the first transition that holds through Leave and Enter. Apply remembers the
 * position and rotation it has added, so Leave can take exactly that off again. Parameter values
 * belong to the controller in bound_, and code that needs them rebinds first when another
 * controller has been assigned. A state whose pose can no longer change by time alone puts
 * LateUpdate to sleep, so code that changes values, state or clock goes through Rouse first.
 */
#include "engine/anim/animator.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/field_codec.hpp"
#include "engine/core/field_table.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

Json FieldCodec<AnimatorParameterValues>::Dump(const AnimatorParameterValues& v) {
    // Starting from an object makes an empty parameter list dump as {} rather than null.
    Json out = Json::object();
    for (const auto& [name, value] : v.values)
        out[name] = value;
    return out;
}

void Animator::DeclareFields(FieldTable<Animator>& t) {
    t.Field("controller", &Animator::controller, true);
    t.ReadOnly<std::string>("state", [](const Animator& a) { return a.currentStateName(); });
    t.ReadOnly<float>("stateTime", [](const Animator& a) { return a.currentStateTime(); });
    t.ReadOnly<AnimatorParameterValues>("parameters", [](const Animator& a) { return a.ParameterValues(); });
}

// While LateUpdate sleeps, stateTime_ is not advanced here, so the clock is taken back from
// WakeLateUpdate. Call this before writing stateTime_: a later call on a sleeping animator would
// overwrite the new time.
void Animator::Rouse() {
    if (lateUpdateSleeping())
        stateTime_ = WakeLateUpdate();
}

void Animator::Set(size_t parameter, bool value) {
    // An unchanged value can't make a waiting transition hold, so a sleeping animator may sleep
    // on.
    if (values_[parameter] == value)
        return;
    Rouse();
    values_[parameter] = value;
}

void Animator::ResetParameters() {
    Rouse();
    bound_ = controller;
    values_.clear();
    // With no state entered, the next LateUpdate with a controller starts from the default state.
    state_ = -1;
    stateTime_ = 0.0f;
    if (!bound_)
        return;
    // values_ runs parallel to the controller's parameters: the index FindParameter returns is
    // valid in both.
    for (const auto& p : bound_->parameters())
        values_.push_back(p.defaultValue);
}

int Animator::ParameterIndex(std::string_view name, AnimatorController::ParameterType type,
                             const char* call) {
    // The index is used on values_ straight after this call, so the values must first belong to
    // the present controller.
    if (bound_ != controller)
        ResetParameters();
    int i = controller ? controller->FindParameter(name) : -1;
    if (i >= 0 && controller->parameters()[static_cast<size_t>(i)].type == type)
        return i;
    // A missing or mistyped parameter is a content slip, not a reason to stop the game: say it once.
    std::string key = std::string(call) + ":" + std::string(name);
    // The key joins call and name, so SetBool and SetTrigger on the same bad name warn once each,
    // not once a frame.
    if (!warned_.contains(key)) {
        warned_.insert(key);
        std::string where = gameObject() ? gameObject()->name : std::string("?");
        Log::Warning("Animator on '" + where + "': " + call + "(\"" + std::string(name) + "\"): " +
                     (i < 0
                          ? "no such parameter in controller '" + (controller ? controller->name() : "") + "'"
                          : std::string("the parameter has another type")));
    }
    return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = ParameterIndex(name, AnimatorController::ParameterType::kBool, "SetBool");
    if (i >= 0)
        Set(static_cast<size_t>(i), value);
}

bool Animator::GetBool(std::string_view name) const {
    if (!controller || bound_ != controller)
        return false;
    int i = controller->FindParameter(name);
    // A trigger asked for as a bool reads as false, like an unknown name, and without a warning.
    if (i < 0 ||
        controller->parameters()[static_cast<size_t>(i)].type != AnimatorController::ParameterType::kBool)
        return false;
    return values_[static_cast<size_t>(i)];
}

void Animator::SetTrigger(std::string_view name) {
    int i = ParameterIndex(name, AnimatorController::ParameterType::kTrigger, "SetTrigger");
    if (i >= 0)
        Set(static_cast<size_t>(i), true);
}

void Animator::ResetTrigger(std::string_view name) {
    int i = ParameterIndex(name, AnimatorController::ParameterType::kTrigger, "ResetTrigger");
    if (i >= 0)
        Set(static_cast<size_t>(i), false);
}

const AnimatorController::State* Animator::CurrentState() const {
    if (!controller)
        return nullptr;
    // state_ indexes the states of bound_. Before a state is entered, or after the controller was
    // swapped, the default state stands in.
    int s = (bound_ == controller && state_ >= 0) ? state_ : controller->defaultState();
    return &controller->states()[static_cast<size_t>(s)];
}

std::string Animator::currentStateName() const {
    const auto* s = CurrentState();
    return s ? s->name : std::string();
}

bool Animator::Play(std::string_view stateName, float stateTime) {
    // The finite check also turns away NaN, which would pass the test for negative times.
    if (!controller || !std::isfinite(stateTime) || stateTime < 0.0f)
        return false;
    const auto& states = controller->states();
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) {
            Rouse();  // back in the frame: the pose put back may move on
            if (bound_ != controller)
                ResetParameters();
            // Leave takes the old offsets off before Enter forgets them. Enter poses the state at
            // time 0, and the second Apply then moves the object only by the difference to the
            // pose at the asked time.
            Leave();
            Enter(static_cast<int>(i));
            stateTime_ = stateTime;
            Apply();
            return true;
        }
    return false;
}

float Animator::CurrentClipLength() const {
    const auto* s = CurrentState();
    // The front clip exists because loading rejects a state without clips.
    return s ? controller->clips()[static_cast<size_t>(s->clips.front())].length : 0.0f;
}

AnimatorParameterValues Animator::ParameterValues() const {
    AnimatorParameterValues out;
    if (!controller)
        return out;
    const auto& params = controller->parameters();
    // Until this controller is bound, its declared defaults are shown, which are the values
    // binding would give.
    for (size_t i = 0; i < params.size(); ++i)
        out.values.emplace_back(params[i].name, bound_ == controller && i < values_.size()
                                                    ? bool(values_[i])
                                                    : params[i].defaultValue);
    return out;
}

void Animator::Awake() {
    if (bound_ != controller)
        ResetParameters();
}

void Animator::OnEnable() {
    // Showing the object again starts its machine over from the default state; parameters keep their values.
    if (bound_ != controller)
        ResetParameters();
    if (controller)
        Enter(controller->defaultState());
}

// Takes the animator's offsets off the object, so that OnEnable can enter the default state
// without adding them twice.
void Animator::OnDisable() {
    Rouse();
    Leave();
}

// Expects the previous state to have been left: the applied offsets are zeroed here, not
// subtracted, so skipping Leave would keep them on the object for good.
void Animator::Enter(int state) {
    Rouse();
    state_ = state;
    stateTime_ = 0.0f;
    appliedOffset_ = {};
    appliedRotation_ = 0.0f;
    // Forgetting the shown sprite makes Apply set it again, even if the new state begins with the
    // sprite the old one ended on.
    shownSprite_.clear();
    scaling_ = false;
    for (int ci : controller->states()[static_cast<size_t>(state)].clips)
        if (!controller->clips()[static_cast<size_t>(ci)].scale.empty())
            scaling_ = true;
    // The scale is captured once per entry, and both Apply and Leave write from this copy. A scale
    // set by other code during a scaling state is therefore overwritten.
    if (scaling_)
        baseScale_ = transform().localScale();
    Apply();
}

// Undoes position, rotation and scale only; colour, alpha and sprite stay as last shown. With an
// offset of 2 applied to an object that other code has since moved to 8, leaving puts it at 6.
void Animator::Leave() {
    if (state_ < 0 || !gameObject())
        return;
    Transform& t = transform();
    if (!(appliedOffset_ == Vector3{}))
        t.SetLocalPosition(t.localPosition() - appliedOffset_);
    if (appliedRotation_ != 0.0f)
        t.SetLocalRotation(t.localRotation() - appliedRotation_);
    if (scaling_)
        t.SetLocalScale(baseScale_);
    appliedOffset_ = {};
    appliedRotation_ = 0.0f;
    scaling_ = false;
    state_ = -1;
}

bool Animator::ConditionsHold(const AnimatorController::Transition& tr) const {
    if (tr.hasExitTime) {
        float length = controller
                           ->clips()[static_cast<size_t>(
                               controller->states()[static_cast<size_t>(state_)].clips.front())]
                           .length;
        // The clock is not wrapped, so an exit time above 1 counts loops: 2 on a clip of 0.5
        // seconds means after 1 second. The small slack absorbs rounding from summing frame times.
        if (stateTime_ + 1e-6f < tr.exitTime * length)
            return false;
    }
    for (const auto& c : tr.conditions)
        if (values_[static_cast<size_t>(c.parameter)] != c.value)
            return false;
    return true;
}

void Animator::LateUpdate() {
    if (!controller)
        return;
    if (bound_ != controller)
        ResetParameters();
    if (state_ < 0)
        Enter(controller->defaultState());
    float dt = Time::deltaTime();
    if (dt <= 0.0f)
        return;  // paused: the pose, the state and any set trigger wait
    stateTime_ += dt;
    // The state's pose at its new time comes first, so a state left now ends on its last pose.
    Apply();
    for (const auto& tr : controller->transitions()) {
        // A transition from any state (negative from) skips its own target, or it would restart
        // that state again and again. One that names the same state as from and to may restart it.
        if (tr.from >= 0 ? tr.from != state_ : tr.to == state_)
            continue;
        if (!ConditionsHold(tr))
            continue;
        // Only the triggers this transition names are used up; others stay set for a later one.
        // Returning after Enter limits a frame to one transition.
        for (const auto& c : tr.conditions)
            if (controller->parameters()[static_cast<size_t>(c.parameter)].type ==
                AnimatorController::ParameterType::kTrigger)
                values_[static_cast<size_t>(c.parameter)] = false;
        Leave();
        Enter(tr.to);
        return;
    }
    // Reached only when no transition was taken. The clock is handed over so that Rouse can pick
    // it up again.
    if (Still())
        SleepLateUpdate(stateTime_);
}

// Tells whether frames can pass without effect: the pose has settled and each transition that
// could apply waits for a parameter. Changing a parameter goes through Set or ResetParameters,
// which wake the animator.
bool Animator::Still() const {
    const auto& state = controller->states()[static_cast<size_t>(state_)];
    // A scaling state sets the scale every frame, which other parts watch as a move.
    if (scaling_ || !(stateTime_ >= state.stillFrom))
        return false;
    for (const auto& tr : controller->transitions()) {
        if (tr.from >= 0 ? tr.from != state_ : tr.to == state_)
            continue;
        bool waitsForParameter = false;
        for (const auto& c : tr.conditions)
            if (values_[static_cast<size_t>(c.parameter)] != c.value)
                waitsForParameter = true;
        if (!waitsForParameter)
            return false;  // only time stands in its way
    }
    return true;
}

// Computes the whole pose from state_ and stateTime_, so calling it twice at one time adds no
// offset twice. Over the state's clips, offsets and rotations add up and scales multiply, while
// for colour, alpha and sprite the last clip that has them wins.
void Animator::Apply() {
    const auto& state = controller->states()[static_cast<size_t>(state_)];
    Vector3 offset{};
    float rotation = 0.0f;
    Vector3 scale{1, 1, 1};
    bool hasColor = false, hasAlpha = false;
    float color[4] = {1, 1, 1, 1};
    float alpha = 1.0f;
    const std::string* sprite = nullptr;
    for (int ci : state.clips) {
        const AnimationClip& clip = controller->clips()[static_cast<size_t>(ci)];
        // Each clip wraps or holds by its own length, so clips of different lengths can run side
        // by side in one state.
        float t = clip.LocalTime(stateTime_);
        float v[4] = {0, 0, 0, 0};
        if (!clip.position.empty()) {
            clip.position.Sample(t, 3, v);
            offset = offset + Vector3{v[0], v[1], v[2]};
        }
        if (!clip.rotation.empty()) {
            clip.rotation.Sample(t, 1, v);
            rotation += v[0];
        }
        if (!clip.scale.empty()) {
            clip.scale.Sample(t, 3, v);
            scale = {scale.x * v[0], scale.y * v[1], scale.z * v[2]};
        }
        if (!clip.color.empty()) {
            clip.color.Sample(t, 4, color);
            hasColor = true;
        }
        if (!clip.alpha.empty()) {
            clip.alpha.Sample(t, 1, &alpha);
            hasAlpha = true;
        }
        if (const std::string* s = clip.SpriteAt(t))
            sprite = s;
    }

    // Offsets move the object by the change since the last frame, so code that moves it meanwhile
    // (walking, a pop-up being placed) keeps its effect.
    Transform& tf = transform();
    // If the offset goes from 1 to 1.5 while other code has moved the object to 11, it lands on
    // 11.5. An unchanged offset leaves the transform untouched.
    if (!(offset == appliedOffset_)) {
        tf.SetLocalPosition(tf.localPosition() + (offset - appliedOffset_));
        appliedOffset_ = offset;
    }
    if (rotation != appliedRotation_) {
        tf.SetLocalRotation(tf.localRotation() + (rotation - appliedRotation_));
        appliedRotation_ = rotation;
    }
    if (scaling_)
        tf.SetLocalScale({baseScale_.x * scale.x, baseScale_.y * scale.y, baseScale_.z * scale.z});

    // Clips that only move the object stop here and save the component lookup.
    if (!hasColor && !hasAlpha && !sprite)
        return;
    auto* renderer = GetComponent<SpriteRenderer>();
    if (hasColor || hasAlpha) {
        auto tint = [&](Color c) {
            if (hasColor)
                c = Color{color[0], color[1], color[2], color[3]};
            // Alpha comes after colour, so an alpha track overrides the fourth component of a
            // colour track.
            if (hasAlpha)
                c.a = alpha;
            return c;
        };
        if (renderer)
            renderer->SetColor(tint(renderer->color()));
        else if (auto* graphic = GetComponent<Graphic>())
            graphic->color = tint(graphic->color);
    }
    // Comparing with the last sprite set here, not with the renderer's own, means SetSprite runs
    // only when the track moves to another sprite. A Graphic gets the tint but no sprite.
    if (sprite && renderer && *sprite != shownSprite_) {
        renderer->SetSprite(*sprite);
        shownSprite_ = *sprite;
    }
}

}  // namespace engine
