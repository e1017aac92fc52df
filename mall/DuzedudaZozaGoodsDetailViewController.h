#pragma once

#include <string>

#include "core/BaseViewController.h"
#include "mall/GoodsDetailSourceType.h"

// The goods page of the mall: the server's goods page between native bars.
// The opener sets the properties below before pushing it.
class DuzedudaZozaGoodsDetailViewController : public BaseViewController {
public:
    std::string className() const override { return "DuzedudaZozaGoodsDetailViewController"; }

    // Pushes a login screen without a tag, animated (favourite without a session).
    void loginAction();
    // Pops the page, animated.
    void backAction();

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
};
