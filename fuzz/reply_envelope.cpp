// The reply envelope ("Code", "Message", "Data") that registration, the SMS
// code and the other account requests are read through, and the error-marker
// check of the older services. The input's first byte picks the service key.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/ConnectionManager.h"
#include "core/ReplyCode.h"
#include "fuzz/FuzzCheck.h"
#include "platform/foundation/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static constexpr std::string_view kServiceKeys[] = {"Data", "e", "", "result"};
    const std::string_view serviceKey = kServiceKeys[data[0] % 4];
    const std::string_view reply(reinterpret_cast<const char*>(data + 1), size - 1);

    const ParseResultBean envelope = ConnectionManager::TestTsou(reply);
    const ParseResultBean again = ConnectionManager::TestTsou(reply);
    FUZZ_CHECK(envelope.resultCode == again.resultCode && envelope.resultMsg == again.resultMsg);
    // Anything but a JSON object is no envelope: no code, no words, no data,
    // and never a success.
    const nlohmann::json parsed = platform::json::parse(reply).value_or(nullptr);
    if (!parsed.is_object())
        FUZZ_CHECK(envelope.resultCode.is_null() && envelope.resultMsg.empty() && !envelope.resultData.has_value());
    FUZZ_CHECK(!ReplyCode::isSuccess(envelope.resultCode) || platform::json::hasMember(parsed, "Code"));
    const ParseResultBean checked = ConnectionManager::errorTest(reply, serviceKey);
    FUZZ_CHECK(checked.isErrorExist == 0 || checked.isErrorExist == 1);
    (void)ConnectionManager::errorTestTsou(reply);
    return 0;
}
