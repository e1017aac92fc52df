#pragma once

#include <string>

// The session token in the address of a server page. Only the outlet's own
// pages get it: a page on any other host loads without it, so a link in a
// page, a scanned code, a server's list or a server's redirect can never carry
// the reader's session to a third party.
class SessionTokenUrl {
public:
    // The address with "Token=" and the session's login token added to its
    // query (before any fragment, which never reaches the server) when it is
    // an outlet page; any other address unchanged.
    static std::string appendingToken(const std::string& url);

    // Whether the address is an outlet page: http or https, no user part, of
    // the origin (scheme, host and port, as the HTTP client's rule for a body
    // sent on a redirect compares them) of one of the outlet's servers
    // (CmsWebApiBaseUrl, CmsApiBaseUrl, CmsUiBaseUrl, CmsSiteBaseUrl,
    // VoteApiBaseUrl, and WebBridgeHost, which names a host alone and so
    // stands for it on the default ports of http and https). The web shop
    // (MallShopHomeUrl) is another company's and not among them. The host is
    // the one the HTTP client connects to (see platform::Url); names compare
    // without regard to case. Another port of an outlet host may be another
    // program's, and plain http where the server is https would carry the
    // token in clear: neither is an outlet page.
    static bool isOutletPage(const std::string& url);

    // The address without its "Token" query items, whatever their values:
    // what may show of it on the screen. An address that cannot be read stays.
    static std::string withoutTokens(const std::string& url);

    // From now on, a request whose address carries "Token" query items loses
    // them (those of the values it was sent with) whenever a redirect takes it
    // to an address that is no outlet page; the redirect is still followed.
    // A request whose token travels in its body needs no rule: the HTTP client
    // sends a body again only within the origin that asked for it.
    // The launch calls it.
    static void guardRedirects();
};
