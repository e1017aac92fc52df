#pragma once

#include <string>
#include <string_view>

// Encoders of texts.
namespace NSString_StringUtil {

// Every UTF-8 byte but ASCII letters, digits, "-" and "_" as %XX (upper-case hex).
std::string encodeAsURIComponent(std::string_view text);
// The UTF-8 bytes in standard Base64 with "=" padding and no line breaks.
std::string base64encode(std::string_view text);
// < > & " as entities; the apostrophe stays.
std::string escapeHTML(std::string_view text);
// &lt; &gt; &quot; &amp; back to their characters; any other entity stays.
std::string unescapeHTML(std::string_view text);

} // namespace NSString_StringUtil
