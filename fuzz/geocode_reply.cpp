// The web geocoder's reply, whose province and city names pick the reader's
// city when the phone's own geocoder fails. A name comes only from a reply
// with places, and is text the app can show.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/GeocodeReply.h"
#include "core/JSONUtil.h"
#include "fuzz/FuzzCheck.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> body(data, data + size);
    const GeocodeReply place = GeocodeReply::read(body);
    FUZZ_CHECK(platform::text::isValidUtf8(place.province) && platform::text::isValidUtf8(place.city));
    if (!place.province.empty() || !place.city.empty()) {
        const nlohmann::json reply = JSONUtil::analyData(body).value_or(nullptr);
        const nlohmann::json& places = platform::json::member(reply, "Placemark");
        FUZZ_CHECK(places.is_array() && !places.empty());
    }
    return 0;
}
