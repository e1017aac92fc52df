/*
 * Checks that a record derived from BaseModel fills only the members named in its own key table
 * from a parsed reply. Each value keeps the JSON type the reply gave it. The record stays empty
 * when the reply is null, not an object, or an empty object.
 */
#include <gtest/gtest.h>

#include <array>

#include "core/BaseModel.h"

namespace {

// A record of two server keys, as the mall's records declare theirs.
class PriceModel : public BaseModel {
public:
    nlohmann::json PresentPrice;
    nlohmann::json OnceMaxCount;

protected:
    nlohmann::json* slotForKey(std::string_view key) override
    {
        // Each entry pairs a server key with the member it fills, so a reply key missing here,
        // such as "Unknown" below, is expected to be ignored.
        static constexpr std::array<KeyEntry<PriceModel>, 2> keys{{
            {"PresentPrice", &PriceModel::PresentPrice},
            {"OnceMaxCount", &PriceModel::OnceMaxCount},
        }};
        return slotIn(*this, keys, key);
    }
};

} // namespace

TEST(BaseModelTest, FillsKnownKeysAsTheReplyHasThemAndIgnoresTheRest)
{
    PriceModel model;
    model.initWithDictionary(nlohmann::json::parse(R"({"PresentPrice": "12.50", "OnceMaxCount": 3, "Unknown": [1]})"));
    EXPECT_EQ(model.PresentPrice, "12.50");
    EXPECT_EQ(model.OnceMaxCount, 3);
    EXPECT_TRUE(model.OnceMaxCount.is_number());
}

TEST(BaseModelTest, NullOrNoObjectLeavesTheRecordEmpty)
{
    for (const char* reply : {"null", "[1, 2]", "\"text\"", "{}"}) {
        PriceModel model;
        model.initWithDictionary(nlohmann::json::parse(reply));
        EXPECT_TRUE(model.PresentPrice.is_null()) << reply;
        EXPECT_TRUE(model.OnceMaxCount.is_null()) << reply;
    }
}
