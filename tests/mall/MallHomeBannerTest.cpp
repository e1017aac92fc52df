/*
 * Checks that tapping a banner on the mall home pushes the goods page for that banner as a
 * mall-list goods page, carrying its address, favourite flag and id. Each test puts a bare home on
 * its own navigation stack, so the pushed screen can be read as the stack's top without launching
 * the app. BannerTap(n) supplies the tap and the lists that handleImageAction reads.
 */
#include <gtest/gtest.h>

#include <memory>

#include "mall/DuzedudaZozaCViewController.h"
#include "mall/DuzedudaZozaGoodsDetailViewController.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "tests/support/BannerTap.h"

TEST(MallHomeBannerTest, ABannerTapOpensItsGoodsPageFromTheMallList)
{
    auto home = std::make_shared<DuzedudaZozaCViewController>(std::make_shared<platform::CollectionViewFlowLayout>());
    auto stack = std::make_shared<platform::NavigationController>();
    stack->setViewControllers({home}, false);

    // Banner 1 is the second entry of BannerTap's lists; its address, favourite flag 1 and id 12
    // reach the page as strings.
    BannerTap banner(1);
    home->handleImageAction(*banner.tap, banner.lists);

    auto goods = std::dynamic_pointer_cast<DuzedudaZozaGoodsDetailViewController>(stack->topViewController());
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->h5_urlStr, "http://shop/goods/2");
    EXPECT_EQ(goods->isCollect, "1");
    EXPECT_EQ(goods->goodsId, "12");
    EXPECT_EQ(goods->sourceType, GoodsDetailSourceType::kMallList);

    // A view below the first picture tag is no banner and opens nothing.
    BannerTap stray(-1);
    home->handleImageAction(*stray.tap, stray.lists);
    // Still two screens, the home and the goods page from the first tap, so the stray tap pushed
    // nothing.
    EXPECT_EQ(stack->viewControllers().size(), 2u);
}

TEST(MallHomeBannerTest, ABannerWithoutAFlagOrIdOpensItsPageWithEmptyOnes)
{
    auto home = std::make_shared<DuzedudaZozaCViewController>(std::make_shared<platform::CollectionViewFlowLayout>());
    auto stack = std::make_shared<platform::NavigationController>();
    stack->setViewControllers({home}, false);

    // The second banner carries no favourite flag and no id: its lists are one short.
    BannerTap banner(1);
    // The lists are rebuilt from JSON in which only the first banner has IsCollect and TypeIndex.
    // The tapped second banner must give empty strings, not values taken from the first entry.
    banner.lists = ScrollModel(nlohmann::json::parse(R"([
        {"Image": "a.png", "Url": "http://shop/goods/1", "IsCollect": 1, "TypeIndex": 11},
        {"Image": "b.png", "Url": "http://shop/goods/2"}
    ])")).dataSourceArray;
    home->handleImageAction(*banner.tap, banner.lists);

    auto goods = std::dynamic_pointer_cast<DuzedudaZozaGoodsDetailViewController>(stack->topViewController());
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->h5_urlStr, "http://shop/goods/2");
    EXPECT_EQ(goods->isCollect, "");
    EXPECT_EQ(goods->goodsId, "");
}
