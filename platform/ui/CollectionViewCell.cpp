/*
 * Builds a cell around a content view that its layout keeps covering the cell's bounds, and clears
 * selection and highlight on reuse so a recycled cell starts plain.
 */
#include "platform/ui/CollectionViewCell.h"

namespace platform {

CollectionViewCell::CollectionViewCell() : CollectionViewCell(Rect{}) {}

CollectionViewCell::CollectionViewCell(const Rect& frame) : CollectionReusableView(frame)
{
    contentView_ = std::make_shared<View>(bounds());
    addSubview(contentView_);
}

void CollectionViewCell::prepareForReuse()
{
    setSelected(false);
    setHighlighted(false);
}

void CollectionViewCell::layoutSubviews() { contentView_->setFrame(bounds()); }

std::vector<std::string> CollectionViewCell::dumpState() const
{
    auto state = CollectionReusableView::dumpState();
    // Only selection is added to the base state; highlight is not listed.
    if (selected_)
        state.push_back("selected");
    return state;
}

} // namespace platform
