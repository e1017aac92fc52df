#pragma once

#include <string>

// The session token in the address of a server page. Only the outlet's own
// servers get it: a page on any other host loads without it, so a link in a
// page, a scanned code or a server's list can never carry the reader's session
// to a third party.
class SessionTokenUrl {
public:
    // The address with "Token=" and the session's login token added to its
    // query (before any fragment, which never reaches the server) when it is
    // an outlet page; any other address unchanged.
    static std::string appendingToken(const std::string& url);

    // Whether the address is http or https on a host of the outlet's servers
    // and carries no user part: the hosts of CmsWebApiBaseUrl, CmsApiBaseUrl,
    // CmsUiBaseUrl, CmsSiteBaseUrl, VoteApiBaseUrl and MallShopHomeUrl, and
    // WebBridgeHost. The host is the one the HTTP client connects to (see
    // platform::Url); names compare without regard to case; the port is not
    // part of the host.
    static bool isOutletPage(const std::string& url);
};
