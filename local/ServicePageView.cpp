/*
 * Draws one group of service links as a grid and measures groups for table rows. create lays out a
 * grid with a title, a divider and four buttons to a row, and keeps the group's links. Each
 * button's tag is 100 plus its link's position, and a tap maps the tag back to the link and passes
 * it to the delegate. heightForLinks and stackGroups use the same row arithmetic, so a table can
 * size a row with heightForGroups and then fill it with stackGroups.
 */
#include "local/ServicePageView.h"

#include "core/RQAppDelegate.h"
#include "core/UIImageView_WebCache.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr std::size_t kColumns = 4;
constexpr double kRowHeight = 75;
constexpr double kTitleHeight = 40;
constexpr double kColumnStep = 77;
constexpr double kFirstX = 20;
constexpr double kFirstY = 35;
constexpr double kGroupGap = 5;

const platform::Color kGroupGapGrey = platform::Color::rgb255(241, 241, 241);
const platform::Color kNameGrey = platform::Color::rgb255(150, 150, 150);

std::shared_ptr<platform::ImageView> divider(const platform::Rect& frame)
{
    auto line = std::make_shared<platform::ImageView>(frame);
    line->setImage(platform::Image::named("dividerImg"));
    return line;
}

} // namespace

std::shared_ptr<ServicePageView> ServicePageView::create(const platform::Rect& frame, const ServiceLinkGroup& group)
{
    auto grid = std::make_shared<ServicePageView>(frame);
    grid->layOut(group);
    return grid;
}

void ServicePageView::layOut(const ServiceLinkGroup& group)
{
    // The copy is kept so a button's tag can be turned back into its link when it is tapped.
    listServiceArray_ = group.links;
    const double width = frame().width;
    setBackgroundColor(kGroupGapGrey);
    // The grey strip left above the white content parts this group from the one above.
    auto content = std::make_shared<platform::View>(platform::Rect{0, kGroupGap, width, frame().height - kGroupGap});
    content->setBackgroundColor(platform::Color::white());
    addSubview(content);

    auto title = std::make_shared<platform::Label>(platform::Rect{20, 10, 150, 15});
    title->setText(group.name);
    title->setBackgroundColor(platform::Color::clear());
    title->setFont(platform::Font::system(12));
    title->setTextColor(RQAppDelegate::getChooseColor());
    content->addSubview(title);
    // The divider sits 6 points under the title, 10 points in from each side.
    content->addSubview(divider({10, title->frame().maxY() + 6, width - 20, 1}));

    for (std::size_t i = 0; i < listServiceArray_.size(); ++i) {
        const auto& link = *listServiceArray_[i];
        // Link i goes to column i mod 4 and row i / 4; for example, link 5 is at column 1, row 1,
        // so x = 20 + 77 = 97 and y = 35 + 75 = 110.
        const double x = kFirstX + kColumnStep * static_cast<double>(i % kColumns);
        const double y = kFirstY + kRowHeight * static_cast<double>(i / kColumns);
        auto button = std::make_shared<platform::Button>(platform::Rect{x, y, 50, 65});
        button->setBackgroundColor(platform::Color::clear());
        // Tag 100 plus the link's position; getClassifyDetails reverses this.
        button->setTag(kFirstButtonTag + static_cast<int>(i));
        // The button's action holds the grid weakly, so the button does not keep it alive, and a
        // tap after the grid is gone does nothing.
        std::weak_ptr<View> weak = weak_from_this();
        button->addAction(platform::ControlEvent::TouchUpInside, [weak](platform::Control& control) {
            if (auto self = std::static_pointer_cast<ServicePageView>(weak.lock()))
                self->getClassifyDetails(static_cast<const platform::Button&>(control));
        });

        auto icon = std::make_shared<platform::ImageView>(platform::Rect{5, 5, 40, 40});
        UIImageView_WebCache::setImageWithURL(icon, link.ClassifyImgUrl);
        button->addSubview(icon);
        auto name = std::make_shared<platform::Label>(platform::Rect{0, 50, 50, 15});
        name->setText(link.ClassifyName);
        name->setTextAlignment(platform::TextAlignment::Center);
        name->setFont(platform::Font::system(10));
        name->setTextColor(kNameGrey);
        button->addSubview(name);
        content->addSubview(button);
    }
}

double ServicePageView::heightForLinks(std::size_t links)
{
    // Rounds up to whole rows; for example, 5 links give 2 rows and 2 × 75 + 40 = 190 points. No
    // links give 40 points, the title alone.
    const std::size_t rows = (links + kColumns - 1) / kColumns;
    return static_cast<double>(rows) * kRowHeight + kTitleHeight;
}

double ServicePageView::heightForGroups(const std::vector<ServiceLinkGroup>& groups)
{
    double height = 0;
    for (const auto& group : groups)
        height += heightForLinks(group.links.size());
    return height;
}

void ServicePageView::stackGroups(platform::View& row, const std::vector<ServiceLinkGroup>& groups, double width,
                                  const std::weak_ptr<servicePageDelegate>& delegate)
{
    // Each grid starts where the one above it ends, at the height heightForLinks gives it.
    double top = 0;
    for (const auto& group : groups) {
        const double height = heightForLinks(group.links.size());
        auto grid = create(platform::Rect{0, top, width, height}, group);
        grid->setDelegate(delegate);
        row.addSubview(grid);
        top += height;
    }
    // The divider covers the last point of the stack, 10 points in from each side of the row.
    row.addSubview(divider({10, top - 1, row.frame().width - 20, 1}));
}

void ServicePageView::getClassifyDetails(const platform::Button& button)
{
    const int position = button.tag() - kFirstButtonTag;
    // A tag outside the links, such as one from another button, opens nothing.
    if (position < 0 || position >= static_cast<int>(listServiceArray_.size()))
        return;
    // The link is held while the delegate opens it, whatever the delegate does to this grid.
    auto link = listServiceArray_[static_cast<std::size_t>(position)];
    if (auto target = delegate())
        target->serviceActiveActions(link);
}
