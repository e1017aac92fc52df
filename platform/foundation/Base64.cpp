#include "platform/foundation/Base64.h"

#include <openssl/evp.h>

namespace platform::base64 {

std::string encode(const std::vector<uint8_t>& bytes)
{
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::optional<std::vector<uint8_t>> decode(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    // EVP_DecodeBlock skips blanks and is lax about padding; only the alphabet
    // with at most two "=" at the end is base64 here.
    for (char c : text.substr(0, text.size() - padding)) {
        bool inAlphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+'
                          || c == '/';
        if (!inAlphabet)
            return std::nullopt;
    }
    std::vector<uint8_t> out(text.size() / 4 * 3);
    int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (written < 0 || static_cast<std::size_t>(written) != out.size())
        return std::nullopt;
    // EVP_DecodeBlock counts the padding as decoded zero bytes.
    out.resize(out.size() - padding);
    return out;
}

} // namespace platform::base64
