/*
 * Gives the search results' header, loaded through MallLayout or, failing that, made bare with
 * default subviews, so its search bar and buttons are never null. Button taps reach the header's
 * handlers through a weak pointer, and the handlers forward them to a weakly held delegate, as
 * does the start of editing in the search bar. awakeFromNib then makes the header the bar's
 * delegate and gives both buttons their arrow, so it needs the members already set and the header
 * already owned by a shared_ptr.
 */
#include "mall/DuzedudaZozaSearchResultSectionHeaderView.h"

#include "mall/MallLayout.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/SearchBar.h"

namespace {

const platform::Color kFilterButtonColor = platform::Color::rgb255(50, 50, 50);

// The layout: the search field on a light grey strip, then the two buttons
// side by side on white; the order button starts at the order in force.
platform::LayoutBundle::Objects buildSearchResultHeaderLayout()
{
    const double width = platform::Device::screenSize().width;
    auto header = std::make_shared<DuzedudaZozaSearchResultSectionHeaderView>(
        platform::Rect{0, 0, width, DuzedudaZozaSearchResultSectionHeaderView::kHeight});
    header->setBackgroundColor(platform::Color::white());
    header->mySearchBar = std::make_shared<platform::SearchBar>(platform::Rect{0, 0, width, 44});
    header->mySearchBar->setPlaceholder("请输入商家名和商品名");
    header->addSubview(header->mySearchBar);
    // The buttons belong to the header and keep their action closures. Capturing the header
    // strongly would make it own itself through its buttons and never be freed.
    std::weak_ptr<DuzedudaZozaSearchResultSectionHeaderView> weak = header;
    // The reference captures are only used while this function runs. The closure given to the
    // button copies the weak pointer and the member pointer.
    auto makeButton = [&](double x, const std::string& title,
                          void (DuzedudaZozaSearchResultSectionHeaderView::*action)(platform::Button&)) {
        auto button = std::make_shared<platform::Button>(platform::Rect{x, 44, width / 2, 32});
        button->setTitle(title);
        button->setTitleColor(kFilterButtonColor);
        button->titleLabel()->setFont(platform::Font::system(14));
        // A tap after the header is gone does nothing. The sender is cast to Button because the
        // only controls that get this action are the buttons made here.
        button->addAction(platform::ControlEvent::TouchUpInside, [weak, action](platform::Control& control) {
            if (auto view = weak.lock())
                ((*view).*action)(static_cast<platform::Button&>(control));
        });
        header->addSubview(button);
        return button;
    };
    header->leftButton = makeButton(0, "全部分类", &DuzedudaZozaSearchResultSectionHeaderView::handleLeftButtonAction);
    // The buttons share the 32-point strip under the 44-point search bar, and 44 + 32 is the
    // header's kHeight of 76.
    header->rightButton = makeButton(width / 2, "离我最近", &DuzedudaZozaSearchResultSectionHeaderView::handleRightButtonAction);
    return {header};
}

} // namespace

std::shared_ptr<DuzedudaZozaSearchResultSectionHeaderView> DuzedudaZozaSearchResultSectionHeaderView::loadFromLayout()
{
    auto header = MallLayout::load<DuzedudaZozaSearchResultSectionHeaderView>(kLayoutName, buildSearchResultHeaderLayout);
    if (header)
        return header;
    // An empty frame and default subviews keep callers from hitting null views when the layout
    // gives nothing.
    header = std::make_shared<DuzedudaZozaSearchResultSectionHeaderView>(platform::Rect{});
    header->mySearchBar = std::make_shared<platform::SearchBar>();
    header->leftButton = std::make_shared<platform::Button>();
    header->rightButton = std::make_shared<platform::Button>();
    return header;
}

std::shared_ptr<platform::Image> DuzedudaZozaSearchResultSectionHeaderView::arrowImage(const std::string& name)
{
    // Template rendering keeps the image's shape but draws it in the button's tint, so
    // awakeFromNib's tint makes the arrow match the title colour.
    return platform::Image::named(name)->withRenderingMode(platform::ImageRenderingMode::AlwaysTemplate);
}

void DuzedudaZozaSearchResultSectionHeaderView::awakeFromNib()
{
    platform::CollectionReusableView::awakeFromNib();
    // shared_from_this only works once the header is owned by a shared_ptr, which loadFromLayout
    // provides. Being the bar's delegate is how searchBarTextDidBeginEditing gets called.
    mySearchBar->setDelegate(std::static_pointer_cast<DuzedudaZozaSearchResultSectionHeaderView>(shared_from_this()));
    // The arrow's left inset scales with the screen. For example 375 × 0.33125 = 124.2 points,
    // pushing the arrow to the right of the title, which itself moves 10 points left.
    const double imageLeft = platform::Device::screenSize().width * 0.33125;
    for (const auto& button : {leftButton, rightButton}) {
        button->setImageEdgeInsets({0, imageLeft, 0, 0});
        button->setTitleEdgeInsets({0, -10, 0, 0});
        button->setImage(arrowImage("arrow_normal"));
        button->setTintColor(kFilterButtonColor);
    }
}

// With no delegate set, or one already freed, a tap does nothing; the same holds for the other two
// forwarders.
void DuzedudaZozaSearchResultSectionHeaderView::handleLeftButtonAction(platform::Button& button)
{
    if (auto delegate = delegate_.lock())
        delegate->handleLeftAction(button);
}

void DuzedudaZozaSearchResultSectionHeaderView::handleRightButtonAction(platform::Button& button)
{
    if (auto delegate = delegate_.lock())
        delegate->handleRightAction(button);
}

void DuzedudaZozaSearchResultSectionHeaderView::searchBarTextDidBeginEditing(platform::SearchBar& bar)
{
    if (auto delegate = delegate_.lock())
        delegate->handleSearchBarAndWillBegainEditing(bar);
}
