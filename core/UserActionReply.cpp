/*
 * Turns the body of a like, favourite or comment reply into a UserActionReply. It refuses bodies
 * that are not a JSON object, and any request that ended with a 5xx status.
 */
#include "core/UserActionReply.h"

#include "platform/foundation/Json.h"
#include "platform/net/FormRequest.h"

namespace json = platform::json;

std::optional<UserActionReply> UserActionReply::read(std::string_view body)
{
    auto parsed = json::parse(body);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    UserActionReply reply;
    const nlohmann::json& result = json::member(*parsed, "Result");
    // A "Result" of 0 or false still sets hasResult; only a null value clears it.
    reply.hasResult = !result.is_null();
    reply.result = json::intValue(result);
    reply.message = json::textValue(json::member(*parsed, "Message"));
    return reply;
}

std::optional<UserActionReply> UserActionReply::of(const platform::FormRequest& request)
{
    if (request.responseStatusCode() >= 500)
        return std::nullopt;
    return read(request.responseString());
}
