#include "devserver/Door.h"

#include <algorithm>
#include <string>

#include "devserver/DevServer.h"
#include "devserver/SampleAccounts.h"
#include "devserver/SampleReplies.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"

namespace devserver {

namespace {

enum class FieldKind { Text, Money, Count, Id, Page, PageSize };

// A field the door knows by name, in every route that carries it: its kind,
// the largest value (a count, page or page size) or the most characters (a
// text), and what the refusal calls it.
struct FieldRule {
    const char* name;
    FieldKind kind;
    long long limit;
    const char* label;
};

// The limits of what a reader writes follow what such services take: a
// comment, review or feedback of 500 characters, a consignee of 25, an address
// of 120, a nickname of 20, a message to the shop of 200.
constexpr long long kLargestId = 999'999'999'999'999'999LL; // 18 digits
constexpr FieldRule kFieldRules[] = {
    {"Detail", FieldKind::Text, 500, "内容"},
    {"Name", FieldKind::Text, 25, "收货人"},
    {"Address", FieldKind::Text, 120, "详细地址"},
    {"PhoneNum", FieldKind::Text, 20, "电话号码"},
    {"ZipCode", FieldKind::Text, 10, "邮政编码"},
    {"User_RealName", FieldKind::Text, 20, "昵称"},
    {"LeaveWord", FieldKind::Text, 200, "留言"},
    {"Expense", FieldKind::Text, 20, "人均消费"},
    {"InviteCode", FieldKind::Text, 32, "邀请码"},
    {"Key", FieldKind::Text, 50, "搜索内容"},
    {"Price", FieldKind::Money, 0, "金额"},
    {"Count", FieldKind::Count, 9999, "数量"},
    {"Value", FieldKind::Count, 9999, "评分"},
    {"HotCount", FieldKind::Count, 9999, "数量"},
    {"SliderCount", FieldKind::Count, 9999, "数量"},
    {"Page", FieldKind::Page, 100'000, "页码"},
    {"PageIndex", FieldKind::Page, 100'000, "页码"},
    {"PageSize", FieldKind::PageSize, 1000, "每页条数"},
    {"ID", FieldKind::Id, kLargestId, "编号"},
    {"OrderId", FieldKind::Id, kLargestId, "订单号"},
    {"OrderID", FieldKind::Id, kLargestId, "订单号"},
    {"OrderIdx", FieldKind::Id, kLargestId, "订单号"},
    {"Coupon_Idx", FieldKind::Id, kLargestId, "商品编号"},
    {"SPId", FieldKind::Id, kLargestId, "商品编号"},
    {"UserAddressIdx", FieldKind::Id, kLargestId, "收货地址"},
    {"ArticleId", FieldKind::Id, kLargestId, "编号"},
    {"TypeIndex", FieldKind::Id, kLargestId, "编号"},
    {"TypeValue", FieldKind::Id, kLargestId, "类型"},
};

const FieldRule* ruleFor(const std::string& name)
{
    for (const auto& rule : kFieldRules)
        if (name == rule.name)
            return &rule;
    return nullptr;
}

Reply doorRefusal(const std::string& message)
{
    // "Result" 0 too, for the routes the app reads as a user action.
    return sample::jsonReply({{"Code", Door::kRefused}, {"Message", message}, {"Result", 0}, {"Data", nullptr}});
}

// Why the field is refused; empty when it passes.
std::string doorFault(const std::string& name, const std::string& value)
{
    if (!platform::text::isValidUtf8(name) || !platform::text::isValidUtf8(value))
        return "内容含有无法识别的字符";
    const FieldRule* rule = ruleFor(name);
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
    if (!digits(whole) || !digits(fraction))
        return std::nullopt;
    long long value = 0;
    for (char c : whole)
        value = value * 10 + (c - '0');
    long long hundredths = 0;
    for (std::size_t i = 0; i < 2; ++i)
        hundredths = hundredths * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    return value * 100 + hundredths;
}

std::optional<long long> number(std::string_view text, long long largest)
{
    if (text.empty() || text.size() > 18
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
            const std::string fault = doorFault(name, value);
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
