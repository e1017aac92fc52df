#include "platform/ui/Keyboard.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Device.h"

namespace platform {

namespace {
bool visible = false;

nlohmann::json toJson(const Rect& r)
{
    return {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
}

void post(const char* name, const Rect& from, const Rect& to)
{
    NotificationCenter::defaultCenter().post(
        name, {}, {{"frameBegin", toJson(from)}, {"frameEnd", toJson(to)}, {"duration", Keyboard::kAnimationDuration}});
}
} // namespace

bool Keyboard::isVisible() { return visible; }

Rect Keyboard::shownFrame()
{
    Size screen = Device::screenSize();
    return {0, screen.height - kHeight, screen.width, kHeight};
}

Rect Keyboard::hiddenFrame()
{
    Size screen = Device::screenSize();
    return {0, screen.height, screen.width, kHeight};
}

Rect Keyboard::rectFromInfo(const nlohmann::json& rect)
{
    return {json::doubleValue(json::member(rect, "x")), json::doubleValue(json::member(rect, "y")),
            json::doubleValue(json::member(rect, "width")), json::doubleValue(json::member(rect, "height"))};
}

void Keyboard::show()
{
    if (visible)
        return;
    visible = true;
    post(WillShowNotification, hiddenFrame(), shownFrame());
    post(DidShowNotification, hiddenFrame(), shownFrame());
}

void Keyboard::hide()
{
    if (!visible)
        return;
    visible = false;
    post(WillHideNotification, shownFrame(), hiddenFrame());
    post(DidHideNotification, shownFrame(), hiddenFrame());
}

void Keyboard::reset() { visible = false; }

} // namespace platform
