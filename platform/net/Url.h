#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// An absolute address read by libcurl's own URL parser, the parser the HTTP
// client connects with. Every host and scheme check of the app reads the
// address through this type, so a check can never see one host while a
// request goes to another (a browser ends the host at "\", libcurl does not;
// "http://a.cn\@b.cn/" connects to b.cn).
class Url {
public:
    // The address as libcurl reads a request's URL; nothing when it cannot
    // read it or when it has no scheme (libcurl would guess one for a request,
    // which no check may rely on), and when its host would not read the same
    // from the address written back.
    static std::optional<Url> parse(std::string_view text);

    // Lower case.
    const std::string& scheme() const { return scheme_; }
    // The host libcurl resolves and connects to, in lower case; a trailing
    // dot stays, as libcurl resolves it with the dot ("localhost." is not
    // "localhost"); an IPv6 address keeps its brackets and loses its zone, and
    // a numeric IPv4 address reads in its usual form ("0x7f.1" is
    // "127.0.0.1"). Empty for a scheme without a host (as "mailto:").
    const std::string& host() const { return host_; }
    // The port given, else the scheme's default; 0 when neither is known.
    int port() const { return port_; }
    // Whether a user part (even an empty one) comes before "@" in the authority.
    bool hasUserInfo() const { return hasUserInfo_; }
    // Whether the scheme is http or https.
    bool isWeb() const { return scheme_ == "http" || scheme_ == "https"; }
    // Whether both addresses have one origin: scheme, host and port.
    bool sameOrigin(const Url& other) const
    {
        return scheme_ == other.scheme_ && host_ == other.host_ && port_ == other.port_;
    }
    // The path, "/" at least for an address with a host; query and fragment
    // without their "?" and "#", empty when absent. All as they stand, not decoded.
    const std::string& path() const { return path_; }
    const std::string& query() const { return query_; }
    const std::string& fragment() const { return fragment_; }

    // The address with "name=value" appended to its query, before any
    // fragment; the value is escaped as one query value, so it can neither
    // add parameters nor start a fragment.
    Url withQueryItem(std::string_view name, std::string_view value) const;

    // The address without the query items "name=value" whose name is `name`
    // and whose value, unescaped, is `value`; every other item stays as it stands.
    Url withoutQueryItem(std::string_view name, std::string_view value) const;

    // The whole address as libcurl writes it back (host case and path as
    // given; "http://h?q" gains its "/").
    std::string text() const;

private:
    struct Handle;
    explicit Url(std::shared_ptr<const Handle> handle);
    static std::optional<Url> readOnce(std::string_view text);

    std::shared_ptr<const Handle> handle_;
    std::string scheme_;
    std::string host_;
    int port_ = 0;
    bool hasUserInfo_ = false;
    std::string path_;
    std::string query_;
    std::string fragment_;
};

} // namespace platform
