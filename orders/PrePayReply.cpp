/*
 * Reads the prepayment reply in stages: parse the body, read the code, and sort it into refused,
 * session-ended or nothing. Only on code 0 does it gather from Data the values the chosen method
 * needs. Two helpers guard those values: required accepts only non-empty text or numbers, and
 * timeStamp accepts only decimal digits that fit 32 bits. Any value that fails leaves the default
 * Nothing outcome with no request filled.
 */
#include "orders/PrePayReply.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "core/ReplyCode.h"
#include "orders/PayWayCode.h"
#include "platform/foundation/Json.h"

namespace json = platform::json;

namespace {

// A value of "Data" as the text a payment app is given: a JSON text or
// number; nothing when it is missing, empty or of another kind (true is no
// order string).
std::optional<std::string> required(const nlohmann::json& data, std::string_view key)
{
    // A number is turned into text as well, so a numeric time stamp still reaches timeStamp.
    const nlohmann::json& value = json::member(data, key);
    if (!value.is_string() && !value.is_number())
        return std::nullopt;
    std::string text = json::textValue(value);
    if (text.empty())
        return std::nullopt;
    return text;
}

// The WeChat time stamp: decimal digits only, within the library's 32 bits.
std::optional<std::uint32_t> timeStamp(const std::string& text)
{
    // More than ten digits cannot fit 32 bits, and this cap also keeps the 64-bit accumulator from
    // overflowing in the loop.
    if (text.size() > 10)
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        // Signs, spaces and decimal points all fail.
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // Ten digits can still be too many: 4294967295 passes and 4294967296 fails.
    if (value > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

} // namespace

PrePayReply PrePayReply::read(std::string_view body, std::string_view payWay)
{
    PrePayReply reply;
    auto parsed = json::parse(body);
    if (!parsed)
        return reply;
    auto code = ReplyCode::of(*parsed);
    if (!code)
        return reply;
    // Codes 20000–39999, 50000 and above, and any other non-zero code outside the two ranges fall
    // to Nothing below.
    if (*code >= 10000 && *code <= 19999) {
        reply.outcome = Outcome::Refused;
        reply.message = json::textValue(json::member(*parsed, "Message"));
        return reply;
    }
    if (*code >= 40000 && *code <= 49999) {
        reply.outcome = Outcome::SessionEnded;
        return reply;
    }
    if (*code != 0)
        return reply;

    const nlohmann::json& data = json::member(*parsed, "Data");
    // payWay is compared exactly with the upper-case codes; any other value, including a
    // lower-case offered code, leaves the outcome Nothing.
    if (payWay == PayWayCode::kWeChat) {
        auto partner = required(data, "Mch_Id");
        auto prepay = required(data, "PrePayID");
        auto package = required(data, "Package");
        auto nonce = required(data, "Nonce_Str");
        auto stampText = required(data, "Time_Stamp");
        auto sign = required(data, "Sign");
        // The stamp is parsed only if its text was found, and a bad stamp fails the whole request
        // just as a missing field does.
        auto stamp = stampText ? timeStamp(*stampText) : std::nullopt;
        if (!partner || !prepay || !package || !nonce || !stamp || !sign)
            return reply;
        reply.outcome = Outcome::WeChat;
        reply.weChatRequest = {*partner, *prepay, *package, *nonce, *stamp, *sign};
    } else if (payWay == PayWayCode::kAlipay) {
        auto package = required(data, "Package");
        if (!package)
            return reply;
        reply.outcome = Outcome::Alipay;
        reply.alipayOrder = *package;
    }
    return reply;
}
