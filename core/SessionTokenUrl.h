#pragma once

#include <string>

// The session token in the address of a server page. Only the outlet's own
// servers get it: a page on any other host loads without it, so a link in a
// page, a scanned code or a server's list can never carry the reader's session
// to a third party.
class SessionTokenUrl {
public:
    // The address with "Token=" and the session's login token appended ("&"
    // when it already holds a "?", else "?") when its host is one of the
    // outlet's; any other address unchanged.
    static std::string appendingToken(const std::string& url);

    // Whether the address is http or https on a host of the outlet's servers:
    // the hosts of CmsWebApiBaseUrl, CmsApiBaseUrl, CmsUiBaseUrl, CmsSiteBaseUrl,
    // VoteApiBaseUrl and MallShopHomeUrl, and WebBridgeHost. Host names compare
    // without regard to case; the port is not part of the host.
    static bool isOutletPage(const std::string& url);
};
