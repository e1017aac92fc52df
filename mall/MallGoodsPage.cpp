/*
 * Makes a goods page from a list record, taking its address, favourite flag, id, title and picture
 * as text, and marks it opened from the mall list, so its buying goes through the mall order form.
 */
#include "mall/MallGoodsPage.h"

#include "core/BaseModel.h"
#include "mall/DuzedudaZozaGoodsDetailViewController.h"
#include "platform/foundation/Json.h"

std::shared_ptr<DuzedudaZozaGoodsDetailViewController> MallGoodsPage::forRecord(const BaseModel& record)
{
    auto goods = std::make_shared<DuzedudaZozaGoodsDetailViewController>();
    goods->h5_urlStr = platform::json::textValue(record.valueForKey("Url"));
    goods->isCollect = platform::json::textValue(record.valueForKey("IsCollect"));
    goods->goodsId = platform::json::textValue(record.valueForKey("ProductId"));
    goods->goodsTitle = platform::json::textValue(record.valueForKey("Title"));
    goods->goodsImg = platform::json::textValue(record.valueForKey("Image"));
    goods->sourceType = GoodsDetailSourceType::kMallList;
    return goods;
}
