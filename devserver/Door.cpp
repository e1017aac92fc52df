#include "devserver/Door.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "devserver/DevServer.h"
#include "devserver/SampleAccounts.h"
#include "devserver/SampleReplies.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"

namespace devserver {

namespace {

enum class FieldKind { Text, Money, Count, Id, Page, PageSize };

// A field the door knows in the route that carries it: its kind, the largest
// value (a count, page or page size) or the most characters (a text), and what
// the refusal calls it. One field name means different things in different
// routes (a consignee's "Name", a shop's in a page link), so a rule names its
// route; kEveryRoute is for the paging fields, which every list reads alike.
struct FieldRule {
    const char* route;
    const char* name;
    FieldKind kind;
    long long limit;
    const char* label;
};

constexpr const char* kEveryRoute = "*";

// The limits of what a reader writes follow what such services take: a
// comment, review or feedback of 500 characters, a consignee of 25, an address
// of 120, a nickname of 20, a message to the shop of 200.
constexpr long long kLargestId = 999'999'999'999'999'999LL; // 18 digits
constexpr long long kLargestCount = 9999;
constexpr const char* kComment = "/webapi/Article/Comment";
constexpr const char* kFavourite = "/webapi/Article/PostCollection";
constexpr const char* kFavouriteRemoval = "/webapi/Article/DeleteCollection";
constexpr const char* kReview = "/api/Merchant/Comment/create";
constexpr const char* kNewAddress = "/api/User/Address/create";
constexpr const char* kAddressChange = "/api/User/Address/update";
constexpr const char* kOrder = "/api/Pay/GenerateOrders";
constexpr const char* kCoinOrder = "/api/User/GenerateIntegralOrders";
constexpr FieldRule kFieldRules[] = {
    {kEveryRoute, "Page", FieldKind::Page, 100'000, "页码"},
    {kEveryRoute, "PageIndex", FieldKind::Page, 100'000, "页码"},
    {kEveryRoute, "PageSize", FieldKind::PageSize, 1000, "每页条数"},
    {kComment, "Detail", FieldKind::Text, 500, "评论内容"},
    {kComment, "ArticleId", FieldKind::Id, kLargestId, "编号"},
    {kComment, "TypeValue", FieldKind::Id, kLargestId, "类型"},
    {kFavourite, "TypeIndex", FieldKind::Id, kLargestId, "编号"},
    {kFavourite, "TypeValue", FieldKind::Id, kLargestId, "类型"},
    {kFavouriteRemoval, "TypeIndex", FieldKind::Id, kLargestId, "编号"},
    {kFavouriteRemoval, "TypeValue", FieldKind::Id, kLargestId, "类型"},
    {kReview, "Detail", FieldKind::Text, 500, "评价内容"},
    {kReview, "Expense", FieldKind::Text, 20, "人均消费"},
    {kReview, "Value", FieldKind::Count, kLargestCount, "评分"},
    {kReview, "OrderId", FieldKind::Id, kLargestId, "订单号"},
    {"/api/Feedback/Post", "Detail", FieldKind::Text, 500, "反馈内容"},
    {kNewAddress, "Name", FieldKind::Text, 25, "收货人"},
    {kNewAddress, "Address", FieldKind::Text, 120, "详细地址"},
    {kNewAddress, "PhoneNum", FieldKind::Text, 20, "电话号码"},
    {kNewAddress, "ZipCode", FieldKind::Text, 10, "邮政编码"},
    {kAddressChange, "ID", FieldKind::Id, kLargestId, "收货地址"},
    {kAddressChange, "Name", FieldKind::Text, 25, "收货人"},
    {kAddressChange, "Address", FieldKind::Text, 120, "详细地址"},
    {kAddressChange, "PhoneNum", FieldKind::Text, 20, "电话号码"},
    {kAddressChange, "ZipCode", FieldKind::Text, 10, "邮政编码"},
    {"/api/User/Address/delete", "ID", FieldKind::Id, kLargestId, "收货地址"},
    {"/api/User/Update", "User_RealName", FieldKind::Text, 20, "昵称"},
    {"/api/User/ApplyInviteCode", "InviteCode", FieldKind::Text, 32, "邀请码"},
    {"/api/Merchant/QueryProductsSeach", "Key", FieldKind::Text, 50, "搜索内容"},
    {"/api/Merchant/QueryMerchantsNew", "Key", FieldKind::Text, 50, "搜索内容"},
    {kOrder, "Price", FieldKind::Money, 0, "金额"},
    {kOrder, "Count", FieldKind::Count, kLargestCount, "数量"},
    {kOrder, "LeaveWord", FieldKind::Text, 200, "留言"},
    {kOrder, "Coupon_Idx", FieldKind::Id, kLargestId, "商品编号"},
    {kOrder, "UserAddressIdx", FieldKind::Id, kLargestId, "收货地址"},
    {kCoinOrder, "Price", FieldKind::Money, 0, "金额"},
    {kCoinOrder, "Count", FieldKind::Count, kLargestCount, "数量"},
    {kCoinOrder, "LeaveWord", FieldKind::Text, 200, "留言"},
    {kCoinOrder, "Coupon_Idx", FieldKind::Id, kLargestId, "商品编号"},
    {kCoinOrder, "UserAddressIdx", FieldKind::Id, kLargestId, "收货地址"},
    {"/api/Merchant/GetSalesPromotionsDetail", "SPId", FieldKind::Id, kLargestId, "商品编号"},
    {"/api/Pay/PrePay", "OrderID", FieldKind::Id, kLargestId, "订单号"},
    {"/api/Pay/GetOrderPayDetail", "OrderId", FieldKind::Id, kLargestId, "订单号"},
    {"/api/Pay/GetOrderPayResult", "OrderId", FieldKind::Id, kLargestId, "订单号"},
    {"/api/Pay/Order/Refund", "OrderId", FieldKind::Id, kLargestId, "订单号"},
    {"/api/User/GetOrderDetail", "OrderIdx", FieldKind::Id, kLargestId, "订单号"},
    {"/vote/api/HotActivity", "HotCount", FieldKind::Count, kLargestCount, "数量"},
    {"/vote/api/SilderActivity", "SliderCount", FieldKind::Count, kLargestCount, "数量"},
};

const FieldRule* ruleFor(const std::string& route, const std::string& name)
{
    for (const auto& rule : kFieldRules)
        if (name == rule.name && (route == rule.route || std::string_view(rule.route) == kEveryRoute))
            return &rule;
    return nullptr;
}

Reply doorRefusal(const std::string& message)
{
    // "Result" 0 too, for the routes the app reads as a user action.
    return sample::jsonReply({{"Code", Door::kRefused}, {"Message", message}, {"Result", 0}, {"Data", nullptr}});
}

// Why the field is refused; empty when it passes.
std::string doorFault(const std::string& route, const std::string& name, const std::string& value)
{
    if (!platform::text::isValidUtf8(name) || !platform::text::isValidUtf8(value))
        return "内容含有无法识别的字符";
    const FieldRule* rule = ruleFor(route, name);
    const long long longest = rule && rule->kind == FieldKind::Text ? rule->limit : Door::kLongestText;
    const std::string label = rule ? rule->label : "内容";
    if (platform::text::utf16Length(value) > static_cast<std::size_t>(longest))
        return label + "不能超过" + std::to_string(longest) + "个字";
    if (!rule || value.empty())
        return "";
    switch (rule->kind) {
    case FieldKind::Text:
        return "";
    case FieldKind::Money:
        return plain::cents(value) ? "" : label + "格式不正确";
    case FieldKind::Count:
    case FieldKind::Id:
    case FieldKind::Page:
    case FieldKind::PageSize:
        return plain::number(value, rule->limit) ? "" : label + "不正确";
    }
    return "";
}

// Where the app puts the session token of a route: in the query for the
// account API and the pages, in the form for the content API's forms (the
// user action form, the comment form) and the feedback, in both for a review.
enum class TokenAt { Query, Form, Both };

TokenAt tokenPlaceOf(const std::string& path)
{
    static const std::pair<const char*, TokenAt> places[] = {
        {"/webapi/Article/Comment", TokenAt::Form},
        {"/webapi/Article/DeleteCollection", TokenAt::Form},
        {"/webapi/Article/PostCollection", TokenAt::Form},
        {"/webapi/Article/PostArticleZambia", TokenAt::Form},
        {"/webapi/Article/PostShare", TokenAt::Form},
        {"/api/Feedback/Post", TokenAt::Form},
        {"/api/Merchant/Comment/create", TokenAt::Both},
    };
    for (const auto& [route, place] : places)
        if (path == route)
            return place;
    return TokenAt::Query;
}

} // namespace

namespace plain {

namespace {
// "007" is not the plain form of 7: a number has one written form, so that a
// record filed under it is found under the same text ("01001" is no article).
bool hasLeadingZero(std::string_view digits)
{
    return digits.size() > 1 && digits.front() == '0';
}

// A character that shows nothing on the phone: a space or line break of any
// width, a control or format character (U+200B, U+FEFF, the soft hyphen
// U+00AD, the joiners...), any other character a font draws as nothing
// (Unicode's default ignorables: the Hangul fillers U+115F, U+1160, U+3164,
// U+FFA0, the variation selectors), and the blank Braille pattern U+2800,
// which fonts draw empty though it is a symbol.
bool drawsNothing(UChar32 c)
{
    switch (u_charType(c)) {
    case U_SPACE_SEPARATOR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
        return true;
    default:
        return c == 0x2800 || u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
    }
}
} // namespace

std::optional<long long> cents(std::string_view text)
{
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() || whole.size() > 10 || (point != std::string_view::npos && (fraction.empty() || fraction.size() > 2)))
        return std::nullopt;
    auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(whole) || !digits(fraction) || hasLeadingZero(whole))
        return std::nullopt;
    long long value = 0;
    for (char c : whole)
        value = value * 10 + (c - '0');
    long long hundredths = 0;
    for (std::size_t i = 0; i < 2; ++i)
        hundredths = hundredths * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    return value * 100 + hundredths;
}

bool written(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0 || !drawsNothing(c))
            return true;
    }
    return false;
}

