#include "user/OrangeCoinStoreViewController.h"

#include "core/ScrollViewCell.h"
#include "mall/DuzedudaZozaGoodsDetailViewController.h"
#include "platform/foundation/Json.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

void OrangeCoinStoreViewController::handleImageAction(platform::GestureRecognizer& tap,
                                                      const ScrollModel::Lists& array)
{
    auto picture = tap.view();
    if (!picture || picture->tag() < ScrollViewCell::kFirstPictureTag)
        return;
    auto index = static_cast<std::size_t>(picture->tag() - ScrollViewCell::kFirstPictureTag);
    auto goods = std::make_shared<DuzedudaZozaGoodsDetailViewController>();
    goods->h5_urlStr = platform::json::textValue(ScrollModel::entry(array, ScrollModel::kLinks, index));
    goods->goodsId = platform::json::textValue(ScrollModel::entry(array, ScrollModel::kIds, index));
    goods->sourceType = GoodsDetailSourceType::kCoinStore;
    if (auto stack = navigationController())
        stack->pushViewController(goods, true);
}
