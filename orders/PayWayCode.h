#pragma once

// The codes of the payment methods. The server lists the methods it allows for
// an order in lower case ("PayWays"); the method the user chose is sent, and an
// order's "PayWay" is stored, in upper case. Codes are compared exactly.
namespace PayWayCode {

inline constexpr const char* kWeChatOffered = "wx";
inline constexpr const char* kAlipayOffered = "zfb";
inline constexpr const char* kWeChat = "WX";
inline constexpr const char* kAlipay = "ZFB";

} // namespace PayWayCode
