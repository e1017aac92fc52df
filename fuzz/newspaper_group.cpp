// The newspaper group's settings reply, which sets the theme colour and the
// login-first and registration SMS switches at every launch. A colour comes
// out showable or empty (the default colour); nothing comes from a reply that
// is not a success envelope.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/NewspaperGroupReply.h"
#include "core/ReplyCode.h"
#include "fuzz/FuzzCheck.h"
#include "platform/foundation/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const NewspaperGroupReply settings = NewspaperGroupReply::read(text);
    if (settings.themeColor)
        FUZZ_CHECK(settings.themeColor->empty() || NewspaperGroupReply::isShowableColor(*settings.themeColor));
    const nlohmann::json& loginFirst = settings.loginFirst;
    FUZZ_CHECK(loginFirst.is_null() || loginFirst.is_string() || loginFirst.is_number() || loginFirst.is_boolean());
    if (settings.themeColor || !loginFirst.is_null() || settings.sendRegistSMS) {
        const auto reply = platform::json::parse(text);
        FUZZ_CHECK(reply && ReplyCode::of(*reply) == 0);
        FUZZ_CHECK(platform::json::member(*reply, "Data").is_object());
    }
    return 0;
}
