#pragma once

#include <optional>
#include <string>

// The text of a push message: an article's address, "#", then "&"-separated
// parts "key=value". The keys are not read; the first three parts give, by
// position, the article's type code, title and id, taken as they stand
// (no percent-decoding).
struct PushArticlePayload {
    std::string newsUrl;
    std::string newsType;
    std::string newsTitle;
    std::string newsID;

    // Nothing when the text has no "#" or fewer than three parts after it. A
    // part's value is its text between the first "=" and the next one (or the
    // end); a part without "=" has the empty value.
    static std::optional<PushArticlePayload> parse(const std::string& text);
};
