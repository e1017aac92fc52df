// The text of a push message, as the app reads it when the message arrives or
// opens the app.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/PushArticlePayload.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto payload = PushArticlePayload::parse(text);
    if (!payload)
        return 0;
    // The article's address is the text before its first "#".
    FUZZ_CHECK(text.find('#') == payload->newsUrl.size());
    FUZZ_CHECK(text.starts_with(payload->newsUrl));
    return 0;
}
