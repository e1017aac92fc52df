// An address from a server, a page or a push message, read by the parser every
// host and scheme check uses. What it reads must read the same again when
// written back, and a query item added must change neither host nor port.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/net/Url.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto url = platform::Url::parse(text);
    if (!url)
        return 0;
    FUZZ_CHECK(url->isWeb() == (url->scheme() == "http" || url->scheme() == "https"));
    const auto again = platform::Url::parse(url->text());
    FUZZ_CHECK(again && again->scheme() == url->scheme() && again->host() == url->host() &&
               again->port() == url->port());

    const std::string_view value = text.substr(0, text.size() / 2);
    const platform::Url added = url->withQueryItem("q", value);
    const auto reread = platform::Url::parse(added.text());
    FUZZ_CHECK(reread && reread->host() == url->host() && reread->port() == url->port() &&
               reread->fragment() == url->fragment());
    return 0;
}