std::string decimal(long long cents)
{
    const std::string hundredths = std::to_string(cents % 100);
    return std::to_string(cents / 100) + "." + (hundredths.size() < 2 ? "0" : "") + hundredths;
}

std::optional<long long> number(std::string_view text, long long largest)
{
    if (text.empty() || text.size() > 18 || hasLeadingZero(text)
        || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    long long value = 0;
    for (char c : text)
        value = value * 10 + (c - '0');
    if (value > largest)
        return std::nullopt;
    return value;
}

} // namespace plain

Door::Door(DevServer& server, std::shared_ptr<SampleAccounts> accounts)
    : server_(server), accounts_(std::move(accounts))
{
}

std::optional<Reply> Door::check(const RecordedRequest& request)
{
    for (const auto* fields : {&request.queryParams, &request.formFields}) {
        for (const auto& [name, value] : *fields) {
            const std::string fault = doorFault(request.path, name, value);
            if (!fault.empty())
                return doorRefusal(fault);
        }
    }
    return std::nullopt;
}

std::string Door::token(const RecordedRequest& request)
{
    switch (tokenPlaceOf(request.path)) {
    case TokenAt::Query:
        return request.queryValue("Token").value_or("");
    case TokenAt::Form:
        return request.formValue("Token").value_or("");
    case TokenAt::Both: {
        const auto inQuery = request.queryValue("Token");
        const auto inForm = request.formValue("Token");
        if (inQuery && inForm && *inQuery != *inForm)
            return "";
        return inQuery.value_or(inForm.value_or(""));
    }
    }
    return "";
}

std::optional<Reader> Door::reader(const RecordedRequest& request) const
{
    const std::string sessionToken = token(request);
    auto key = accounts_->reader(sessionToken);
    if (!key)
        return std::nullopt;
    auto session = accounts_->byToken(sessionToken, server_.baseUrl());
    if (!session)
        return std::nullopt;
    return Reader{*key, platform::json::member(*session, "Data")};
}

} // namespace devserver
