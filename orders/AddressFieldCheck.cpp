#include "orders/AddressFieldCheck.h"

#include "core/NSString_CreateNewString.h"
#include "platform/foundation/Text.h"

namespace {

constexpr std::size_t kAddressCheckPhoneField = 1;
constexpr std::size_t kAddressCheckPhoneLength = 11;

} // namespace

std::string AddressFieldCheck::messageFor(const Fields& values, const Fields& labels)
{
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string& value = values[i];
        const bool blank = NSString_CreateNewString::judgeIsBlankStringWithString(value);
        // Only the length of a phone number is checked, counted in UTF-16 units
        // as the phone counts it; a number of blanks is the wrong length too.
        if (i == kAddressCheckPhoneField && !value.empty()
            && (blank || platform::text::utf16Length(value) != kAddressCheckPhoneLength))
            return labels[i] + "应为11位数字, 请正确填写后再提交！";
        if (blank)
            return labels[i] + "不能为空, 请正确填写后再提交！";
    }
    return {};
}
