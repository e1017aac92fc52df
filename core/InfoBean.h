#pragma once

#include <string>

// A reply outcome record of the older account code.
struct InfoBean {
    std::string description;
    int errorCode = 0;
    int state = 0;
};
