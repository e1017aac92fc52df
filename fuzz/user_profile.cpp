// The user centre's profile reply and the weather service's reply.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/foundation/Json.h"
#include "user/UserInfoBO.h"
#include "user/WeatherInfo.h"

// The weather reader only runs on any bytes; for any body that parses as JSON, the profile reader
// given "Data" must return a record whose sex is one of the two texts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    (void)WeatherInfo::fromReply(body);
    const auto parsed = platform::json::parse(body);
    if (!parsed)
        return 0;
    const auto info = UserInfoBO::getUserInfoData(platform::json::member(*parsed, "Data"));
    FUZZ_CHECK(info && (info->userSex == "男" || info->userSex == "女"));
    return 0;
}
