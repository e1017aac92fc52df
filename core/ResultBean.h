#pragma once

#include <string>

// A reply outcome record of the older account code.
struct ResultBean {
    bool state = false;
    std::string message;
    std::string token;
};
