#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/ScrollModel.h"

using nlohmann::json;

TEST(ScrollModelTest, FillsFiveListsFromTheBannerKeys)
{
    struct Case {
        const char* name;
        json banners;
        json lists; // pictures, titles, links, flags, ids
    } cases[] = {
        {"every key",
         json::parse(R"([{"Image":"a.png","Title":"A","Url":"u1","IsCollect":1,"TypeIndex":7,"Idx":9},
                         {"Image":"b.png","Title":"B","Url":"u2","IsCollect":"0","TypeIndex":"8"}])"),
         json::parse(R"([["a.png","b.png"],["A","B"],["u1","u2"],[1,"0"],[7,"8"]])")},
        {"fallback keys",
         json::parse(R"([{"ImageUrl":"c.png","Description":"C","Url":"u3","Idx":5}])"),
         json::parse(R"([["c.png"],["C"],["u3"],[null],[5]])")},
        {"a missing key keeps its banner's slot",
         json::parse(R"([{"Url":"u4"},{"Image":"d.png","Title":null,"Idx":6},{"Title":"E","Url":"u5"}])"),
         json::parse(R"([[null,"d.png",null],[null,null,"E"],["u4",null,"u5"],[null,null,null],[null,6,null]])")},
        {"entries that are not dictionaries", json::parse(R"([3,{"Url":"u6"},[1]])"),
         json::parse(R"([[null],[null],["u6"],[null],[null]])")},
        {"not a list", json::parse(R"({"Image":"a.png"})"), json::parse("[[],[],[],[],[]]")},
        {"null", json(), json::parse("[[],[],[],[],[]]")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollModel model(c.banners);
        EXPECT_EQ(json(model.dataSourceArray), c.lists);
    }
    EXPECT_TRUE(ScrollModel().dataSourceArray.empty()) << "a model never filled has no lists";
}

TEST(ScrollModelTest, EntryToleratesShortAndMissingLists)
{
    ScrollModel model(json::parse(R"([{"Image":"a.png","Url":"u1"},{"Image":"b.png"}])"));
    EXPECT_EQ(ScrollModel::entry(model.dataSourceArray, ScrollModel::kLinks, 0), "u1");
    EXPECT_TRUE(ScrollModel::entry(model.dataSourceArray, ScrollModel::kLinks, 1).is_null());
    EXPECT_TRUE(ScrollModel::entry(model.dataSourceArray, ScrollModel::kLinks, 2).is_null());
    EXPECT_TRUE(ScrollModel::entry(ScrollModel().dataSourceArray, ScrollModel::kPictures, 0).is_null());
}
