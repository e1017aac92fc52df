/*
 * Implements four byte-level text encoders, each a single pass over the input. They are
 * percent-encoding, Base64 through OpenSSL, HTML escaping of four characters, and its inverse.
 */
#include "core/NSString_StringUtil.h"

#include <openssl/evp.h>

#include <utility>
#include <vector>

namespace NSString_StringUtil {

std::string encodeAsURIComponent(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // This is the worst case, where every byte becomes three characters.
    out.reserve(text.size() * 3);
    for (unsigned char byte : text) {
        bool kept = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                    byte == '-' || byte == '_';
        if (kept) {
            out.push_back(static_cast<char>(byte));
        } else {
            out.push_back('%');
            // The high nibble comes first, then the low. A space gives "%20", and each byte of a
            // multibyte UTF-8 character is encoded on its own. Reading bytes as unsigned char
            // keeps bytes of 0x80 and up in range for the table.
            out.push_back(hex[byte >> 4]);
            out.push_back(hex[byte & 0x0F]);
        }
    }
    return out;
}

std::string base64encode(std::string_view text)
{
    // Empty input gives the empty text without calling OpenSSL.
    if (text.empty()) {
        return {};
    }
    // EVP_EncodeBlock writes 4 characters per started 3 bytes plus a closing NUL, hence the +1.
    // Five bytes take 4 * (7 / 3) + 1 = 9.
    std::vector<unsigned char> out(4 * ((text.size() + 2) / 3) + 1);
    int written = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    // The count returned leaves out the NUL, and a count that is not positive gives the empty
    // text.
    return std::string(reinterpret_cast<const char*>(out.data()), written > 0 ? static_cast<std::size_t>(written) : 0);
}

// One pass over the text, so an entity just written is never escaped again.
std::string escapeHTML(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

// One pass as well: a character just restored never joins the text after it
// into another entity, so "&amp;lt;" comes back as "&lt;" and not as "<".
std::string unescapeHTML(std::string_view text)
{
    static constexpr std::pair<std::string_view, char> entities[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&amp;", '&'}};
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        bool replaced = false;
        // Matching is tried only at '&'. Each entity starts with '&' and differs from the others
        // in its next character, so at most one can match.
        if (text[i] == '&') {
            for (const auto& [entity, character] : entities) {
                // substr stops at the end, so a cut-off "&lt" at the end never matches and is
                // copied as it stands.
                if (text.substr(i, entity.size()) == entity) {
                    out.push_back(character);
                    i += entity.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) {
            out.push_back(text[i++]);
        }
    }
    return out;
}

} // namespace NSString_StringUtil
