#pragma once

#include <string>
#include <string_view>
#include <vector>

// The telephone numbers of a text that lists them separated by ",", as server
// pages and records give them. Each keeps only what can be dialled (digits,
// "+" and "-"), so blanks inside or around a number never break a call and no
// other character can reach the phone's dialler; a piece left empty is no number.
class PhoneNumbers {
public:
    static std::vector<std::string> dialable(std::string_view list);
};
