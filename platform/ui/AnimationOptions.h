#pragma once

namespace platform {

// Curves and flags of an animation. The platform keeps only what changes
// behaviour here: the duration on the clock and the moment of the completion.
enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

struct AnimationOptions {
    AnimationCurve curve = AnimationCurve::EaseInOut;
    bool layoutSubviews = false;
    bool allowUserInteraction = false;
};

} // namespace platform
