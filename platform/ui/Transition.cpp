/*
 * Keeps animated transitions in one static queue; each is finished by its own timer or by
 * finishAll when another transition starts.
 */
#include "platform/ui/Transition.h"

#include <deque>
#include <memory>

#include "platform/foundation/Timer.h"

namespace platform {

namespace {
struct Pending {
    std::function<void()> finish;
    std::shared_ptr<Timer> timer;
};
std::deque<Pending>& pending()
{
    static std::deque<Pending> list;
    return list;
}
} // namespace

void Transition::finishAll()
{
    while (!pending().empty()) {
        // Each entry leaves the queue before its finish runs, so a finish that starts a new
        // transition cannot finish this entry twice.
        Pending p = std::move(pending().front());
        pending().pop_front();
        if (p.timer)
            p.timer->invalidate();
        p.finish();
    }
}

void Transition::run(bool animated, std::function<void()> finish)
{
    finishAll();
    if (!animated) {
        finish();
        return;
    }
    // When the timer fires it finishes everything queued, not just its own entry.
    auto timer = Timer::scheduled(kDuration, false, [] { finishAll(); }, TimerMode::Common);
    pending().push_back({std::move(finish), timer});
}

bool Transition::inProgress() { return !pending().empty(); }

void Transition::reset()
{
    for (auto& p : pending())
        if (p.timer)
            p.timer->invalidate();
    pending().clear();
}

} // namespace platform
