/*
 * Builds a table row from a content view and a bottom separator, with the text label, detail label
 * and image view made on first access inside the content view. layoutSubviews sizes the content
 * view to the room left after the accessory, then lays out the image from the left edge and the
 * detail text from the right edge, giving the text label what is left between them. The owning
 * table calls setSeparator and the delete-confirmation methods. While a delete button is shown,
 * the content, the accessory view and the drawn accessory all move left by the button's width.
 */
#include "platform/ui/TableViewCell.h"

#include <algorithm>

#include "platform/graphics/ImageContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace platform {

namespace {
// Used as the left margin, the gap after the image, the gap before the detail text, and the gap
// before an accessory view.
constexpr double kCellMargin = 15;
// Room kept at the right for a drawn accessory; the detail-disclosure type needs more room because
// it draws both the info circle and the chevron.
constexpr double kStandardAccessoryWidth = 33;
constexpr double kDetailAccessoryWidth = 67;
} // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect{0, 0, 320, kDefaultHeight}), style_(style), reuseIdentifier_(std::move(reuseIdentifier))
{
    setBackgroundColor(Color::white());
    contentView_ = std::make_shared<View>(bounds());
    addSubview(contentView_);
    separator_ = std::make_shared<View>();
    // The separator ignores touches, so taps on it reach the cell, and dumpsSubview leaves it out
    // of screen dumps.
    separator_->setUserInteractionEnabled(false);
    separator_->setBackgroundColor(Color::white(0.78));
    addSubview(separator_);
}

