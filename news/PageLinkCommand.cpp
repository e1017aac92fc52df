/*
 * Recognises the command links that server pages use and reads the values they carry. is() tests
 * one kind at a time. Some kinds are exact strings or substrings. Others go through the URL parser
 * and must sit on the configured bridge host, or on one of the outlet's own pages. match() returns
 * the first kind in a caller's order that a link is. The value readers pull fields by counting "="
 * or splitting at "&", and they return nothing when a needed field is empty.
 */
#include "news/PageLinkCommand.h"

#include <algorithm>

#include "core/PhoneNumbers.h"
#include "core/SessionTokenUrl.h"
#include "news/ArticleReadLink.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"
#include "platform/net/Url.h"

namespace text = platform::text;

namespace {

constexpr const char* kAppScheme = "quelmora";

// The link read by the HTTP client's parser when it is on WebBridgeHost with
// the given scheme and no user part; nothing otherwise.
std::optional<platform::Url> onBridgeHost(const std::string& link, const char* scheme)
{
    auto url = platform::Url::parse(link);
    // The configured host is lowercased before the comparison. If no host is configured, no link
    // matches.
    std::string host = text::toLower(platform::Settings::value("WebBridgeHost"));
    // A link with a user part before the host never counts, even when the host text matches.
    if (!url || host.empty() || url->scheme() != scheme || url->host() != host || url->hasUserInfo())
        return std::nullopt;
    return url;
}

// A bare command: the path alone, nothing after it.
bool isBareCommand(const std::string& link, const char* scheme, const char* path)
{
    auto url = onBridgeHost(link, scheme);
    return url && url->path() == path && url->query().empty() && url->fragment().empty();
}

bool isAppCommand(const std::string& link, const char* name)
{
    auto url = onBridgeHost(link, kAppScheme);
    // The path only has to begin with the name, and a query may follow. For example, "/Map?lng=1"
    // matches Map.
    return url && text::startsWith(url->path(), std::string("/") + name);
}

// Value n (from 1) of a link cut at every "=": the text between the n-th "="
// and the next one (or the end of the link), then up to `end` when it is set;
// empty when the link has fewer "=".
std::string afterEquals(const std::string& link, int n, char end)
{
    std::size_t at = std::string::npos;
    for (std::size_t from = 0; n > 0; --n, from = at + 1)
        if ((at = link.find('=', from)) == std::string::npos)
            return {};
    // When no "=" follows, find returns npos and the subtraction wraps, so substr takes the rest
    // of the link.
    std::string value = link.substr(at + 1, link.find('=', at + 1) - (at + 1));
    return end ? value.substr(0, value.find(end)) : value;
}

// A page of the outlet's servers whose path holds `text`.
bool isOutletPath(const std::string& link, std::string_view text)
{
    // Only the outlet's own pages are considered. The text must then be in the parsed path, so the
    // same text in the query or fragment does not match.
    if (!SessionTokenUrl::isOutletPage(link))
        return false;
    auto url = platform::Url::parse(link);
    return url && url->path().find(text) != std::string::npos;
}

// Text that fails to decode is used as it was.
std::string decoded(const std::string& value) { return text::percentDecode(value).value_or(value); }

// The value of a "key=value" item: the text after its first "=".
std::string itemValue(const std::string& item)
{
    std::size_t equals = item.find('=');
    return equals == std::string::npos ? std::string() : item.substr(equals + 1);
}

constexpr std::string_view kDetailRead = "Merchant/DetailRead/";

// The id after the first "Merchant/DetailRead/" from `from` on, up to the end
// of its own value.
std::string detailReadId(const std::string& link, std::size_t from = 0)
{
    std::size_t at = link.find(kDetailRead, from);
    if (at == std::string::npos)
        return {};
    std::string id = link.substr(at + kDetailRead.size());
    // The id ends at the first "&", "?", "#" or "/". For example, ".../Merchant/DetailRead/42?x=1"
    // gives "42".
    return id.substr(0, id.find_first_of("&?#/"));
}

} // namespace

