/*
 * Keeps the installed provider in a function-local static; shared() calls it each time and returns
 * null while none is installed.
 */
#include "core/WebShopUserCache.h"

#include <utility>

namespace {
WebShopUserCache::Provider& provider()
{
    static WebShopUserCache::Provider installed;
    return installed;
}
} // namespace

void WebShopUserCache::setProvider(Provider provider)
{
    ::provider() = std::move(provider);
}

WebShopUserCache* WebShopUserCache::shared()
{
    return provider() ? &provider()() : nullptr;
}
