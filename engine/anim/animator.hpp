#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/field_table_fwd.hpp"

namespace engine {

/// The values of an animator's parameters by name, as the automation dump shows them.
struct AnimatorParameterValues {
    std::vector<std::pair<std::string, bool>> values;
};

template <>
struct FieldCodec<AnimatorParameterValues> {
    static Json Dump(const AnimatorParameterValues& v);
};

/// Plays the state machine of `controller` on its object: each frame on scaled game time (so it stands
/// still at time scale 0) it advances the current state's clips, follows the first transition whose
/// conditions hold, and applies the clips' tracks: position and rotation as offsets over wherever other
/// code puts the object, scale as a factor, colour and alpha on the object's SpriteRenderer (else its UI
/// Graphic), and sprite frames.
class Animator : public Behaviour {
  public:
    std::shared_ptr<const AnimatorController> controller;

    /// Sets a bool parameter; unknown names are ignored (with one warning).
    void SetBool(std::string_view name, bool value);
    /// A bool parameter's value; false for unknown names.
    bool GetBool(std::string_view name) const;
    /// Sets a trigger; it stays set until a transition uses it or ResetTrigger clears it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    /// The name of the state playing now (the default state before the first frame); "" without a controller.
    std::string currentStateName() const;
    /// Seconds the current state has played.
    float currentStateTime() const { return stateTime_; }
    /// Plays the state named `stateName` from `stateTime` seconds into it (a pose put back as it was
    /// kept); false, changing nothing, without a controller or such a state.
    bool Play(std::string_view stateName, float stateTime);
    /// The length in seconds of the current state's first clip; 0 without a controller.
    float CurrentClipLength() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void DeclareFields(FieldTable<Animator>& t);

  private:
    const AnimatorController::State* CurrentState() const;
    int ParameterIndex(std::string_view name, AnimatorController::ParameterType type, const char* call);
    void ResetParameters();
    void Enter(int state);
    void Leave();
    void Apply();
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    AnimatorParameterValues ParameterValues() const;

    std::shared_ptr<const AnimatorController> bound_;  // the controller the values below belong to
    std::vector<bool> values_;
    int state_ = -1;
    float stateTime_ = 0.0f;
    // What this animator has added to the object, so that leaving a state takes exactly that away.
    Vector3 appliedOffset_{};
    float appliedRotation_ = 0.0f;
    bool scaling_ = false;
    Vector3 baseScale_{1, 1, 1};
    std::string shownSprite_;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
