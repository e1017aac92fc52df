#include "news/NewsScreens.h"

#include <memory>

#include "core/ScreenFactory.h"
#include "news/BaoliaoViewController.h"
#include "news/LiveComViewController.h"
#include "news/MainClassViewController.h"
#include "news/MyComViewController.h"
#include "news/NetworkWebViewController.h"
#include "news/NewsDetaViewController.h"
#include "news/NewsWebViewController.h"

void NewsScreens::registerAll()
{
    ScreenFactory::registerScreen("MainClassViewController",
                                  [] { return std::make_shared<MainClassViewController>(); });
    // Opened by class name from other libraries and the core, which hand them
    // their record through ArticleRecordScreen / ArticlePageScreen.
    ScreenFactory::registerScreen("NewsDetaViewController", [] { return std::make_shared<NewsDetaViewController>(); });
    ScreenFactory::registerScreen("LiveComViewController", [] { return std::make_shared<LiveComViewController>(); });
    // The tip form, opened from the user tab's menu.
    ScreenFactory::registerScreen("BaoliaoViewController", [] { return std::make_shared<BaoliaoViewController>(); });
    // The user centre's "评 论".
    ScreenFactory::registerScreen("MyComViewController", [] { return std::make_shared<MyComViewController>(); });
    ScreenFactory::registerScreen("NewsWebViewController", [] { return std::make_shared<NewsWebViewController>(); });
    ScreenFactory::registerScreen("NetworkWebViewController",
                                  [] { return std::make_shared<NetworkWebViewController>(); });
}
