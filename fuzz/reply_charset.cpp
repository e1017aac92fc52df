// Reply text in a declared character set other than UTF-8, as a request
// decodes it. The first byte picks the character set, the rest is the reply.
// Whatever the bytes, the text given to the app is valid UTF-8 or none; a
// single-byte set decodes every byte.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/TextEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static constexpr std::string_view kCharsets[] = {"GBK",       "GB18030",     "BIG5",     "UTF-16",
                                                     "SHIFT_JIS", "EUC-JP",      "ISO-2022-JP", "ISO-8859-1",
                                                     "ASCII",     "no-such-set"};
    const std::string_view charset = kCharsets[data[0] % std::size(kCharsets)];
    const std::vector<std::uint8_t> reply(data + 1, data + size);

    const auto text = platform::text::decodeBytes(reply, charset);
    if (text)
        FUZZ_CHECK(platform::text::isValidUtf8(*text));
    if (charset == "ISO-8859-1")
        FUZZ_CHECK(text && text->size() >= reply.size());
    if (charset == "no-such-set")
        FUZZ_CHECK(!text);
    return 0;
}
