/*
 * Keeps whether the on-screen keyboard is up in one file-wide flag. When show() or hide() changes
 * that flag, it tells observers through the default notification center. Each change posts its
 * will-notification and its did-notification at once, one after the other, with the same begin and
 * end frames. Both frames come from the screen size: shown is the bottom kHeight points, and
 * hidden is the same rect moved just below the screen. draw() paints a still picture of the
 * keyboard at its shown frame, as a digit pad or a letter layout.
 */
#include "platform/ui/Keyboard.h"

#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/graphics/ImageContext.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Device.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/View.h"

namespace platform {

namespace {
// Shared by every caller. reset() clears it without posting, so a show() after reset() posts
// again.
bool visible = false;

// Builds the rect shape that userInfo carries. rectFromInfo reads the same four keys back.
nlohmann::json toJson(const Rect& r)
{
    return {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
}

void post(const char* name, const Rect& from, const Rect& to)
{
    // The object argument is left empty. Observers get the two frames and the fixed duration in
    // userInfo.
    NotificationCenter::defaultCenter().post(
        name, {}, {{"frameBegin", toJson(from)}, {"frameEnd", toJson(to)}, {"duration", Keyboard::kAnimationDuration}});
}
} // namespace

bool Keyboard::isVisible() { return visible; }

Rect Keyboard::shownFrame()
{
    Size screen = Device::screenSize();
    // On a 320 by 568 screen this is {0, 352, 320, 216}: the top of the keyboard sits kHeight
    // above the foot of the screen.
    return {0, screen.height - kHeight, screen.width, kHeight};
}

Rect Keyboard::hiddenFrame()
{
    Size screen = Device::screenSize();
    // Same size as the shown frame, with its top at the foot of the screen, so it lies just off
    // screen.
    return {0, screen.height, screen.width, kHeight};
}

Rect Keyboard::rectFromInfo(const nlohmann::json& rect)
{
    return {json::doubleValue(json::member(rect, "x")), json::doubleValue(json::member(rect, "y")),
            json::doubleValue(json::member(rect, "width")), json::doubleValue(json::member(rect, "height"))};
}

void Keyboard::show()
{
    // A repeated show is ignored, so observers hear of each show only once until a hide.
    if (visible)
        return;
    // The flag changes before posting, so a handler run during post() already sees the new state.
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

namespace {

// The look of a key: white or grey, with a darker shadow under it and its title in the middle.
struct KeyDrawing {
    ImageContext& context;
    TextStyle title;
    void operator()(const Rect& r, const std::string& text, const Color& fill, double size)
    {
        // The shadow is drawn first: the same rounded rect one point lower, so only a one-point
        // band of it shows below the key.
        context.fillRoundedRect(r.offsetBy(0, 1), 5, Color::rgb255(136, 138, 142));
        context.fillRoundedRect(r, 5, fill);
        // Set on each call, because one KeyDrawing is reused for keys of different title sizes.
        title.font = Font::system(size);
        context.drawText(text, r, title);
    }
};

const Color kSpecialKey = Color::rgb255(172, 179, 188);

void drawLetters(const Rect& frame, KeyDrawing& key)
{
    const std::vector<std::string> rows[] = {
        {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P"},
        {"A", "S", "D", "F", "G", "H", "J", "K", "L"},
        {"Z", "X", "C", "V", "B", "N", "M"},
    };
    // The longest row holds ten keys. On a 320 by 216 frame each slot is 32 points wide and each
    // row 54 points tall, with a 42-point key inside.
    double pitch = frame.width / 10;
    double rowHeight = frame.height / 4;
    double keyHeight = rowHeight - 12;
    for (int row = 0; row < 3; ++row) {
        // Shorter rows are centred. The nine-key row starts (320 − 288) / 2 = 16 points in from
        // the left of the frame.
        double left = frame.x + (frame.width - pitch * double(rows[row].size())) / 2;
        double top = frame.y + 6 + rowHeight * row;
        for (std::size_t i = 0; i < rows[row].size(); ++i)
            key({left + pitch * double(i) + 3, top, pitch - 6, keyHeight}, rows[row][i], Color::white(), 20);
    }
    // The ends of the third row hold two keys 1.3 pitches wide. On 320 these stay clear of the
    // centred seven letters, which span 48 to 272.
    double top = frame.y + 6 + rowHeight * 2;
    key({frame.x + 3, top, pitch * 1.3 - 6, keyHeight}, "⇧", kSpecialKey, 18);
    key({frame.maxX() - pitch * 1.3 + 3, top, pitch * 1.3 - 6, keyHeight}, "⌫", kSpecialKey, 18);
    top += rowHeight;
    // The bottom row splits the width into 2.5, 5 and 2.5 pitches for its three keys.
    key({frame.x + 3, top, pitch * 2.5 - 6, keyHeight}, "123", kSpecialKey, 15);
    key({frame.x + pitch * 2.5 + 3, top, pitch * 5 - 6, keyHeight}, "空格", Color::white(), 15);
    key({frame.x + pitch * 7.5 + 3, top, pitch * 2.5 - 6, keyHeight}, "换行", kSpecialKey, 15);
}

// The pad of digits, three keys a row; the key left of 0 is the pad's own:
// none on the number pad, the decimal point, or the phone's "+*#".
void drawDigits(const Rect& frame, KeyboardType type, KeyDrawing& key)
{
    // Three columns and four rows. Each key is inset 3 points at its sides and 6 at its top and
    // bottom.
    const double pitch = frame.width / 3;
    const double rowHeight = frame.height / 4;
    auto at = [&](int row, int column) {
        return Rect{frame.x + pitch * column + 3, frame.y + 6 + rowHeight * row, pitch - 6, rowHeight - 12};
    };
    // Digit d goes to row (d − 1) / 3 and column (d − 1) % 3, so 5 lands at row 1, column 1, the
    // centre.
    for (int digit = 1; digit <= 9; ++digit)
        key(at((digit - 1) / 3, (digit - 1) % 3), std::to_string(digit), Color::white(), 24);
    if (type == KeyboardType::DecimalPad)
        key(at(3, 0), ".", Color::white(), 24);
    else if (type == KeyboardType::PhonePad)
        key(at(3, 0), "+*#", kSpecialKey, 18);
    key(at(3, 1), "0", Color::white(), 24);
    key(at(3, 2), "⌫", kSpecialKey, 18);
}

} // namespace

void Keyboard::draw(ImageContext& context)
{
    // When the first responder is not a TextInput, or there is none, the default letter keyboard
    // is drawn.
    auto input = std::dynamic_pointer_cast<TextInput>(View::firstResponder());
    draw(context, input ? input->keyboardType() : KeyboardType::Default);
}

void Keyboard::draw(ImageContext& context, KeyboardType type)
{
    Rect frame = shownFrame();
    context.fill(frame, Color::rgb255(209, 213, 219));
    TextStyle title;
    title.alignment = TextAlignment::Center;
    title.centeredVertically = true;
    KeyDrawing key{context, title};
    // Every other type, Default included, draws the letter keyboard.
    if (type == KeyboardType::NumberPad || type == KeyboardType::DecimalPad || type == KeyboardType::PhonePad)
        drawDigits(frame, type, key);
    else
        drawLetters(frame, key);
}

} // namespace platform
