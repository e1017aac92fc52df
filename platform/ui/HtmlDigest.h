#pragma once

#include <string>
#include <string_view>

#include "platform/ui/WebPage.h"

namespace platform {

// Reads what a web view needs out of an HTML page: its title, the source of its
// first image, the text of its body as a reader sees it, and its links, every
// address made absolute against the page's own. Pages come from servers, so
// anything that is not well-formed HTML gives what can be read of it.
class HtmlDigest {
public:
    static WebPage digest(std::string_view html, const std::string& baseUrl);

    // `reference` resolved against `base` as a browser resolves a link.
    static std::string resolve(const std::string& base, const std::string& reference);
};

} // namespace platform
