// The prepayment reply that the payment chooser hands on to a payment app, and
// the price texts the order screens count in cents. The input's first byte
// picks the method the reply is read for.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "orders/OrderMoney.h"
#include "orders/PrePayReply.h"
#include "platform/foundation/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static constexpr std::string_view kPayWays[] = {"WX", "ZFB", "wx", ""};
    const std::string_view payWay = kPayWays[data[0] % 4];
    const std::string_view reply(reinterpret_cast<const char*>(data + 1), size - 1);

    const PrePayReply read = PrePayReply::read(reply, payWay);
    // A payment app is only ever given whole values.
    if (read.outcome == PrePayReply::Outcome::WeChat)
        FUZZ_CHECK(!read.weChatRequest.partnerId.empty() && !read.weChatRequest.prepayId.empty()
                   && !read.weChatRequest.package.empty() && !read.weChatRequest.nonceStr.empty()
                   && !read.weChatRequest.sign.empty());
    if (read.outcome == PrePayReply::Outcome::Alipay) {
        FUZZ_CHECK(!read.alipayOrder.empty());
        // The order string is the server's text or number, never a boolean or a container read as text.
        const auto parsed = platform::json::parse(reply);
        FUZZ_CHECK(parsed);
        const auto& package = platform::json::member(platform::json::member(*parsed, "Data"), "Package");
        FUZZ_CHECK(package.is_string() || package.is_number());
    }

    const long long cents = OrderMoney::cents(std::string(reply));
    FUZZ_CHECK(cents <= OrderMoney::kLargestCents && cents >= -OrderMoney::kLargestCents);
    (void)OrderMoney::priceText(OrderMoney::total(std::string(reply), 99, std::string(reply)));
    return 0;
}
