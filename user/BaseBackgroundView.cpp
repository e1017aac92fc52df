/*
 * A screen-sized backdrop, 80% opaque black, with a close button centred near its top right that
 * ends editing and hides the view. Dialogs built on it call the protected helpers in order:
 * addPanel for the white panel, addTitle, then addField for each field, using belowField for the
 * next field's top, and last addButtons. addButtons places its buttons from the panel's bounds, so
 * the panel's height must be final when it is called. closebtnAction is virtual, so a dialog can
 * add its own work to closing.
 */
#include "user/BaseBackgroundView.h"

#include "core/RQAppDelegate.h"
#include "core/UIImage_Tint.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

// The close button's centre lies 30 pt left of the frame's right edge and 33 pt below its top.
constexpr double kBackdropCloseFromRight = 30;
constexpr double kBackdropCloseFromTop = 33;
constexpr double kBackdropPanelTop = 100;
constexpr double kBackdropPanelSide = 10;
// The title's centre line is 21 pt below the panel's top. With a height of 21 the label's top is
// 21 - 10.5 = 10.5 pt.
constexpr double kBackdropTitleCentre = 21;
constexpr double kBackdropTitleHeight = 21;
constexpr double kBackdropFieldSide = 20;
constexpr double kBackdropFieldHeight = 40;
constexpr double kBackdropFieldGap = 5;
constexpr double kBackdropLineSide = 10;
constexpr double kBackdropButtonWidth = 125;
constexpr double kBackdropButtonHeight = 30;
constexpr double kBackdropButtonMargin = 10;

std::shared_ptr<platform::Image> backdropTinted(const std::string& name)
{
    // The theme colour is read again on each call, so buttons made later follow a changed theme.
    return UIImage_Tint::imageWithTintColor(platform::Image::named(name), RQAppDelegate::getChooseColor());
}

} // namespace

BaseBackgroundView::BaseBackgroundView(const platform::Rect& frame) : platform::View(frame)
{
    setBackgroundColor(platform::Color::rgba(0, 0, 0, 0.8));

    auto image = platform::Image::named("payCloseImg");
    // The close button takes the size of its image.
    const platform::Size size = image->size();
    closebtn = std::make_shared<platform::Button>(platform::Rect{0, 0, size.width, size.height});
    closebtn->setBackgroundImage(image);
    // With a frame 375 pt wide, the centre is at (345, 33).
    closebtn->setCenter({frame.width - kBackdropCloseFromRight, kBackdropCloseFromTop});
    // The dialog that derives from the backdrop empties its fields on close too.
    closebtn->addAction(platform::ControlEvent::TouchUpInside, [this](platform::Control&) { closebtnAction(); });
    addSubview(closebtn);
}

void BaseBackgroundView::closebtnAction()
{
    // Editing ends before the view hides, so no keyboard stays up over a hidden backdrop.
    endEditingInKeyWindow();
    setHidden(true);
}

void BaseBackgroundView::endEditingInKeyWindow()
{
    // With no key window there is nothing to end.
    if (auto window = platform::Application::shared().keyWindow())
        window->endEditing(true);
}

std::shared_ptr<platform::View> BaseBackgroundView::addPanel(double height)
{
    // The width comes from the screen, not from this view's frame. A 375 pt screen gives a 355 pt
    // panel at x 10.
    const double width = platform::Device::screenSize().width - 2 * kBackdropPanelSide;
    auto panel = std::make_shared<platform::View>(platform::Rect{kBackdropPanelSide, kBackdropPanelTop, width, height});
    panel->setBackgroundColor(platform::Color::white());
    panel->setCornerRadius(10);
    // Clipping keeps the subviews inside the rounded corners.
    panel->setClipsToBounds(true);
    addSubview(panel);
    return panel;
}

void BaseBackgroundView::addTitle(platform::View& panel, const std::string& title)
{
    // The label spans the panel's full width.
    auto label = std::make_shared<platform::Label>(platform::Rect{
        0, kBackdropTitleCentre - kBackdropTitleHeight / 2, panel.frame().width, kBackdropTitleHeight});
    label->setText(title);
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setFont(platform::Font::system(18));
    label->setTextColor(platform::Color::rgb255(50, 50, 50));
    panel.addSubview(label);
}

std::shared_ptr<platform::TextField> BaseBackgroundView::addField(platform::View& panel, double top,
                                                                 const std::string& placeholder)
{
    // A 355 pt panel gives a 315 pt field at x 20, and a 335 pt divider at x 10.
    const double width = panel.frame().width;
    auto field = std::make_shared<platform::TextField>(
        platform::Rect{kBackdropFieldSide, top, width - 2 * kBackdropFieldSide, kBackdropFieldHeight});
    field->setBackgroundColor(platform::Color::clear());
    field->setFont(platform::Font::system(15));
    field->setTextColor(platform::Color::rgb255(50, 50, 50));
    field->setPlaceholder(placeholder);
    panel.addSubview(field);

    auto line = std::make_shared<platform::ImageView>(
        platform::Rect{kBackdropLineSide, field->frame().maxY() + 1, width - 2 * kBackdropLineSide, 1});
    line->setImage(platform::Image::named("lineImg"));
    panel.addSubview(line);
    return field;
}

// A field at top 40 ends at 80, its divider covers 81 to 82, and the next field starts at 87.
double BaseBackgroundView::belowField(const platform::TextField& field)
{
    // The divider lies 1 pt below the field and is 1 pt high.
    return field.frame().maxY() + 2 + kBackdropFieldGap;
}

void BaseBackgroundView::addButtons(platform::View& panel, std::function<void()> cancel, std::function<void()> confirm)
{
    const platform::Rect bounds = panel.bounds();
    // Both buttons sit 10 pt above the panel's bottom: a panel 200 pt high puts them at y 160.
    const double y = bounds.height - kBackdropButtonMargin - kBackdropButtonHeight;
    auto cancelButton = std::make_shared<platform::Button>(
        platform::Rect{kBackdropButtonMargin, y, kBackdropButtonWidth, kBackdropButtonHeight});
    // Cancel sits at the left edge, 10 pt in.
    cancelButton->setImage(backdropTinted("cancelImg"));
    // Each action owns its moved callback, so the callback lives as long as its button.
    cancelButton->addAction(platform::ControlEvent::TouchUpInside,
                            [cancel = std::move(cancel)](platform::Control&) { cancel(); });
    panel.addSubview(cancelButton);

    // Confirm is right-aligned: a 355 pt panel puts it at x 220.
    auto sureButton = std::make_shared<platform::Button>(platform::Rect{
        bounds.width - kBackdropButtonMargin - kBackdropButtonWidth, y, kBackdropButtonWidth, kBackdropButtonHeight});
    sureButton->setImage(backdropTinted("determineImg"));
    sureButton->addAction(platform::ControlEvent::TouchUpInside,
                          [confirm = std::move(confirm)](platform::Control&) { confirm(); });
    panel.addSubview(sureButton);
}
