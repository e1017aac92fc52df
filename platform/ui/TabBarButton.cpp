#include "platform/ui/TabBarButton.h"

namespace platform {

std::vector<std::string> TabBarButton::dumpState() const
{
    auto state = Control::dumpState();
    if (!item_.badgeValue.empty())
        state.push_back("badge=" + item_.badgeValue);
    return state;
}

} // namespace platform
