/*
 * Implements the helpers the web-shop screens share: reaching the user cache, registering its user
 * with the client, deciding whether a page belongs to the shop, and whitening the bar title.
 */
#include "mall/WebShopSession.h"

#include "core/WebShopUserCache.h"
#include "platform/clients/WebShopClient.h"
#include "platform/foundation/Settings.h"
#include "platform/net/Url.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

WebShopUserCache* WebShopSession::cache()
{
    return WebShopUserCache::shared();
}

void WebShopSession::registerCachedUser(std::function<void(bool error)> done)
{
    auto* shared = cache();
    // Without a cache the callback still runs once, at once, reporting failure, so a caller
    // waiting on it is not left hanging.
    if (!shared) {
        done(true);
        return;
    }
    platform::WebShopClient::registerUser(shared->webShopUser(),
                                          [done = std::move(done)](const std::string&, bool error) { done(error); });
}

bool WebShopSession::isShopPage(const std::string& pageUrl)
{
    auto page = platform::Url::parse(pageUrl);
    auto home = platform::Url::parse(platform::Settings::value("MallShopHomeUrl"));
    // A URL that cannot be parsed, is not web, carries user info or has no host is refused.
    // Everything is refused when the shop home setting has no host.
    if (!page || !home || !page->isWeb() || page->hasUserInfo() || page->host().empty() || home->host().empty())
        return false;
    const std::string& host = page->host();
    const std::string& shop = home->host();
    // An exact host passes at once. For example, "m.shop.example" (14 characters) against
    // "shop.example" (12) is longer by more than one, ends with it, and has '.' just before it, so
    // it passes.
    if (host == shop)
        return true;
    // A subdomain ends with "." and the shop's host; "evilshop.example" is none of "shop.example".
    return host.size() > shop.size() + 1 && host.compare(host.size() - shop.size(), shop.size(), shop) == 0 &&
           host[host.size() - shop.size() - 1] == '.';
}

void WebShopSession::whitenNavigationBarTitle(platform::ViewController& screen)
{
    // A screen outside a navigation stack has no bar and is left alone.
    if (auto stack = screen.navigationController()) {
        auto bar = stack->navigationBar();
        bar->setTitleTextAttributes(bar->titleFont(), platform::Color::white());
    }
}
