#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform {

class Button;
class ImageView;
class Label;

enum class TableViewCellStyle { Default, Value1 };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark };
enum class TableViewCellEditingStyle { None, Delete, Insert };

// One row of a table. Content goes into contentView; the standard parts (text,
// detail text, image) are made on first use. A table keeps only the cells of the
// rows on screen and hands cells that scrolled away back for reuse by their
// identifier, calling prepareForReuse() first.
//
// Styles: Default shows the image at the left and the text beside it; Value1
// adds the detail text, right-aligned in grey, at the right.
class TableViewCell : public View {
public:
    static constexpr double kDefaultHeight = 44;
    static constexpr double kDeleteButtonWidth = 74;

    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});
    std::string className() const override { return "TableViewCell"; }

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const std::shared_ptr<View>& contentView() const { return contentView_; }
    std::shared_ptr<Label> textLabel();
    // Null in the Default style, which has no detail text.
    std::shared_ptr<Label> detailTextLabel();
    std::shared_ptr<ImageView> imageView();

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    // A view shown at the right in place of the standard accessory.
    const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> view);
    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style) { selectionStyle_ = style; }

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

    // Resets the cell before the table hands it out again: not selected, not
    // highlighted, no delete button. Subclasses clear their own content here.
    virtual void prepareForReuse();

    bool isShowingDeleteConfirmation() const { return static_cast<bool>(deleteButton_); }

    void layoutSubviews() override;
    std::vector<std::string> dumpState() const override;
    bool dumpsSubview(const View& subview) const override;
    // Grey while selected or highlighted (unless it shows no selection), and the
    // standard accessory at the right when no accessory view takes its place.
    void draw(ImageContext& context, const Rect& rect) override;

private:
    friend class TableView;
    // Set by the table for every row it shows.
    void setSeparator(bool visible, const Color& color, double leftInset);
    // The swipe-to-delete button: shown at the right edge, the content moved aside.
    void showDeleteConfirmation(const std::string& title, std::function<void()> onDelete);
    void hideDeleteConfirmation();
    double accessoryWidth() const;

    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<View> accessoryView_;
    std::shared_ptr<View> separator_;
    std::shared_ptr<Button> deleteButton_;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    bool selected_ = false;
    bool highlighted_ = false;
    double separatorInset_ = 15;
};

} // namespace platform
