/*
 * Keeps page models in one function-local static map, keyed by URL, which set, remove and clear
 * change; find tries the exact URL first, then the URL cut at its first '?' or '#'.
 */
#include "platform/ui/WebPages.h"

#include <map>

namespace platform {

namespace {
std::map<std::string, WebPage>& pages()
{
    static std::map<std::string, WebPage> map;
    return map;
}

std::string withoutQuery(const std::string& url)
{
    // With neither mark present, find_first_of gives npos and the whole URL is kept.
    return url.substr(0, url.find_first_of("?#"));
}
} // namespace

void WebPages::set(const std::string& url, WebPage page)
{
    pages()[url] = std::move(page);
}

void WebPages::remove(const std::string& url)
{
    pages().erase(url);
}

std::optional<WebPage> WebPages::find(const std::string& url)
{
    for (const auto& key : {url, withoutQuery(url)})
        if (auto it = pages().find(key); it != pages().end())
            return it->second;
    return std::nullopt;
}

void WebPages::clear()
{
    pages().clear();
}

} // namespace platform
