/*
 * Checks two base UI classes. Cells made through BaseTableViewCell::create must get their subclass
 * views built only after a shared_ptr owns them. BaseNavigationController must style its bar by
 * default, and again when reconfigured with a tint colour.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/BaseNavigationController.h"
#include "core/BaseTableViewCell.h"
#include "core/CommonInstance.h"
#include "core/RQAppDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"

namespace {

// A cell whose views refer back to it, which only works once the cell is owned.
class TitleCell : public BaseTableViewCell {
public:
    using BaseTableViewCell::BaseTableViewCell;
    // Called by create once the cell is owned. Called from a constructor, weak_from_this would
    // still be empty.
    void configureSubviews() override
    {
        title = std::make_shared<platform::Label>();
        title->setText(reuseIdentifier());
        contentView()->addSubview(title);
        self = weak_from_this();
    }
    std::shared_ptr<platform::Label> title;
    std::weak_ptr<platform::View> self;
};

} // namespace

TEST(BaseTableViewCellTest, CreationBuildsTheSubclassViewsOnceTheCellIsOwned)
{
    auto cell = BaseTableViewCell::create<TitleCell>(platform::TableViewCellStyle::Default, "row");
    ASSERT_TRUE(cell->title);
    EXPECT_EQ(cell->title->text(), "row");
    EXPECT_EQ(cell->title->superview(), cell->contentView());
    // The weak pointer taken in configureSubviews refers to the owning shared_ptr.
    EXPECT_EQ(cell->self.lock(), cell);
}

TEST(BaseNavigationControllerTest, BarIsOpaqueWithWhiteTitlesInTheGivenOrDefaultColours)
{
    CommonInstance::reset();
    // Set before the controller is built, yet the default bar colour checked below does not come
    // from it.
    CommonInstance::instance().hexColor = "1a7fd4";
    auto stack = std::make_shared<BaseNavigationController>();
    // Loads the view so that the bar gets styled.
    stack->view();
    auto bar = stack->navigationBar();
    EXPECT_FALSE(bar->isTranslucent());
    EXPECT_EQ(bar->barTintColor(), platform::Color::rgb255(222, 78, 18));
    EXPECT_EQ(bar->tintColor(), platform::Color::white());
    EXPECT_EQ(bar->titleFont(), platform::Font::system(18));
    EXPECT_EQ(bar->titleColor(), platform::Color::white());

    // With no bar colour given, the choose colour parsed from hexColor is used: "1a7fd4" gives 26,
    // 127, 212. The second argument becomes the tintColor.
    stack->configureNavigationBarWithBarTintColor(std::nullopt, platform::Color::red());
    EXPECT_EQ(bar->barTintColor(), RQAppDelegate::getChooseColor());
    EXPECT_EQ(bar->barTintColor(), platform::Color::rgb255(0x1a, 0x7f, 0xd4));
    EXPECT_EQ(bar->tintColor(), platform::Color::red());
    // Reset again so that the colour does not carry over into other tests.
    CommonInstance::reset();
}
