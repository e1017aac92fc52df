// A web page as the web view digests it. The input is the page's address, a
// line break, then the page; the address also serves as a link to resolve
// against itself. On a page with a web address, every link and the first
// image come out absolute: they start with a scheme.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/ui/HtmlDigest.h"

namespace {

bool startsWithScheme(std::string_view link)
{
    const auto colon = link.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(link[0])))
        return false;
    return std::all_of(link.begin(), link.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

bool isWebAddress(std::string_view base)
{
    for (std::string_view scheme : {"http://", "https://"})
        if (base.starts_with(scheme) && base.size() > scheme.size() && base[scheme.size()] != '/')
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    const std::string base(input.substr(0, lineEnd == std::string_view::npos ? 0 : lineEnd));
    const std::string_view html = lineEnd == std::string_view::npos ? input : input.substr(lineEnd + 1);

    const platform::WebPage page = platform::HtmlDigest::digest(html, base);
    const platform::WebPage again = platform::HtmlDigest::digest(html, base);
    FUZZ_CHECK(page.title == again.title && page.firstImage == again.firstImage &&
               page.innerText == again.innerText && page.links == again.links);
    const std::string reference(html.substr(0, 256));
    const std::string resolved = platform::HtmlDigest::resolve(base, reference);
    if (isWebAddress(base)) {
        for (const auto& link : page.links)
            FUZZ_CHECK(startsWithScheme(link));
        FUZZ_CHECK(page.firstImage.empty() || startsWithScheme(page.firstImage));
        FUZZ_CHECK(startsWithScheme(resolved));
    }
    (void)platform::HtmlDigest::resolve(std::string(html.substr(0, 256)), base);
    return 0;
}
