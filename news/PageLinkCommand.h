#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

// A link inside a server page that the app handles itself instead of (or
// besides) loading it. Each web screen recognises its own subset, in its own
// order, on the whole address of a link the reader tapped; the value readers
// take what a command carries. A reader never reads past the values present:
// a missing value is the empty text, and a command missing a value it needs
// reads as nothing, so its screen does nothing.
//
// Forms on WebBridgeHost ("http://" or "quelmora://" + host + "/" + command)
// are read with the HTTP client's own URL parser: scheme and host must be the
// command's, whatever the text around them. The mall's page links are pages of
// the outlet's own servers (see SessionTokenUrl) whose path holds the text that
// names them; the same text elsewhere in an address names nothing.
class PageLinkCommand {
public:
    enum class Kind {
        CommentList,         // exactly http://<WebBridgeHost>/
        VoteCheck,           // exactly http://vote/
        LoginCheck,          // ends with "IsLogin"
        CheckLogin,          // exactly quelmora://<WebBridgeHost>/CheckLogin
        ArticleRead,         // an ArticleReadLink
        FullScreen,          // contains "isfullscreen=true"
        Close,               // contains "#/allReply"
        Map,                 // quelmora://<WebBridgeHost>/Map...
        CallTelephone,       // quelmora://<WebBridgeHost>/CallTelephone...
        SnapUp,              // quelmora://<WebBridgeHost>/SnapUp...
        MoreComments,        // quelmora://<WebBridgeHost>/MoreComments...
        GoodsDetail,         // quelmora://<WebBridgeHost>/GoodsDetail...
        // Pages of the outlet's own servers, by a text within the path:
        MerchantIntroduce,   // "Merchant/MerchantIntroduce"
        MerchantImages,      // "Merchant/ImageUrl"
        ShopPage,            // "Merchant/DetailRead/"
        JumpToIntegralIndex, // exactly quelmora://JumpToIntegralIndex
        Other,
    };

    static bool is(Kind kind, const std::string& link);
    // The first kind of `order` that the link is, else Other.
    static Kind match(const std::string& link, std::initializer_list<Kind> order);
    // The three forms that ask for the session token check.
    static bool isTokenCheck(const std::string& link);

    struct MapPlace {
        std::string longitude;
        std::string latitude;
        std::string title;
        std::string address;
    };
    // The values by position: the text after each "=" up to the next "=",
    // the first three also up to their first "&", the fourth whole; title and
    // address as the link gives them, which the map decodes once. Nothing
    // without a longitude and a latitude.
    static std::optional<MapPlace> mapPlace(const std::string& link);

    // The phone numbers: the text after the first "=" up to the second,
    // split at ",", each keeping only what can be dialled (digits, "+" and
    // "-"), so a page cannot put anything else into a call; a piece left
    // empty is no number.
    static std::vector<std::string> telephoneNumbers(const std::string& link);

    // The goods id between the first and the second "="; nothing when empty.
    static std::optional<std::string> snapUpGoodsId(const std::string& link);

    struct CommentTarget {
        std::string objectId;
        std::string typeValue;
    };
    // The object id after the first "=" up to "&", and its content type after
    // the second "="; nothing when the id is missing or the type is neither
    // "1" (a shop) nor "2" (a goods item).
    static std::optional<CommentTarget> moreComments(const std::string& link);

    struct GoodsLink {
        std::string url;
        std::string title;
        std::string image;
        std::string favourite;
        std::string goodsId;
    };
    // The link percent-decoded and split at "&": the goods page URL after
    // "Url=" in the first item, title, image and favourite flag the values of
    // the second, third and fifth (all empty with fewer than six items); the
    // goods id after "Merchant/DetailRead/" in the part after the first "?".
    // Nothing without a goods id.
    static std::optional<GoodsLink> goodsDetail(const std::string& link);

    struct ShopLink {
        std::string url;
        std::string name;
        std::string image;
        std::string shopId;
    };
    // The link percent-decoded: the shop id after the first
    // "Merchant/DetailRead/"; split at "&" into at least three items, the
    // shop page URL the first, name and image the values of the second and
    // third (all three empty with fewer items). Nothing without a shop id.
    static std::optional<ShopLink> shopPage(const std::string& link);

    // The address of a mall introduction or photo wall: the link percent-decoded.
    static std::string mallPage(const std::string& link);
};
