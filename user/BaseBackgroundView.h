#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform {
class Button;
class TextField;
} // namespace platform

// The dimmed backdrop of the settings dialogs, as large as the screen, with a
// close button near its top right corner. Closing only hides it: the owner
// keeps it in the view tree and shows it again by un-hiding it.
class BaseBackgroundView : public platform::View {
public:
    explicit BaseBackgroundView(const platform::Rect& frame);
    std::string className() const override { return "BaseBackgroundView"; }

    // Ends editing in the key window and hides the backdrop.
    virtual void closebtnAction();

    std::shared_ptr<platform::Button> closebtn;

protected:
    // Ends editing in the key window, so no field keeps the keyboard.
    static void endEditingInKeyWindow();
    // The white panel of a dialog: 10 pt from the left, 100 pt from the top,
    // as wide as the screen less 20 pt, with rounded corners.
    std::shared_ptr<platform::View> addPanel(double height);
    // The panel's centred title line.
    static void addTitle(platform::View& panel, const std::string& title);
    // A field of the panel, 20 pt from its sides and 40 pt high, with the
    // divider "lineImg" 1 pt below it.
    static std::shared_ptr<platform::TextField> addField(platform::View& panel, double top,
                                                         const std::string& placeholder);
    // The top of the next field: 5 pt below the divider under `field`.
    static double belowField(const platform::TextField& field);
    // The cancel and confirm buttons along the panel's bottom, tinted with the
    // theme colour.
    void addButtons(platform::View& panel, std::function<void()> cancel, std::function<void()> confirm);
};
