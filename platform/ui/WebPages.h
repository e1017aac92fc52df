#pragma once

#include <optional>
#include <string>

#include "platform/ui/WebPage.h"

namespace platform {

// The pages the harness or the runner has set, by URL. A web view asked to load
// a URL shows the page set for it instead of fetching it: first one set for the
// exact URL, then one set for the URL without its query and fragment (so a page
// can be set once for an address the app decorates with a token). Main thread only.
class WebPages {
public:
    static void set(const std::string& url, WebPage page);
    static void remove(const std::string& url);
    static std::optional<WebPage> find(const std::string& url);
    static void clear();
};

} // namespace platform
