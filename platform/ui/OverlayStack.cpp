/*
 * Keeps overlays in one function-local static list that every caller shares, newest at the back;
 * push first removes an overlay already listed, so it moves to the back and each overlay appears
 * at most once.
 */
#include "platform/ui/OverlayStack.h"

#include <algorithm>

#include "platform/ui/View.h"

namespace platform {

namespace {
std::vector<std::shared_ptr<View>>& stack()
{
    static std::vector<std::shared_ptr<View>> list;
    return list;
}
} // namespace

void OverlayStack::push(const std::shared_ptr<View>& overlay)
{
    remove(*overlay);
    stack().push_back(overlay);
}

void OverlayStack::remove(const View& overlay)
{
    auto& list = stack();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& v) { return v.get() == &overlay; });
    if (it == list.end())
        return;
    // The stack may hold the last reference; let it go after the list is consistent.
    auto keep = *it;
    list.erase(it);
}

std::shared_ptr<View> OverlayStack::top() { return stack().empty() ? nullptr : stack().back(); }

const std::vector<std::shared_ptr<View>>& OverlayStack::all() { return stack(); }

void OverlayStack::reset()
{
    // The moved-out overlays are released when `old` goes out of scope, after the list is already
    // empty.
    auto old = std::move(stack());
    stack().clear();
}

} // namespace platform
