/*
 * Parses a pushed article text shaped as URL, '#', then three '&'-separated key=value parts for
 * type, title and id, taken by position, not by key.
 */
#include "core/PushArticlePayload.h"

#include <vector>

#include "platform/foundation/Text.h"

namespace text = platform::text;

namespace {

std::string valueOf(const std::string& part)
{
    std::vector<std::string> pieces = text::split(part, "=");
    // A part without '=' gives the empty value.
    return pieces.size() < 2 ? std::string() : pieces[1];
}

} // namespace

std::optional<PushArticlePayload> PushArticlePayload::parse(const std::string& text)
{
    std::vector<std::string> pieces = text::split(text, "#");
    // Without a '#', or with fewer than three '&' parts, there is no payload. Parts past the third
    // are ignored.
    if (pieces.size() < 2)
        return std::nullopt;
    std::vector<std::string> parts = text::split(pieces[1], "&");
    if (parts.size() < 3)
        return std::nullopt;

    PushArticlePayload payload;
    payload.newsUrl = pieces[0];
    payload.newsType = valueOf(parts[0]);
    payload.newsTitle = valueOf(parts[1]);
    payload.newsID = valueOf(parts[2]);
    return payload;
}
