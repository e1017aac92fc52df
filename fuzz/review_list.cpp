// A page of the mall's reviews as the review list reads it: the list "Data"
// inside the object "Data", each element a review that a row shows.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "mall/DuzedudaZozaCommentListTCell.h"
#include "mall/DuzedudaZozaCommentListTModel.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"

namespace json = platform::json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto reply = json::parse(text);
    if (!reply)
        return 0;
    const nlohmann::json& list = json::member(json::member(*reply, "Data"), "Data");
    if (!list.is_array())
        return 0;
    static auto cell = DuzedudaZozaCommentListTCell::loadFromLayout();
    for (const auto& entry : list) {
        auto record = std::make_shared<DuzedudaZozaCommentListTModel>();
        record->initWithDictionary(entry);
        cell->setModel(record);
        // The stars light from the left, at most all five.
        bool dark = false;
        for (const auto& star : cell->gradeImageView) {
            const bool lit = star->image()->name() == "star_highlighted";
            FUZZ_CHECK(!(lit && dark));
            dark = dark || !lit;
        }
        const std::string date = json::textValue(record->PostDate);
        const std::string shown = DuzedudaZozaCommentListTCell::dateText(date);
        FUZZ_CHECK(platform::text::utf16Length(shown) <= 16 || shown == date);
    }
    return 0;
}