std::shared_ptr<Label> TableViewCell::textLabel()
{
    if (!textLabel_) {
        textLabel_ = std::make_shared<Label>();
        textLabel_->setFont(Font::system(17));
        contentView_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel()
{
    // In the Default style this returns null on every call and never makes the label, so callers
    // must check for null.
    if (style_ == TableViewCellStyle::Default)
        return nullptr;
    if (!detailTextLabel_) {
        detailTextLabel_ = std::make_shared<Label>();
        detailTextLabel_->setFont(Font::system(17));
        detailTextLabel_->setTextColor(Color::rgb255(142, 142, 147));
        detailTextLabel_->setTextAlignment(TextAlignment::Right);
        contentView_->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_;
}

std::shared_ptr<ImageView> TableViewCell::imageView()
{
    if (!imageView_) {
        imageView_ = std::make_shared<ImageView>();
        // Inserted at index 0, so the image sits under any labels already in the content view.
        contentView_->insertSubview(imageView_, 0);
        setNeedsLayout();
    }
    return imageView_;
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type)
{
    accessoryType_ = type;
    setNeedsLayout();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view)
{
    // The old accessory view is detached first; passing null only removes it and falls back to the
    // drawn accessory type.
    if (accessoryView_)
        accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_)
        addSubview(accessoryView_);
    setNeedsLayout();
}

// The animated flag is ignored; draw and dumpState read the stored flag.
void TableViewCell::setSelected(bool selected, bool) { selected_ = selected; }

void TableViewCell::setHighlighted(bool highlighted, bool) { highlighted_ = highlighted; }

void TableViewCell::prepareForReuse()
{
    setSelected(false);
    setHighlighted(false);
    hideDeleteConfirmation();
}

double TableViewCell::accessoryWidth() const
{
    // A custom view reserves its own width plus the margin; for example, a 24-wide view takes 39.
    if (accessoryView_)
        return accessoryView_->frame().width + kCellMargin;
    switch (accessoryType_) {
    case TableViewCellAccessoryType::None: return 0;
    case TableViewCellAccessoryType::DetailDisclosureButton: return kDetailAccessoryWidth;
    default: return kStandardAccessoryWidth;
    }
}

void TableViewCell::layoutSubviews()
{
    const double w = bounds().width, h = bounds().height;
    // While the delete button shows, the content view starts at x = -74, and the accessory view
    // moves left by the same amount.
    const double shift = deleteButton_ ? kDeleteButtonWidth : 0;
    // For example, a 320-wide cell with a disclosure indicator gives a content width of 320 - 33 =
    // 287.
    const double contentWidth = std::max(0.0, w - accessoryWidth());
    contentView_->setFrame({-shift, 0, contentWidth, h});
    if (accessoryView_) {
        Rect a = accessoryView_->frame();
        accessoryView_->setFrame({w - kCellMargin - a.width - shift, (h - a.height) / 2, a.width, a.height});
    }
    if (deleteButton_)
        deleteButton_->setFrame({w - kDeleteButtonWidth, 0, kDeleteButtonWidth, h});
    // A half-point line along the bottom edge; with an inset of 15 on a 320-wide cell it runs from
    // x 15 with width 305.
    separator_->setFrame({separatorInset_, h - 0.5, std::max(0.0, w - separatorInset_), 0.5});

    double x = kCellMargin;
    if (imageView_ && imageView_->image()) {
        Size s = imageView_->sizeThatFits({});
        imageView_->setFrame({kCellMargin, (h - s.height) / 2, s.width, s.height});
        x += s.width + kCellMargin;
    }
    double right = contentWidth - kCellMargin;
    if (detailTextLabel_) {
        // The detail width is capped at the room left after the image. For example, with content
        // width 287, right is 272; a detail 60 wide sits at x 212, right becomes 197, and the text
        // label gets 197 - 15 = 182.
        double dw = std::min(detailTextLabel_->sizeThatFits({}).width, std::max(0.0, right - x));
        detailTextLabel_->setFrame({right - dw, 0, dw, h});
        // The margin is added only when the detail has a width, so an empty detail does not narrow
        // the text.
        right -= dw + (dw > 0 ? kCellMargin : 0);
    }
    if (textLabel_)
        textLabel_->setFrame({x, 0, std::max(0.0, right - x), h});
}

void TableViewCell::setSeparator(bool visible, const Color& color, double leftInset)
{
    separator_->setHidden(!visible);
    separator_->setBackgroundColor(color);
    // Hidden state and colour are set on every call, but the layout is redone only when the inset
    // changes.
    if (separatorInset_ != leftInset) {
        separatorInset_ = leftInset;
        setNeedsLayout();
    }
}

void TableViewCell::showDeleteConfirmation(const std::string& title, std::function<void()> onDelete)
{
    // Any button already shown is removed first, so a cell has at most one delete button.
    hideDeleteConfirmation();
    deleteButton_ = std::make_shared<Button>();
    deleteButton_->setTitle(title);
    deleteButton_->setTitleColor(Color::white());
    deleteButton_->setBackgroundColor(Color::rgb255(255, 59, 48));
    deleteButton_->addAction(ControlEvent::TouchUpInside, [onDelete = std::move(onDelete)](Control&) { onDelete(); });
    addSubview(deleteButton_);
    setNeedsLayout();
    // Laid out at once, so the content moves aside as soon as the button appears.
    layoutIfNeeded();
}

void TableViewCell::hideDeleteConfirmation()
{
    if (!deleteButton_)
        return;
    deleteButton_->removeFromSuperview();
    deleteButton_.reset();
    setNeedsLayout();
    layoutIfNeeded();
}

std::vector<std::string> TableViewCell::dumpState() const
{
    auto state = View::dumpState();
    if (selected_)
        state.push_back("selected");
    switch (accessoryType_) {
    case TableViewCellAccessoryType::None: break;
    case TableViewCellAccessoryType::DisclosureIndicator: state.push_back("disclosure"); break;
    case TableViewCellAccessoryType::DetailDisclosureButton: state.push_back("detail-disclosure"); break;
    case TableViewCellAccessoryType::Checkmark: state.push_back("checkmark"); break;
    }
    return state;
}

bool TableViewCell::dumpsSubview(const View& subview) const { return &subview != separator_.get(); }

void TableViewCell::draw(ImageContext& context, const Rect&)
{
    Rect b = bounds();
    if ((selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None)
        context.fill(b, Color::white(0.85));
    // A custom accessory view takes the place of the drawn glyph, so only the selection fill is
    // drawn.
    if (accessoryView_ || accessoryType_ == TableViewCellAccessoryType::None)
        return;
    // The same shift as in layoutSubviews, so the glyph moves left together with the content.
    double shift = deleteButton_ ? kDeleteButtonWidth : 0;
    double right = b.maxX() - kCellMargin - shift;
    double mid = b.midY();
    Color chevron = Color::rgb255(199, 199, 204);
    switch (accessoryType_) {
    case TableViewCellAccessoryType::None: break;
    case TableViewCellAccessoryType::DisclosureIndicator:
        context.strokeLines({{right - 8, mid - 6.5}, {right - 1.5, mid}, {right - 8, mid + 6.5}}, 2, chevron);
        break;
    case TableViewCellAccessoryType::Checkmark:
        context.strokeLines({{right - 14, mid}, {right - 9, mid + 5}, {right, mid - 6}}, 2, tintColor());
        break;
    case TableViewCellAccessoryType::DetailDisclosureButton: {
        context.strokeLines({{right - 8, mid - 6.5}, {right - 1.5, mid}, {right - 8, mid + 6.5}}, 2, chevron);
        // The info circle is 22 by 22 and sits 45 points in from the right edge, to the left of
        // the chevron.
        Rect info{right - 45, mid - 11, 22, 22};
        context.strokeEllipse(info, 1, tintColor());
        context.drawText("i", info, {Font::system(15), tintColor(), TextAlignment::Center, LineBreakMode::Clip, 1, true});
        break;
    }
    }
}

} // namespace platform
