#pragma once

#include <string>

namespace platform {

// The user record the web-shop client registers and signs into its pages.
struct WebShopUser {
    std::string userId;
    std::string userName;
    std::string nickName;
    std::string gender;
    std::string avatar;
    std::string telephone;
};

} // namespace platform
