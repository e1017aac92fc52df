#pragma once

#include <string>

// The outcome part of a login reply, held by the user it describes.
struct ResultStateBean {
    bool state = false;
    int countNum = 0;
    std::string message;
    std::string token;
};
