/*
 * Splits a comma-separated list into numbers, keeping only digits, "+" and "-".
 */
#include "core/PhoneNumbers.h"

std::vector<std::string> PhoneNumbers::dialable(std::string_view list)
{
    std::vector<std::string> numbers;
    std::string number;
    auto finish = [&] {
        if (!number.empty())
            numbers.push_back(std::move(number));
        // Clearing after the move keeps the string usable; "1 2, ,3" gives "12" and "3".
        number.clear();
    };
    for (char c : list) {
        if (c == ',')
            finish();
        else if ((c >= '0' && c <= '9') || c == '+' || c == '-')
            number += c;
    }
    finish();
    return numbers;
}
