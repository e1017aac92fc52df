#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/PushArticlePayload.h"

TEST(PushArticlePayloadTest, TakesTheAddressAndTheFirstThreePartsByPosition)
{
    struct Case {
        const char* text;
        std::optional<PushArticlePayload> expected;
    };
    const Case cases[] = {
        {"news/9.html#type=1&title=A&id=9", PushArticlePayload{"news/9.html", "1", "A", "9"}},
        // Keys are not read: misspelt or reordered keys still give type, title, id in that order.
        {"http://h/a.html#id=9&tpye=1&title=A", PushArticlePayload{"http://h/a.html", "9", "1", "A"}},
        // Parts after the third and pieces after the second "#" are ignored.
        {"a#type=2&title=B&id=3&more=4#c=5", PushArticlePayload{"a", "2", "B", "3"}},
        // A value ends at the next "="; a part without one has the empty value.
        {"a#type=1&title=A=B&id", PushArticlePayload{"a", "1", "A", ""}},
        // Values are kept as they were sent.
        {"a#type=1&title=%E4%B8%AD+x&id=", PushArticlePayload{"a", "1", "%E4%B8%AD+x", ""}},
        {"#&&", PushArticlePayload{"", "", "", ""}},
        {"news/9.html", std::nullopt},
        {"news/9.html#type=1&title=A", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = PushArticlePayload::parse(c.text);
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (!parsed)
            continue;
        EXPECT_EQ(parsed->newsUrl, c.expected->newsUrl);
        EXPECT_EQ(parsed->newsType, c.expected->newsType);
        EXPECT_EQ(parsed->newsTitle, c.expected->newsTitle);
        EXPECT_EQ(parsed->newsID, c.expected->newsID);
    }
}