bool PageLinkCommand::is(Kind kind, const std::string& link)
{
    switch (kind) {
    case Kind::CommentList:
        return isBareCommand(link, "http", "/");
    case Kind::VoteCheck:
        return link == "http://vote/";
    case Kind::LoginCheck:
        return text::endsWith(link, "IsLogin");
    case Kind::CheckLogin:
        return isBareCommand(link, kAppScheme, "/CheckLogin");
    case Kind::ArticleRead:
        return ArticleReadLink::matches(link);
    case Kind::FullScreen:
        return link.find("isfullscreen=true") != std::string::npos;
    case Kind::Close:
        return link.find("#/allReply") != std::string::npos;
    case Kind::Map:
        return isAppCommand(link, "Map");
    case Kind::CallTelephone:
        return isAppCommand(link, "CallTelephone");
    case Kind::SnapUp:
        return isAppCommand(link, "SnapUp");
    case Kind::MoreComments:
        return isAppCommand(link, "MoreComments");
    case Kind::GoodsDetail:
        return isAppCommand(link, "GoodsDetail");
    case Kind::MerchantIntroduce:
        return isOutletPath(link, "Merchant/MerchantIntroduce");
    case Kind::MerchantImages:
        return isOutletPath(link, "Merchant/ImageUrl");
    case Kind::ShopPage:
        return isOutletPath(link, kDetailRead);
    case Kind::JumpToIntegralIndex:
        return link == "quelmora://JumpToIntegralIndex";
    case Kind::Other:
        // Other matches every link, so an order that lists it stops there.
        return true;
    }
    // This is reached only by an enum value outside the listed kinds.
    return false;
}

PageLinkCommand::Kind PageLinkCommand::match(const std::string& link, std::initializer_list<Kind> order)
{
    auto found = std::find_if(order.begin(), order.end(), [&link](Kind kind) { return is(kind, link); });
    return found == order.end() ? Kind::Other : *found;
}

bool PageLinkCommand::isTokenCheck(const std::string& link)
{
    return is(Kind::VoteCheck, link) || is(Kind::LoginCheck, link) || is(Kind::CheckLogin, link);
}

std::optional<PageLinkCommand::MapPlace> PageLinkCommand::mapPlace(const std::string& link)
{
    // Title and address are left encoded here.
    MapPlace place{afterEquals(link, 1, '&'), afterEquals(link, 2, '&'), afterEquals(link, 3, '&'),
                   afterEquals(link, 4, 0)};
    if (place.longitude.empty() || place.latitude.empty())
        return std::nullopt;
    return place;
}

std::vector<std::string> PageLinkCommand::telephoneNumbers(const std::string& link)
{
    // A page may escape the blanks between groups of digits.
    return PhoneNumbers::dialable(decoded(afterEquals(link, 1, '=')));
}

std::optional<std::string> PageLinkCommand::snapUpGoodsId(const std::string& link)
{
    std::string id = afterEquals(link, 1, '=');
    if (id.empty())
        return std::nullopt;
    return id;
}

std::optional<PageLinkCommand::CommentTarget> PageLinkCommand::moreComments(const std::string& link)
{
    CommentTarget target{afterEquals(link, 1, '&'), afterEquals(link, 2, 0)};
    // The type is the whole text after the second "=".
    if (target.objectId.empty() || (target.typeValue != "1" && target.typeValue != "2"))
        return std::nullopt;
    return target;
}

std::optional<PageLinkCommand::GoodsLink> PageLinkCommand::goodsDetail(const std::string& link)
{
    // The whole link is decoded before it is read. The id is looked for only after the first "?",
    // so a "Merchant/DetailRead/" in the path before it does not count.
    std::string whole = decoded(link);
    GoodsLink goods;
    std::size_t query = whole.find('?');
    goods.goodsId = query == std::string::npos ? std::string() : detailReadId(whole, query + 1);
    if (goods.goodsId.empty())
        return std::nullopt;
    std::vector<std::string> items = text::split(whole, "&");
    // The first item holds everything up to the first "&", scheme and path included. The 4 skips
    // "Url=". The fourth item is never read.
    if (items.size() >= 6) {
        std::size_t url = items[0].find("Url=");
        goods.url = url == std::string::npos ? std::string() : items[0].substr(url + 4);
        goods.title = itemValue(items[1]);
        goods.image = itemValue(items[2]);
        goods.favourite = itemValue(items[4]);
    }
    return goods;
}

std::optional<PageLinkCommand::ShopLink> PageLinkCommand::shopPage(const std::string& link)
{
    std::string whole = decoded(link);
    std::vector<std::string> items = text::split(whole, "&");
    ShopLink shop;
    // The shop id may come from anywhere in the decoded link. The URL is the first item whole,
    // including whatever precedes its first "&".
    shop.shopId = detailReadId(whole);
    if (shop.shopId.empty())
        return std::nullopt;
    if (items.size() >= 3) {
        shop.url = items[0];
        shop.name = itemValue(items[1]);
        shop.image = itemValue(items[2]);
    }
    return shop;
}

std::string PageLinkCommand::mallPage(const std::string& link) { return decoded(link); }
