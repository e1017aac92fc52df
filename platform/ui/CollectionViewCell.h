#pragma once

#include <memory>

#include "platform/ui/CollectionReusableView.h"

namespace platform {

// One item of a collection; content goes into contentView.
class CollectionViewCell : public CollectionReusableView {
public:
    CollectionViewCell();
    explicit CollectionViewCell(const Rect& frame);
    std::string className() const override { return "CollectionViewCell"; }

    const std::shared_ptr<View>& contentView() const { return contentView_; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }

    // Not selected, not highlighted; subclasses clear their own content too.
    void prepareForReuse() override;
    void layoutSubviews() override;
    std::vector<std::string> dumpState() const override;

private:
    std::shared_ptr<View> contentView_;
    bool selected_ = false;
    bool highlighted_ = false;
};

} // namespace platform
