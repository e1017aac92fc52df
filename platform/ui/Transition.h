#pragma once

#include <functional>

namespace platform {

// Screen transitions (push, pop, present, dismiss). An animated transition
// finishes after kDuration on the platform clock, in every run-loop mode; an
// unanimated one finishes at once. A transition that starts while another is
// under way finishes the earlier one first, so screens never see their
// lifecycle events out of order.
class Transition {
public:
    static constexpr double kDuration = 0.35;

    static void run(bool animated, std::function<void()> finish);
    // Finishes every transition under way now.
    static void finishAll();
    static bool inProgress();
    // Drops transitions under way without finishing them (between tests).
    static void reset();
};

} // namespace platform
