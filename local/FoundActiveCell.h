#pragma once

#include <memory>
#include <string>

#include "local/FoundActiveDelegate.h"
#include "local/FoundActiveVO.h"
#include "platform/ui/TableViewCell.h"

namespace platform {
class Button;
class ImageView;
class Label;
} // namespace platform

// A row of the city activity list: the activity's picture, title, venue and
// cost with a like and a favourite button. The bundle layout "FoundActiveCell"
// holds two of them: the first with the venue line, the second without.
class FoundActiveCell : public platform::TableViewCell {
public:
    static constexpr const char* kLayoutName = "FoundActiveCell";
    enum Layout { WithVenue = 0, WithoutVenue = 1 };
    static constexpr double kRowHeight = 140;

    using TableViewCell::TableViewCell;
    std::string className() const override { return "FoundActiveCell"; }

    // Adds the layout to the bundle once; later calls do nothing.
    static void registerLayout();

    // The like button's action: the delegate's ActiveThumbUpActions with the row's record.
    void thumbAction();
    // The favourite button's action: the delegate's ActiveCollectionActions.
    void collectionAction();

    std::weak_ptr<FoundActiveDelegate> delegate;
    std::shared_ptr<FoundActiveVO> foundActiveVO;

    std::shared_ptr<platform::ImageView> actImgView;
    std::shared_ptr<platform::Label> actTitleLab;
    // Only in the layout with the venue line.
    std::shared_ptr<platform::Label> actAddLab;
    std::shared_ptr<platform::Label> actPerLab;
    std::shared_ptr<platform::Button> thumbButton;
    std::shared_ptr<platform::Button> collectionButton;
};
