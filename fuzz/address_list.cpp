// The address book's page reply: the addresses of "Data"."Data", each filled
// by key, with the default mark and the texts the rows and the delete call use.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "mall/MallRecords.h"
#include "orders/AddressesListTModel.h"
#include "platform/foundation/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const nlohmann::json reply = platform::json::parse(input).value_or(nullptr);
    const nlohmann::json& list = platform::json::member(platform::json::member(reply, "Data"), "Data");
    const auto addresses = MallRecords::listOf<AddressesListTModel>(list);
    FUZZ_CHECK(addresses.size() <= (list.is_array() ? list.size() : 0));
    for (const auto& address : addresses) {
        const bool marked = address->isDefaultAddress();
        FUZZ_CHECK(!marked || platform::json::textValue(address->IsDefault) == "1" || address->IsDefault == true);
        for (const auto* field : {&address->ID, &address->Name, &address->PhoneNum, &address->ZipCode,
                                  &address->Address, &address->IsDefault})
            (void)platform::json::textValue(*field);
    }
    return 0;
}
