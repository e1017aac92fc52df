// A web page as the web view digests it. The input is the page's address, a
// line break, then the page; the address also serves as a link to resolve
// against itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/ui/HtmlDigest.h"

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
    (void)platform::HtmlDigest::resolve(base, std::string(html.substr(0, 256)));
    (void)platform::HtmlDigest::resolve(std::string(html.substr(0, 256)), base);
    return 0;
}
