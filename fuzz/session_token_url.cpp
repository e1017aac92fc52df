// An address the app is about to load with the reader's session: only the
// outlet's own hosts get the token, whatever the address holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/CommonInstance.h"
#include "core/SessionTokenUrl.h"
#include "fuzz/FuzzCheck.h"
#include "platform/net/Url.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool signedIn = [] {
        CommonInstance::instance().userBean.loginToken = "SESSION-TOKEN";
        return true;
    }();
    (void)signedIn;
    const std::string url(reinterpret_cast<const char*>(data), size);
    const std::string loaded = SessionTokenUrl::appendingToken(url);
    const bool outlet = SessionTokenUrl::isOutletPage(url);
    if (!outlet) {
        FUZZ_CHECK(loaded == url);
        return 0;
    }
    // The address that carries the token goes to the host that was checked.
    const auto checked = platform::Url::parse(url);
    const auto sent = platform::Url::parse(loaded);
    FUZZ_CHECK(checked && sent && sent->host() == checked->host() && sent->port() == checked->port() &&
               !sent->hasUserInfo() && SessionTokenUrl::isOutletPage(loaded));
    return 0;
}
