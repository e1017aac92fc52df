#pragma once

#include <functional>
#include <string>

class WebShopUserCache;

namespace platform {
class ViewController;
}

// What the two web-shop screens share: the cached user's registration with
// the web-shop client, and the rule that only the shop's own pages may speak
// to the app through the client's bridge links.
class WebShopSession {
public:
    // The shared web-shop user cache; null when the user centre has not
    // installed one.
    static WebShopUserCache* cache();

    // Registers the cached user (the guest included) with the web-shop client
    // and calls back once on the main queue with whether that failed.
    static void registerCachedUser(std::function<void(bool error)> done);

    // Whether `pageUrl` is an http(s) page on the host of MallShopHomeUrl or
    // on one of its subdomains: the pages whose bridge links the screens act on.
    static bool isShopPage(const std::string& pageUrl);

    // Makes the title of `screen`'s navigation bar white, on the theme-coloured
    // bar the web-shop screens share with the mall; the bar keeps its font.
    static void whitenNavigationBarTitle(platform::ViewController& screen);
};
