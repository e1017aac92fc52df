// The stand-in server's door: what it lets through can always be written back
// as JSON, a price or count it takes is in its one plain written form, and a
// text it counts as written shows something.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "devserver/Door.h"
#include "fuzz/FuzzCheck.h"
#include "platform/foundation/Text.h"

namespace {

bool writesAsJson(const std::string& text)
{
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

bool isPlainDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    // A field the door lets through writes back, whatever its name; one it
    // refuses for its bytes would not have.
    const std::pair<const char*, const char*> fields[] = {
        {"/webapi/Article/Comment", "Detail"}, {"/api/Pay/GenerateOrders", "Price"}, {"/api/Pay/GenerateOrders", "Count"},
        {"/api/User/QueryAddress", "Page"},   {"/api/Device/SaveDetailInfo", "Misc"},
    };
    for (const auto& [route, name] : fields) {
        devserver::RecordedRequest request;
        request.path = route;
        request.formFields.emplace_back(name, text);
        const bool passed = !devserver::Door::check(request);
        if (passed)
            FUZZ_CHECK(writesAsJson(text));
    }
    devserver::RecordedRequest named;
    named.queryParams.emplace_back(text, "1");
    if (!devserver::Door::check(named))
        FUZZ_CHECK(writesAsJson(text));
    if (text.size() <= devserver::Door::kLongestText)
        FUZZ_CHECK(!devserver::Door::check(named) == writesAsJson(text));

    // Money: digits, a point and one or two more digits at most; the cents
    // written back with two decimals read as the same amount, and as the same
    // text when it was written so.
    if (const auto cents = devserver::plain::cents(text)) {
        FUZZ_CHECK(*cents >= 0);
        const std::size_t point = text.find('.');
        FUZZ_CHECK(isPlainDigits(text.substr(0, point)));
        FUZZ_CHECK(point == std::string::npos || (isPlainDigits(text.substr(point + 1)) && text.size() - point <= 3));
        char written[32];
        std::snprintf(written, sizeof written, "%lld.%02lld", *cents / 100, *cents % 100);
        FUZZ_CHECK(devserver::plain::cents(written) == cents);
        // One written form: the whole part is the number it means, no zeros before it.
        FUZZ_CHECK(text.substr(0, point) == std::to_string(*cents / 100));
        FUZZ_CHECK(devserver::plain::decimal(*cents) == written);
    }
    if (const auto number = devserver::plain::number(text, 1'000'000)) {
        FUZZ_CHECK(isPlainDigits(text) && *number <= 1'000'000);
        FUZZ_CHECK(text == std::to_string(*number));
    }

    // A written text shows something: what shows nothing around it changes
    // nothing, and a letter or digit always shows.
    const bool written = devserver::plain::written(text);
    FUZZ_CHECK(!written || !text.empty());
    if (platform::text::isValidUtf8(text))
        FUZZ_CHECK(devserver::plain::written(" \u200B\u3000" + text + "\u3164\u2800\u00AD\n") == written);
    for (char c : text)
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            FUZZ_CHECK(written);
    return 0;
}
