// An address the app is about to load with the reader's session, or that a
// server redirects a request with the session to: only the outlet's own
// origins get the token, whatever the address holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/CommonInstance.h"
#include "core/SessionTokenUrl.h"
#include "fuzz/FuzzCheck.h"
#include "platform/foundation/Text.h"
#include "platform/net/NetSettings.h"
#include "platform/net/Url.h"

namespace {

bool carriesTheSession(const platform::Url& url)
{
    for (const auto& item : platform::text::split(url.query(), "&"))
        if (item.starts_with("Token=") && platform::text::percentDecode(item.substr(6)) == "SESSION-TOKEN")
            return true;
    return false;
}

// The request with the session is redirected to `url`: it goes on to the
// host the server named, and off the outlet's pages without the session.
void checkRedirect(const std::string& url)
{
    static const auto requested = platform::Url::parse("http://outlet.invalid/p?a=1&Token=SESSION-TOKEN");
    const auto next = platform::Url::parse(url);
    if (!requested || !next)
        return;
    const auto rule = platform::NetSettings::redirectRuleFor(*requested);
    FUZZ_CHECK(rule);
    const auto followed = platform::Url::parse(rule(*next));
    FUZZ_CHECK(followed && followed->host() == next->host() && followed->port() == next->port());
    if (!SessionTokenUrl::isOutletPage(next->text()))
        FUZZ_CHECK(!carriesTheSession(*followed));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool signedIn = [] {
        CommonInstance::instance().userBean.loginToken = "SESSION-TOKEN";
        SessionTokenUrl::guardRedirects();
        return true;
    }();
    (void)signedIn;
    const std::string url(reinterpret_cast<const char*>(data), size);
    checkRedirect(url);
    const std::string loaded = SessionTokenUrl::appendingToken(url);
    const bool outlet = SessionTokenUrl::isOutletPage(url);
    if (!outlet) {
        FUZZ_CHECK(loaded == url);
        return 0;
    }
    // The address that carries the token goes to the host that was checked.
    const auto checked = platform::Url::parse(url);
    const auto sent = platform::Url::parse(loaded);
    FUZZ_CHECK(checked && sent && sent->sameOrigin(*checked) && !sent->hasUserInfo() &&
               SessionTokenUrl::isOutletPage(loaded));
    return 0;
}
