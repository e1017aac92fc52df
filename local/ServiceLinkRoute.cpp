/*
 * Opens a service link from the given screen's navigation stack. A link that is not a URL pushes
 * its service list. A URL ending in "IsLogin" pushes the login screen while the reader is signed
 * out. Every other URL opens in a web page titled with the link's name.
 */
#include "local/ServiceLinkRoute.h"

#include "core/CommonInstance.h"
#include "core/LoginViewController.h"
#include "local/ServiceListViewController.h"
#include "news/NewsWebViewController.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr std::string_view kLoginSuffix = "IsLogin";
}

void ServiceLinkRoute::open(platform::ViewController& from, const std::shared_ptr<FoundClassifyVO>& link,
                            const std::string& serviceListTag)
{
    auto stack = from.navigationController();
    // Without a navigation stack or a link, nothing opens.
    if (!stack || !link)
        return;
    if (!link->ClassifyIsUrl) {
        auto list = std::make_shared<ServiceListViewController>();
        list->pushTag = serviceListTag;
        list->foundClassifyVO = link;
        stack->pushViewController(list, true);
        return;
    }
    // The suffix match is exact and case-sensitive, so "...IsLogin" matches but "...islogin" does
    // not.
    if (link->ClassifyUrl.ends_with(kLoginSuffix) && !CommonInstance::instance().isLogin) {
        auto login = std::make_shared<LoginViewController>();
        // The login screen is tagged "votelogin".
        login->pushTag = "votelogin";
        stack->pushViewController(login, true);
        return;
    }
    auto page = std::make_shared<NewsWebViewController>();
    page->pushTitle = link->ClassifyName;
    page->newsWebUrl = link->ClassifyUrl;
    stack->pushViewController(page, true);
}
