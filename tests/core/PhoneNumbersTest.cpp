/*
 * Checks PhoneNumbers::dialable. The list splits at commas, each entry keeps only digits, "+" and
 * "-", and any entry left empty is dropped. For example, "tel:1;2#*" gives the single number "12".
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PhoneNumbers.h"

TEST(PhoneNumbersTest, KeepOnlyDialCharactersOfEachNumber)
{
    struct Case {
        const char* list;
        std::vector<std::string> numbers;
    };
    const Case cases[] = {
        {"0574-87654321", {"0574-87654321"}},
        {"0574-1, 138 0013 8000", {"0574-1", "13800138000"}},
        {" +86 138\t0013\n8000 ", {"+8613800138000"}},
        {"1,,2", {"1", "2"}},
        {"tel:1;2#*", {"12"}},
        {"", {}},
        {" , ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(PhoneNumbers::dialable(c.list), c.numbers);
    }
}
