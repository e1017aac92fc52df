/*
 * Builds a screen-wide bottom sheet for picking one string: a bar with cancel and done buttons
 * around the title, over a table of the rows. The nested RowList is the table's data source and
 * delegate, reading rows_ and selected_ from its picker; a row tap goes through selectRow, which
 * moves the checkmark. showInView adds the sheet to a host, and done or cancel take it away and
 * then call the matching callback. The picker has to be held by a shared_ptr, since showInView,
 * done and cancel call shared_from_this.
 */
#include "platform/ui/StringPicker.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace platform {

namespace {
constexpr double kButtonWidth = 60;
constexpr const char* kRowIdentifier = "Row";
} // namespace

// The picker's rows, as its list's data source and delegate.
class StringPicker::RowList : public TableViewDataSource, public TableViewDelegate {
public:
    // Holds a plain reference to its picker, which owns it through list_.
    explicit RowList(StringPicker& owner) : owner_(owner) {}

    int numberOfRowsInSection(TableView&, int) override { return static_cast<int>(owner_.rows_.size()); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& ip) override
    {
        // Cells are reused, so every per-row property, the accessory included, is set on each
        // call.
        auto cell = table.dequeueReusableCell(kRowIdentifier, ip);
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        cell->textLabel()->setText(owner_.rows_[static_cast<std::size_t>(ip.row)]);
        cell->textLabel()->setTextAlignment(TextAlignment::Center);
        cell->setAccessoryType(ip.row == owner_.selected_ ? TableViewCellAccessoryType::Checkmark
                                                          : TableViewCellAccessoryType::None);
        return cell;
    }
    // Row taps go through selectRow, which ignores out-of-range rows.
    void didSelectRowAtIndexPath(TableView&, const IndexPath& ip) override { owner_.selectRow(ip.row); }

private:
    StringPicker& owner_;
};

// The height is the bar plus the list; the width is the screen width at construction.
StringPicker::StringPicker(std::string title, std::vector<std::string> rows, int initialSelection)
    : View(Rect{0, 0, Device::screenSize().width, kBarHeight + kListHeight}), title_(std::move(title)),
      rows_(std::move(rows))
{
    setBackgroundColor(Color::white());
    const double w = bounds().width;
    auto bar = std::make_shared<View>(Rect{0, 0, w, kBarHeight});
    bar->setBackgroundColor(Color::rgb255(247, 247, 247));
    addSubview(bar);

    auto cancelButton = std::make_shared<Button>(Rect{0, 0, kButtonWidth, kBarHeight});
    cancelButton->setTitle("取消");
    cancelButton->setTitleColor(tintColor());
    auto doneButton = std::make_shared<Button>(Rect{w - kButtonWidth, 0, kButtonWidth, kBarHeight});
    doneButton->setTitle("完成");
    doneButton->setTitleColor(tintColor());
    // The buttons reach the picker through their place, so they hold no reference to it.
    auto pickerOf = [](Control& sender) {
        // A button sits in the bar, and the bar in the picker, so the picker is two superviews up;
        // a button moved anywhere else finds nothing and its tap is ignored.
        auto holder = sender.superview();
        return std::dynamic_pointer_cast<StringPicker>(holder ? holder->superview() : nullptr);
    };
    cancelButton->addAction(ControlEvent::TouchUpInside, [pickerOf](Control& sender) {
        if (auto picker = pickerOf(sender))
            picker->cancel();
    });
    doneButton->addAction(ControlEvent::TouchUpInside, [pickerOf](Control& sender) {
        if (auto picker = pickerOf(sender))
            picker->done();
    });
    // The title fills the space between the two buttons, clamped at zero when the width is less
    // than both buttons.
    auto titleLabel = std::make_shared<Label>(Rect{kButtonWidth, 0, std::max(0.0, w - 2 * kButtonWidth), kBarHeight});
    titleLabel->setText(title_);
    titleLabel->setTextAlignment(TextAlignment::Center);
    titleLabel->setFont(Font::system(15));
    bar->addSubview(cancelButton);
    bar->addSubview(titleLabel);
    bar->addSubview(doneButton);

    // With rows, the initial selection is clamped into range (7 with 3 rows becomes 2, -1 becomes
    // 0); with no rows, selected_ stays -1.
    if (!rows_.empty())
        selected_ = std::clamp(initialSelection, 0, static_cast<int>(rows_.size()) - 1);
    list_ = std::make_shared<RowList>(*this);
    table_ = std::make_shared<TableView>(Rect{0, kBarHeight, w, kListHeight});
    table_->setRowHeight(kRowHeight);
    table_->setDataSource(list_);
    table_->setDelegate(list_);
    addSubview(table_);
    table_->layoutIfNeeded();
    if (selected_ >= 0)
        table_->scrollToRowAtIndexPath({0, selected_}, TableViewScrollPosition::Middle, false);
}

void StringPicker::selectRow(int index)
{
    if (index < 0 || index >= static_cast<int>(rows_.size()))
        return;
    // Clears the checkmark from every visible cell, then marks the new row if its cell is on
    // screen. Rows off screen get the mark from cellForRowAtIndexPath when they scroll in.
    for (const auto& cell : table_->visibleCells())
        cell->setAccessoryType(TableViewCellAccessoryType::None);
    selected_ = index;
    if (auto cell = table_->cellForRowAtIndexPath({0, index}))
        cell->setAccessoryType(TableViewCellAccessoryType::Checkmark);
}

void StringPicker::showInView(const std::shared_ptr<View>& view)
{
    std::shared_ptr<View> host = view;
    if (!host)
        host = Application::shared().keyWindow();
    if (!host)
        return;
    const Rect b = host->bounds();
    // Pins the sheet to the host's bottom edge, keeping its own size.
    setFrame({0, b.maxY() - bounds().height, bounds().width, bounds().height});
    host->addSubview(shared_from_this());
}

void StringPicker::remove() { removeFromSuperview(); }

void StringPicker::done()
{
    // With no rows nothing can be chosen, so done answers as cancel does.
    if (selected_ < 0) {
        cancel();
        return;
    }
    // keep holds the picker alive through removeFromSuperview, so onDone still gets a live *this
    // even if the superview held the last other reference.
    auto keep = shared_from_this();
    remove();
    // Calls a copy of the std::function, so the callback may reassign or clear onDone while it
    // runs.
    if (auto callback = onDone)
        callback(*this, selected_, rows_[static_cast<std::size_t>(selected_)]);
}

void StringPicker::cancel()
{
    // Same lifetime guard as in done, for onCancel.
    auto keep = shared_from_this();
    remove();
    if (auto callback = onCancel)
        callback(*this);
}

} // namespace platform
