#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.hpp"
#include "engine/core/field_table_fwd.hpp"

namespace engine {

class ContentLibrary;

/// A state machine of animation states (content/animations/NAME.json), parsed and checked once and
/// shared by every Animator that names it.
class AnimatorController {
  public:
    enum class ParameterType { kBool, kTrigger };
    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::kBool;
        bool defaultValue = false;
    };
    struct State {
        std::string name;
        std::vector<int> clips;  ///< indices into clips(); the first one sets the state's length
        /// The state time from which its pose no longer changes (infinity for a state that moves on).
        float stillFrom = 0.0f;
    };
    struct Condition {
        int parameter = -1;
        bool value = true;  ///< for bools: the value the parameter must have; triggers must be set
    };
    struct Transition {
        int from = -1;  ///< -1: from any state
        int to = -1;
        bool hasExitTime = false;
        float exitTime = 1.0f;  ///< with hasExitTime: share of the first clip's length that must have played
        std::vector<Condition> conditions;
    };

    /// Loads content/animations/NAME.json through the content folder, once per file while it is in use;
    /// throws ContentError naming the file and the field at fault.
    static std::shared_ptr<const AnimatorController> Load(const ContentLibrary& content,
                                                          std::string_view name);
    /// Parses a controller description; `file` names it in error messages.
    static std::shared_ptr<const AnimatorController> Parse(const Json& doc, const std::string& name,
                                                           const std::string& file);

    const std::string& name() const { return name_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<AnimationClip>& clips() const { return clips_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }
    /// The index of a parameter or state by name, or -1.
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;

  private:
    std::string name_;
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<AnimationClip> clips_;
    std::vector<Transition> transitions_;
    int defaultState_ = 0;
};

/// Scene files name a controller by its file name under content/animations ("miner").
template <>
struct FieldCodec<std::shared_ptr<const AnimatorController>> {
    static void Load(const Json& j, std::shared_ptr<const AnimatorController>& v, LoadContext& ctx);
    static Json Dump(const std::shared_ptr<const AnimatorController>& v);
};

}  // namespace engine
