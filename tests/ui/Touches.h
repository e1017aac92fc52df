#pragma once

#include "platform/foundation/Clock.h"
#include "platform/ui/Window.h"

// Touch sequences sent to a window, as a finger would make them: a drag moves
// in steps of 1/60 s on the virtual clock.
namespace touches {

inline void tap(platform::Window& window, platform::Point at)
{
    window.sendTouch({platform::TouchPhase::Began, at});
    window.sendTouch({platform::TouchPhase::Ended, at});
}

inline void drag(platform::Window& window, platform::Point from, platform::Point to, int steps = 10, bool lift = true)
{
    window.sendTouch({platform::TouchPhase::Began, from});
    for (int i = 1; i <= steps; ++i) {
        platform::Clock::advance(1.0 / 60);
        double f = double(i) / steps;
        window.sendTouch({platform::TouchPhase::Moved, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}});
    }
    if (lift)
        window.sendTouch({platform::TouchPhase::Ended, to});
}

} // namespace touches
