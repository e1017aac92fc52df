#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ClassifiyBean.h"
#include "core/NewsListVO.h"
#include "core/NewsPaperInfoBean.h"
#include "core/UserBean.h"

namespace platform {
class Hud;
class Image;
class View;
} // namespace platform

// The one shared state of the process: the session, the server switches and the
// theme colour, the current city and the last location fix, the channel list,
// the launch advert, the push flag, the newspaper record and the payment methods
// of the order being paid. Made on first use; used on the main thread only.
//
// It also keeps one shared progress overlay that can turn into a network
// warning: none, progress (tag 1) or warning (tag 2). It is separate from the
// overlay of MessageTool.
class CommonInstance {
public:
    static constexpr int kProgressTag = 1;
    static constexpr int kWarningTag = 2;

    // The shared object; the first call makes it with the values below.
    static CommonInstance& instance();
    // Forgets the shared object and the shared overlay, as the end of the
    // process does; the next instance() makes a fresh one. For a relaunch in one
    // process (tests, benchmarks).
    static void reset();

    // Hides the shared overlay, if any, and shows a new progress overlay with
    // the text over the key window (or the given view).
    static void showHUD(const std::string& text);
    static void showHUD(const std::string& text, const std::shared_ptr<platform::View>& view);
    static void showOnloadingHUD(const std::shared_ptr<platform::View>& view);
    // Hides, removes and forgets the shared overlay; nothing when there is none.
    static void removeHUDForSuccess();
    // Turns a showing progress overlay into the network warning, closed after
    // 2 s; nothing when there is no overlay or it already warns.
    static void removeHUDForNetWorkDisable();
    // The warning's timed close: hides, removes and forgets whatever shared overlay is current.
    void closeWarnView();
    // Shows nothing: kept for callers of the shared overlay's label variant.
    static void showWithLabel(const std::string& text);
    // Dialogs on a new shared overlay, put on the application's second window
    // when it has two or more: a text hidden after `delay` seconds, a text that
    // stays, and the network-failure face hidden after 1 s.
    static void showWarningCustomDialog(const std::shared_ptr<platform::View>& view, const std::string& text,
                                        double delay);
    static void showCustomDialog(const std::shared_ptr<platform::View>& view, const std::string& text);
    static void showCustomNetFaildDialog(const std::shared_ptr<platform::View>& view, const std::string& text);
    // The shared overlay, or null.
    static std::shared_ptr<platform::Hud> sharedHUD();

    // The session's user: never replaced, its fields are overwritten by logins.
    UserBean userBean;
    bool isLogin = false;
    // Raised by every login sent, every login made and every logout. A session
    // reply is applied only while it is what it was when the request was sent,
    // so a late reply never puts one account's token beside another account's
    // stored name and password.
    unsigned long long sessionGeneration = 0;
    // The server switches as text; a number from the server is kept as its
    // decimal text, and readers take the integer value.
    std::string isLoginFirst = "0";
    std::string isSendRegistSMS = "1";
    // The theme colour as six hex digits; read only through RQAppDelegate::getChooseColor.
    std::string hexColor;
    std::string cityCode = "101210101";
    std::string cityName;
    std::string lat;
    std::string lon;
    std::string regionID = "0";
    // The news channels; the service list replaces them with a service's tabs.
    std::vector<std::shared_ptr<ClassifiyBean>> newsTitleArray;
    // The launch advert kept for the news home in login-first mode without a session.
    std::shared_ptr<NewsListVO> advListVO;
    bool isShowAdvNews = false;
    bool isShowPushNews = false;
    std::shared_ptr<NewsPaperInfoBean> newsPaperInfoBean = std::make_shared<NewsPaperInfoBean>();
    // The payment methods of the order being paid, as the order screens keep them.
    nlohmann::json payWayArray = nlohmann::json::array();
    // The article font size in points, from the stored font choice.
    int systemFont = 13;
    bool hasDownAdv = false;
    bool canTouch = true;
    int recordSelectRow = 120;
    bool isEditLanmu = false;
    bool is2GOpen = false;
    nlohmann::json actionDic = nlohmann::json::object();
    nlohmann::json classifyArr = nlohmann::json::array();
    std::string shareTitle;
    std::string shareContentUrl;
    std::string shareContentText;
    std::shared_ptr<platform::Image> shareImage;

    // Whether login-first mode is on: the switch's integer value is 1.
    bool loginFirstMode() const;
};
