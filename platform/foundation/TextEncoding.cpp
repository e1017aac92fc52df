#include "platform/foundation/TextEncoding.h"

#include <cerrno>
#include <iconv.h>

#include "platform/foundation/Text.h"

namespace platform::text {

std::optional<std::string> decodeAsUtf8(const std::vector<uint8_t>& bytes)
{
    std::string text(bytes.begin(), bytes.end());
    if (!isValidUtf8(text))
        return std::nullopt;
    return text;
}

std::optional<std::string> decodeBytes(std::span<const uint8_t> bytes, std::string_view encoding)
{
    std::string name(encoding);
    std::size_t skip = 0;
    if (toUpper(name) == "UTF-16") {
        // Unicode's rule for unmarked UTF-16 is big-endian; glibc would take the
        // machine's order instead, so the byte-order mark is read here.
        bool little = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
        bool big = bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF;
        name = little ? "UTF-16LE" : "UTF-16BE";
        skip = little || big ? 2 : 0;
    }
    iconv_t converter = iconv_open("UTF-8", name.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;

    std::string out;
    std::vector<char> input(bytes.begin() + static_cast<std::ptrdiff_t>(skip), bytes.end());
    char* in = input.data();
    size_t inLeft = input.size();
    char buffer[4096];
    bool ok = true;
    // The final call with no input flushes a stateful encoding (ISO-2022-JP)
    // back to its initial shift state.
    for (bool flushing = false;;) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t result = flushing ? iconv(converter, nullptr, nullptr, &outPtr, &outLeft)
                                 : iconv(converter, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, outPtr);
        if (result != static_cast<size_t>(-1)) {
            if (flushing)
                break;
            flushing = true;
            continue;
        }
        if (errno == E2BIG)
            continue;
        ok = false; // EILSEQ: an invalid sequence; EINVAL: the bytes end inside one.
        break;
    }
    iconv_close(converter);
    if (!ok || !isValidUtf8(out))
        return std::nullopt;
    return out;
}

} // namespace platform::text
