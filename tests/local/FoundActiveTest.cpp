/*
 * These tests check how FoundActiveBO turns a reply's Data array into activity records and how
 * FoundActiveRoute chooses a page for a record. The list reader fills every field from its key and
 * turns numbers into strings. The slider reader keeps only id, kind, link, and the slider picture
 * as the image. Data that is not an array of objects gives no records. A kind of "1" routes to the
 * sign-up page and any other kind to the vote page, which keeps the opener it was given.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "local/FoundActiveBO.h"
#include "local/FoundActiveRoute.h"
#include "local/FoundSignUpViewController.h"
#include "local/FoundVoteViewController.h"

using nlohmann::json;

TEST(FoundActiveRecordsTest, ListReplyFillsEveryFieldFromItsOwnKey)
{
    json data = json::array({
        {{"ActivityID", 31}, {"ActivityType", 1}, {"Image", "http://img/31.jpg"}, {"ActivityName", "亲子跑"},
         {"RegistActivityType", "报名中"}, {"ActivityAddress", "东湖"}, {"Cost", 20.5}, {"Url", "http://vote/a/31"},
         {"SilderImage", "http://img/s31.jpg"}},
        {{"ActivityID", "32"}, {"ActivityAddress", nullptr}},
    });
    auto records = FoundActiveBO::getFoundActiveListData(data);
    ASSERT_EQ(records.size(), 2u);
    const FoundActiveVO& first = *records[0];
    EXPECT_EQ(first.ActiveID, "31");
    EXPECT_EQ(first.ActivityType, "1");
    EXPECT_EQ(first.ActiveImgUrl, "http://img/31.jpg");
    EXPECT_EQ(first.ActiveTitle, "亲子跑");
    EXPECT_EQ(first.ActiveDes, "报名中");
    EXPECT_EQ(first.ActiveAdd, "东湖");
    // The number 20.5 under Cost becomes the text "20.5".
    EXPECT_EQ(first.ActivePer, "20.5");
    EXPECT_EQ(first.ActiveUrl, "http://vote/a/31");
    // ActiveTypeValue is "12" on every record whatever the reply holds.
    EXPECT_EQ(first.ActiveTypeValue, "12");
    EXPECT_EQ(records[1]->ActiveID, "32");
    // A null address and a missing kind both become empty strings.
    EXPECT_EQ(records[1]->ActiveAdd, "");
    EXPECT_EQ(records[1]->ActivityType, "");
    EXPECT_EQ(records[1]->ActiveTypeValue, "12");
}

TEST(FoundActiveRecordsTest, SliderReplyReadsOnlyIdKindSliderPictureAndAddress)
{
    json data = json::array({{{"ActivityID", 5}, {"ActivityType", "0"}, {"SilderImage", "http://img/s5.jpg"},
                              {"Image", "http://img/5.jpg"}, {"ActivityName", "投票"}, {"Url", "http://vote/a/5"}}});
    auto records = FoundActiveBO::getFoundSilderListData(data);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->ActiveID, "5");
    EXPECT_EQ(records[0]->ActivityType, "0");
    // The slider picture, not Image, fills ActiveImgUrl, and the name is not read.
    EXPECT_EQ(records[0]->ActiveImgUrl, "http://img/s5.jpg");
    EXPECT_EQ(records[0]->ActiveUrl, "http://vote/a/5");
    EXPECT_EQ(records[0]->ActiveTitle, "");
    EXPECT_EQ(records[0]->ActiveTypeValue, "12");
}

TEST(FoundActiveRecordsTest, DataOfAnotherShapeGivesNoRecords)
{
    // An empty array, null, a single object, a string, and an array without any objects all give
    // no records.
    for (const json& data : {json::array(), json(nullptr), json::object({{"ActivityID", 1}}), json("x"),
                             json::array({1, "a", nullptr, json::array()})}) {
        SCOPED_TRACE(data.dump());
        EXPECT_TRUE(FoundActiveBO::getFoundActiveListData(data).empty());
        EXPECT_TRUE(FoundActiveBO::getFoundSilderListData(data).empty());
    }
}

TEST(FoundActiveRouteTest, KindChoosesThePageAndTheVotePageHearsItsOpener)
{
    struct Case {
        json kind;
        unsigned opener;
        bool signUp;
    };
    // A trailing space still counts as sign-up, but "11" and an empty string do not. A null case
    // leaves the key out entirely and routes to the vote page.
    const Case cases[] = {
        {1, FoundVoteViewController::kFromCityList, true},
        {"1", FoundVoteViewController::kFromMyActivities, true},
        {"1 ", FoundVoteViewController::kFromDiscover, true},
        {0, FoundVoteViewController::kFromCityList, false},
        {2, FoundVoteViewController::kFromDiscover, false},
        {"", FoundVoteViewController::kFromMyActivities, false},
        {"11", FoundVoteViewController::kFromDiscover, false},
        {nullptr, FoundVoteViewController::kFromCityList, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.dump() + " from " + std::to_string(c.opener));
        json item = {{"ActivityID", 7}, {"Url", "http://vote/a/7"}};
        if (!c.kind.is_null())
            item["ActivityType"] = c.kind;
        // at(0) throws if the reader returned no record.
        auto record = FoundActiveBO::getFoundActiveListData(json::array({item})).at(0);
        auto screen = FoundActiveRoute::screenFor(record, c.opener);
        if (c.signUp) {
            auto page = std::dynamic_pointer_cast<FoundSignUpViewController>(screen);
            ASSERT_TRUE(page);
            EXPECT_EQ(page->foundActiveVO(), record);
        } else {
            auto page = std::dynamic_pointer_cast<FoundVoteViewController>(screen);
            ASSERT_TRUE(page);
            EXPECT_EQ(page->foundActiveVO(), record);
            EXPECT_EQ(page->previousInterface(), c.opener);
        }
    }
}
