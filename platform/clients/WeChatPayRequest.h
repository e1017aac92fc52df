#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A payment handed to the WeChat app, as the server's prepay reply gives it.
struct WeChatPayRequest {
    std::string partnerId;
    std::string prepayId;
    std::string package;
    std::string nonceStr;
    std::uint32_t timeStamp = 0;
    std::string sign;
};

} // namespace platform
