#pragma once
#include <string>
#include <vector>

#include "engine/core/vector.hpp"

namespace engine {

/// One key of a numeric track: the value (up to four components) at a time in seconds.
struct AnimationKey {
    float time = 0.0f;
    float value[4] = {0, 0, 0, 0};
};

/// A keyframed track; values between keys are interpolated linearly, and held before the first and
/// after the last key.
struct AnimationTrack {
    std::vector<AnimationKey> keys;

    bool empty() const { return keys.empty(); }
    /// The interpolated value at `t`, `n` components written to `out`.
    void Sample(float t, int n, float* out) const;
};

/// One frame of a sprite track: from `time` on, the object shows `sprite`.
struct SpriteFrame {
    float time = 0.0f;
    std::string sprite;
};

/// A named animation: a length, a loop flag and the tracks it drives on its object.
struct AnimationClip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    AnimationTrack position;  ///< local position offset [x, y, z], added to where the object stands
    AnimationTrack rotation;  ///< rotation offset in degrees
    AnimationTrack scale;     ///< scale factor [x, y, z] over the object's own scale
    AnimationTrack color;     ///< colour [r, g, b, a] of the object's sprite or UI graphic
    AnimationTrack alpha;     ///< alpha alone, keeping the colour's r, g, b
    std::vector<SpriteFrame> sprites;

    /// The clip's own time for a state that has run `stateTime` seconds: wrapped when looping,
    /// held at the end otherwise.
    float LocalTime(float stateTime) const;
    /// The sprite shown at clip time `t`, or nullptr when the clip has no sprite frames.
    const std::string* SpriteAt(float t) const;
};

}  // namespace engine
