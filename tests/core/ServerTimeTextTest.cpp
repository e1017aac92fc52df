#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/ServerTimeText.h"

namespace {

using nlohmann::json;

TEST(ServerTimeTextTest, ShowsTheFirstNineteenCharactersWithABlankAtTheSeparator)
{
    struct Case {
        json value;
        json shown;
    };
    const Case cases[] = {
        {"2026-03-01T10:20:30", "2026-03-01 10:20:30"},
        {"2026-03-01T10:20:30.123", "2026-03-01 10:20:30"},
        {"2026-03-01T10:20:30+08:00", "2026-03-01 10:20:30"},
        // Whatever stands at the separator's place is replaced.
        {"2026-03-01x10:20:30", "2026-03-01 10:20:30"},
        {"2026-03-01 10:20:30", "2026-03-01 10:20:30"},
        // Eighteen characters and fewer stay as they are.
        {"2026-03-01T10:20:3", "2026-03-01T10:20:3"},
        {"", ""},
        {"   ", "   "},
        // Characters are UTF-16 units: an emoji counts two.
        {"😀😀😀😀😀T10:20:30", "😀😀😀😀😀 10:20:30"},
        // Values that are not text are left alone.
        {20260301, 20260301},
        {nullptr, nullptr},
        {json::array({"2026-03-01T10:20:30"}), json::array({"2026-03-01T10:20:30"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(ServerTimeText::displayValue(c.value), c.shown);
    }
}

} // namespace
