/*
 * Shows a mall goods page from the server inside MallDetailPage and routes the page's links. A
 * shop link pushes that shop's page. The other recognised kinds go to carryOut, which prices in
 * coins when the page was opened from the coin store.
 */
#include "mall/DuzedudaZozaGoodsDetailViewController.h"

#include "core/ContentTypeValue.h"
#include "mall/DuzedudaZozaShopsDetailViewController.h"
#include "news/PageLinkCommand.h"
#include "platform/ui/WebView.h"

using Kind = PageLinkCommand::Kind;

void DuzedudaZozaGoodsDetailViewController::setPage(const std::string& pageUrl, const std::string& id,
                                                    const std::string& title, const std::string& imageUrl)
{
    h5_urlStr = pageUrl;
    goodsId = id;
    goodsTitle = title;
    goodsImg = imageUrl;
}

void DuzedudaZozaGoodsDetailViewController::viewDidLoad()
{
    MallDetailPage::viewDidLoad();
    Content content;
    content.event = "GoodsRead";
    content.id = goodsId;
    content.typeValue = ContentTypeValue::Goods;
    content.showsShare = goodsPUSH != "goodsPUSH";
    content.walksBackOnLeave = true;
    // openPage's result replaces the stored address, and the callback loads the address it is
    // handed into the web view.
    h5_urlStr = openPage(content, h5_urlStr, [this](const std::string& tokened) { webView()->loadRequest(tokened); });
}

bool DuzedudaZozaGoodsDetailViewController::htmlClicked(const std::string& link)
{
    const Kind kind = PageLinkCommand::match(link, {Kind::CallTelephone, Kind::Map, Kind::SnapUp, Kind::MoreComments,
                                                    Kind::MerchantIntroduce, Kind::ShopPage, Kind::MerchantImages});
    // Gives false once a shop page has been pushed, and true when the link names no shop.
    if (kind == Kind::ShopPage)
        return !openShop(link);
    // Goods of the coin store are bought with coins.
    return carryOut(kind, link, sourceType == GoodsDetailSourceType::kCoinStore).value_or(true);
}

bool DuzedudaZozaGoodsDetailViewController::openShop(const std::string& link)
{
    auto shop = PageLinkCommand::shopPage(link);
    if (!shop)
        return false;
    // The shop page gets the link's address, id, name and picture before it is pushed.
    auto page = std::make_shared<DuzedudaZozaShopsDetailViewController>();
    page->h5_urlStr = shop->url;
    page->shopsId = shop->shopId;
    page->shopsName = shop->name;
    page->shopsImg = shop->image;
    push(page);
    return true;
}
