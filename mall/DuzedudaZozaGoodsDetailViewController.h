#pragma once

#include <string>

#include "mall/GoodsDetailSourceType.h"
#include "core/MallPageScreen.h"
#include "mall/MallDetailPage.h"

// The goods page of the mall: the server's goods page between native bars,
// whose links call the shop, show it on the map, buy the goods, list their
// reviews and open the shop and its introduction. The opener sets the
// properties below before pushing it.
class DuzedudaZozaGoodsDetailViewController : public MallDetailPage, public MallPageScreen {
public:
    std::string className() const override { return "DuzedudaZozaGoodsDetailViewController"; }

    // The page, the id, the title and the picture, for openers outside the mall.
    void setPage(const std::string& pageUrl, const std::string& id, const std::string& title,
                 const std::string& imageUrl) override;

    void viewDidLoad() override;
    bool htmlClicked(const std::string& link) override;

    // The server's goods page; the page adds the session token before loading it.
    std::string h5_urlStr;
    // The favourite flag of the opener's list, as the reply gave it.
    std::string isCollect;
    // The id of the page's favourite and share, and of its analytics event.
    std::string goodsId;
    // The share title and share picture.
    std::string goodsTitle;
    std::string goodsImg;
    int sourceType = GoodsDetailSourceType::kUnset;
    // "goodsPUSH" hides the share and favourite buttons of the top bar.
    std::string goodsPUSH;

protected:
    std::string shareTitle() const override { return goodsTitle; }
    std::string shareImage() const override { return goodsImg; }

private:
    // Opens the shop page of a shop link; false when the link names no shop.
    bool openShop(const std::string& link);
};
