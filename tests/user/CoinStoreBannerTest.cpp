/*
 * Taps banner entry 0 of a store that sits in a navigation stack and checks the pushed goods page:
 * its address and id come from the entry, the favourite flag and title stay empty, and the source
 * is the coin store.
 */
#include <gtest/gtest.h>

#include <memory>

#include "mall/DuzedudaZozaGoodsDetailViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "tests/support/BannerTap.h"
#include "user/OrangeCoinStoreViewController.h"

TEST(CoinStoreBannerTest, ABannerTapOpensItsGoodsPageAsCoinGoods)
{
    auto store = std::make_shared<OrangeCoinStoreViewController>();
    auto stack = std::make_shared<platform::NavigationController>();
    stack->setViewControllers({store}, false);

    BannerTap banner(0);
    // The tap and the list it indexes are passed together.
    store->handleImageAction(*banner.tap, banner.lists);

    auto goods = std::dynamic_pointer_cast<DuzedudaZozaGoodsDetailViewController>(stack->topViewController());
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->h5_urlStr, "http://shop/goods/1");
    EXPECT_EQ(goods->goodsId, "11");
    EXPECT_EQ(goods->isCollect, "");
    EXPECT_EQ(goods->goodsTitle, "");
    EXPECT_EQ(goods->sourceType, GoodsDetailSourceType::kCoinStore);
}
