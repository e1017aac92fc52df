#include "platform/ui/Keyboard.h"

#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/graphics/ImageContext.h"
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

void Keyboard::draw(ImageContext& context)
{
    Rect frame = shownFrame();
    context.fill(frame, Color::rgb255(209, 213, 219));
    const std::vector<std::string> rows[] = {
        {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P"},
        {"A", "S", "D", "F", "G", "H", "J", "K", "L"},
        {"Z", "X", "C", "V", "B", "N", "M"},
    };
    double pitch = frame.width / 10;
    double rowHeight = frame.height / 4;
    double keyHeight = rowHeight - 12;
    TextStyle letter;
    letter.font = Font::system(20);
    letter.alignment = TextAlignment::Center;
    letter.centeredVertically = true;
    auto key = [&](const Rect& r, const std::string& title, const Color& fill, double size) {
        context.fillRoundedRect(r.offsetBy(0, 1), 5, Color::rgb255(136, 138, 142));
        context.fillRoundedRect(r, 5, fill);
        letter.font = Font::system(size);
        context.drawText(title, r, letter);
    };
    for (int row = 0; row < 3; ++row) {
        double left = frame.x + (frame.width - pitch * double(rows[row].size())) / 2;
        double top = frame.y + 6 + rowHeight * row;
        for (std::size_t i = 0; i < rows[row].size(); ++i)
            key({left + pitch * double(i) + 3, top, pitch - 6, keyHeight}, rows[row][i], Color::white(), 20);
    }
    Color special = Color::rgb255(172, 179, 188);
    double top = frame.y + 6 + rowHeight * 2;
    key({frame.x + 3, top, pitch * 1.3 - 6, keyHeight}, "⇧", special, 18);
    key({frame.maxX() - pitch * 1.3 + 3, top, pitch * 1.3 - 6, keyHeight}, "⌫", special, 18);
    top += rowHeight;
    key({frame.x + 3, top, pitch * 2.5 - 6, keyHeight}, "123", special, 15);
    key({frame.x + pitch * 2.5 + 3, top, pitch * 5 - 6, keyHeight}, "空格", Color::white(), 15);
    key({frame.x + pitch * 7.5 + 3, top, pitch * 2.5 - 6, keyHeight}, "换行", special, 15);
}

} // namespace platform
