/*
 * Tests the subject page, a collection with a cover, an introduction and a goods grid, all filled
 * from one paged endpoint. SetUp launches the app and selects the mall tab at index 2. settle
 * waits for requests, runs the clock for the page's refresh end delay, then waits again for the
 * requests that delay started. A reply is set before each open or pull, so the request that
 * follows gets it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/PagedList.h"
#include "mall/DuzedudaZozaFeaturesDetailIntroductionCCell.h"
#include "mall/DuzedudaZozaFeaturesDetailViewController.h"
#include "mall/DuzedudaZozaGoodsDetailViewController.h"
#include "platform/graphics/Font.h"
#include "platform/testing/Wait.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "tests/support/AppHarness.h"
#include "tests/server/ServerArrivals.h"

namespace {

using nlohmann::json;
using Subject = DuzedudaZozaFeaturesDetailViewController;

// The subject endpoint; every reply in this file is set on it.
constexpr const char* kSubjectPath = "/api/Merchant/GetSujectsDatail";

// Ids run from from to from + count - 1, so subjectGoods(2, 21) gives goods 21 and 22, and each
// URL carries its id.
json subjectGoods(int count, int from = 1)
{
    json list = json::array();
    for (int i = from; i < from + count; ++i)
        list.push_back({{"ProductId", i}, {"Title", "货" + std::to_string(i)}, {"PresentPrice", "1"},
                        {"Url", "http://127.0.0.1:1/goods?Id=" + std::to_string(i)}, {"IsCollect", 0}, {"Image", ""}});
    return list;
}

class SubjectPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.launch();
        EXPECT_TRUE(app.ui().selectTab(2));
        settle();
    }
    // Stopping the server on teardown ends its handler before the next fixture launches another.
    void TearDown() override { app.stopServer(); }

    void setReply(const json& reply) { app.server().setReply(kSubjectPath, 200, reply.dump()); }
    void settle()
    {
        EXPECT_TRUE(platform::testing::waitForRequests());
        app.ui().wait(Subject::kRefreshEndDelay);
        // The requests that moving the clock started, as a pull does when its
        // strip has slid back, are answered before the test reads on.
        EXPECT_TRUE(platform::testing::waitForRequests());
    }
    // The root is taken to be a tab controller whose third tab is a navigation controller; .at(2)
    // throws if there are fewer tabs, and a failed cast yields null.
    std::shared_ptr<platform::NavigationController> mallStack()
    {
        auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController());
        return std::dynamic_pointer_cast<platform::NavigationController>(tabs->viewControllers().at(2));
    }
    std::shared_ptr<Subject> open()
    {
        auto subject = std::make_shared<Subject>();
        subject->navigationBarTitle = "春茶季";
        subject->sid = "21";
        mallStack()->pushViewController(subject, false);
        settle();
        return subject;
    }
    int items(Subject& subject, int section)
    {
        return subject.numberOfItemsInSection(*subject.collectionView(), section);
    }
    // Section 1, item 0 is the introduction cell; the height comes from the page's layout
    // delegate, not from a laid-out cell.
    double introductionHeight(Subject& subject)
    {
        auto collection = subject.collectionView();
        return subject.sizeForItemAtIndexPath(*collection, *collection->collectionViewLayout(), {1, 0}).height;
    }

    AppHarness app;
};

TEST_F(SubjectPageTest, CoverIntroductionAndGoodsFollowTheReplyPageByPage)
{
    setReply({{"Data", {{"Subject", {{"SubImage", "http://127.0.0.1:1/cover.jpg"}, {"Detail", "好茶"}}},
                        {"SubjectProducts", subjectGoods(5)}}}});
    auto subject = open();
    auto asked = app.server().requestsTo(kSubjectPath);
    ASSERT_EQ(asked.size(), 1u);
    // sid becomes SubId, and the first request asks for page 1 with 20 per page.
    EXPECT_EQ(asked[0].query, "NewsPaperCodeIdx=1&SubId=21&Page=1&PageSize=20");
    EXPECT_TRUE(app.ui().shows("春茶季"));
    EXPECT_EQ(items(*subject, Subject::kCoverSection), 1);
    EXPECT_EQ(items(*subject, Subject::kIntroductionSection), 1);
    // A separator follows every two tiles, so 5 goods need 2 separators and the grid holds 7
    // items.
    EXPECT_EQ(items(*subject, Subject::kGoodsSection), 7); // tile, tile, separator, tile, tile, separator, tile
    // One word is one line of the default text font, plus 30.
    EXPECT_DOUBLE_EQ(introductionHeight(*subject), platform::Font::system(12).lineHeight() + 30);

    // The introduction shows its text alone, with 5 points between lines.
    subject->collectionView()->layoutIfNeeded();
    auto introduction = std::dynamic_pointer_cast<DuzedudaZozaFeaturesDetailIntroductionCCell>(
        subject->collectionView()->cellForItemAtIndexPath({1, 0}));
    ASSERT_TRUE(introduction);
    EXPECT_EQ(introduction->introductionLabel->text(), "好茶");
    ASSERT_TRUE(introduction->introductionLabel->attributedText());
    EXPECT_EQ(introduction->introductionLabel->attributedText()->runs().at(0).lineSpacing, 5);

    // A later page adds goods; one past the last leaves page and grid unchanged.
    setReply({{"Data", {{"SubjectProducts", subjectGoods(2, 21)}}}});
    // The second page's 2 goods join the first 5, giving the 7 recommend models checked below.
    subject->paging()->pullUp();
    settle();
    EXPECT_EQ(subject->recommendModels().size(), 7u);
    EXPECT_EQ(subject->singleImageModels.size(), 1u);
    // The empty page asked is page 3, but pageNumber stays 2 because nothing arrived.
    setReply({{"Data", {{"SubjectProducts", json::array()}}}});
    const auto pagesAsked = app.server().requestCount(kSubjectPath);
    subject->paging()->pullUp();
    settle();
    ASSERT_TRUE(platform::testing::receivedRequests(app.server(), kSubjectPath, pagesAsked + 1));
    EXPECT_EQ(subject->paging()->pageNumber(), 2);
    EXPECT_EQ(subject->recommendModels().size(), 7u);
    EXPECT_EQ(app.server().requestsTo(kSubjectPath).back().queryValue("Page"), "3");

    // A goods tile opens its goods page; the cover and the separators do nothing.
    subject->didSelectItemAtIndexPath(*subject->collectionView(), {0, 0});
    subject->didSelectItemAtIndexPath(*subject->collectionView(), {2, 2});
    EXPECT_EQ(mallStack()->topViewController(), subject);
    // In the grid, items 0 and 1 are goods 1 and 2, item 2 is a separator and item 3 is goods 3.
    // The opened page therefore shows id "3" and the title "货3".
    subject->didSelectItemAtIndexPath(*subject->collectionView(), {2, 3});
    app.ui().wait(1);
    auto page = std::dynamic_pointer_cast<DuzedudaZozaGoodsDetailViewController>(mallStack()->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->goodsId, "3");
    EXPECT_EQ(page->goodsTitle, "货3");
    EXPECT_EQ(page->sourceType, GoodsDetailSourceType::kMallList);
}

TEST_F(SubjectPageTest, ABlankOrMissingIntroductionIsHiddenAndAReplyWithoutDataShowsAnEmptyCover)
{
    struct Case {
        const char* name;
        json reply;
        int introductions;
        int goods;
    };
    // Whitespace-only or missing detail hides the introduction. A reply without Data still leaves
    // the cover item, and a long detail makes the introduction taller than two lines.
    const Case cases[] = {
        {"blank", {{"Data", {{"Subject", {{"Detail", " \t "}}}, {"SubjectProducts", subjectGoods(1)}}}}, 0, 1},
        {"missing detail", {{"Data", {{"Subject", json::object()}}}}, 0, 0},
        {"no data", {{"Code", 1}}, 0, 0},
        {"long text", {{"Data", {{"Subject", {{"Detail", std::string(600, 'a') + " end"}}}}}}, 1, 0},
    };
    // One page serves every case; each pull-down replaces what the previous case's reply left.
    auto subject = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setReply(c.reply);
        subject->paging()->pullDown();
        settle();
        EXPECT_EQ(items(*subject, Subject::kCoverSection), 1);
        EXPECT_EQ(items(*subject, Subject::kIntroductionSection), c.introductions);
        EXPECT_EQ(items(*subject, Subject::kGoodsSection), c.goods);
        if (c.introductions) {
            EXPECT_GT(introductionHeight(*subject), platform::Font::system(12).lineHeight() * 2 + 30);
        }
    }
}

} // namespace
