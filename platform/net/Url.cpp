#include "platform/net/Url.h"

#include <curl/curl.h>

#include <charconv>

#include "platform/foundation/Text.h"

namespace platform {

struct Url::Handle {
    explicit Handle(CURLU* u) : url(u) {}
    ~Handle() { curl_url_cleanup(url); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    CURLU* url;
};

namespace {

std::optional<std::string> part(CURLU* url, CURLUPart which, unsigned flags = 0)
{
    char* value = nullptr;
    if (curl_url_get(url, which, &value, flags) != CURLUE_OK || !value)
        return std::nullopt;
    std::string out = value;
    curl_free(value);
    return out;
}

// The flags the HTTP client's requests are read with, less the scheme
// guessing: an address that needs a guess is not absolute.
constexpr unsigned kReadFlags = CURLU_NON_SUPPORT_SCHEME;

} // namespace

Url::Url(std::shared_ptr<const Handle> handle) : handle_(std::move(handle))
{
    CURLU* url = handle_->url;
    scheme_ = text::toLower(part(url, CURLUPART_SCHEME).value_or(""));
    host_ = text::toLower(part(url, CURLUPART_HOST).value_or(""));
    if (auto port = part(url, CURLUPART_PORT, CURLU_DEFAULT_PORT)) {
        int value = 0;
        auto [end, ec] = std::from_chars(port->data(), port->data() + port->size(), value);
        port_ = ec == std::errc() && end == port->data() + port->size() ? value : 0;
    }
    hasUserInfo_ = part(url, CURLUPART_USER).has_value() || part(url, CURLUPART_PASSWORD).has_value() ||
                   part(url, CURLUPART_OPTIONS).has_value();
    path_ = part(url, CURLUPART_PATH).value_or("");
    query_ = part(url, CURLUPART_QUERY).value_or("");
    fragment_ = part(url, CURLUPART_FRAGMENT).value_or("");
}

std::optional<Url> Url::parse(std::string_view text)
{
    auto read = readOnce(text);
    if (!read)
        return std::nullopt;
    // libcurl takes a host with escapes that decode to control characters, or
    // with a "%" left in it, and reads an escaped number as a name ("%38" is
    // "8", where "8" is 0.0.0.8); it writes such a host back differently (once
    // more escaped, raw where it no longer reads, or bare), so the address
    // given a query item could name another host than the one checked. An
    // address whose host does not read the same again is no address.
    for (char c : read->host_)
        if (c == '%' || static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return std::nullopt;
    auto again = readOnce(read->text());
    if (!again || again->host_ != read->host_ || again->port_ != read->port_)
        return std::nullopt;
    return read;
}

std::optional<Url> Url::readOnce(std::string_view text)
{
    // A NUL would end the address early for libcurl but not for the caller.
    if (text.empty() || text.find('\0') != std::string_view::npos)
        return std::nullopt;
    CURLU* url = curl_url();
    if (!url)
        return std::nullopt;
    auto handle = std::make_shared<const Handle>(url);
    if (curl_url_set(url, CURLUPART_URL, std::string(text).c_str(), kReadFlags) != CURLUE_OK)
        return std::nullopt;
    return Url(std::move(handle));
}

Url Url::withQueryItem(std::string_view name, std::string_view value) const
{
    CURLU* copy = curl_url_dup(handle_->url);
    if (!copy)
        return *this;
    auto handle = std::make_shared<const Handle>(copy);
    std::string item = std::string(name) + "=" + std::string(value);
    // Escapes everything after the first "=", so "&", "#" and "=" in the
    // value stay inside it.
    curl_url_set(copy, CURLUPART_QUERY, item.c_str(), CURLU_APPENDQUERY | CURLU_URLENCODE);
    return Url(std::move(handle));
}

Url Url::withoutQueryItem(std::string_view name, std::string_view value) const
{
    const std::string_view query = query_;
    std::string kept;
    bool keptAny = false;
    bool removed = false;
    for (std::size_t start = 0;;) {
        const auto end = query.find('&', start);
        const std::string_view item = query.substr(start, end == std::string_view::npos ? end : end - start);
        const auto equals = item.find('=');
        if (equals != std::string_view::npos && item.substr(0, equals) == name &&
            text::percentDecode(item.substr(equals + 1)) == value) {
            removed = true;
        } else {
            kept += keptAny ? "&" : "";
            kept += item;
            keptAny = true;
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (!removed)
        return *this;
    CURLU* copy = curl_url_dup(handle_->url);
    if (!copy)
        return *this;
    auto handle = std::make_shared<const Handle>(copy);
    curl_url_set(copy, CURLUPART_QUERY, keptAny ? kept.c_str() : nullptr, 0);
    return Url(std::move(handle));
}

std::string Url::text() const
{
    return part(handle_->url, CURLUPART_URL).value_or("");
}

} // namespace platform
