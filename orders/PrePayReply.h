#pragma once

#include <string>
#include <string_view>

#include "platform/clients/WeChatPayRequest.h"

// The server's answer to "Pay/PrePay" for the chosen method, read as the
// payment chooser acts on it. A prepayment counts only when the reply is a JSON
// object whose "Code" is there and reads 0 and whose "Data" holds, non-empty,
// every value the chosen method hands on: for WeChat "Mch_Id", "PrePayID",
// "Package", "Nonce_Str", "Time_Stamp" (decimal digits within 32 bits) and
// "Sign"; for Alipay the signed order string "Package". Anything less is no
// prepayment, so no payment app is ever called with empty or made-up values.
struct PrePayReply {
    enum class Outcome {
        WeChat,      // weChatRequest is ready for the WeChat client
        Alipay,      // alipayOrder is ready for the Alipay client
        Refused,     // codes 10000 to 19999: message is the server's reason
        SessionEnded, // codes 40000 to 49999: the session has ended
        Nothing,     // anything else: nothing is shown
    };

    Outcome outcome = Outcome::Nothing;
    std::string message;
    platform::WeChatPayRequest weChatRequest;
    std::string alipayOrder;

    // `payWay` is the method chosen when the request was sent ("WX" or "ZFB").
    static PrePayReply read(std::string_view body, std::string_view payWay);
};
