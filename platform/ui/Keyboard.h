#pragma once

#include <nlohmann/json.hpp>

#include "platform/graphics/Rect.h"
#include "platform/ui/TextInput.h"

namespace platform {

class ImageContext;

// The on-screen keyboard. It comes up when a text input becomes first responder
// and goes down when none is. Observers hear of it through the notification
// center, with userInfo {"frameBegin": rect, "frameEnd": rect, "duration": 0.25},
// a rect being {"x", "y", "width", "height"} in screen points.
class Keyboard {
public:
    static constexpr const char* WillShowNotification = "KeyboardWillShowNotification";
    static constexpr const char* DidShowNotification = "KeyboardDidShowNotification";
    static constexpr const char* WillHideNotification = "KeyboardWillHideNotification";
    static constexpr const char* DidHideNotification = "KeyboardDidHideNotification";
    static constexpr double kHeight = 216;
    static constexpr double kAnimationDuration = 0.25;

    static bool isVisible();
    // Where the keyboard is when shown: the bottom of the screen, full width.
    static Rect shownFrame();
    static Rect hiddenFrame();
    static Rect rectFromInfo(const nlohmann::json& rect);

    // Posted by the first-responder changes of views.
    static void show();
    static void hide();
    // Down without notifications (between tests).
    static void reset();

    // Draws the keyboard at its shown frame, in screen points, for pictures of
    // the screen: the pad of digits for an input that asks for a number,
    // decimal or phone pad, else a letter keyboard.
    static void draw(ImageContext& context, KeyboardType type);
    // The keyboard that the text input holding the focus asks for.
    static void draw(ImageContext& context);
};

} // namespace platform
