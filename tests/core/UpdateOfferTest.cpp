/*
 * Launches the app with a faked newspaper info reply and checks the update offer built from its
 * VerList. The offer is an alert, shown only for the first type-1 entry and only when that entry's
 * version is newer than the build, compared part by part. Its go button opens the entry's link
 * only when the link is a web address. The last test sends alerts of other tags to the app
 * delegate and checks the stored iRate value, its counter, and whether the review link opens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CommonInstance.h"
#include "core/RQAppDelegate.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LaunchSupport.h"

namespace {

constexpr const char* kInfoPath = "/api/NewsPaper/GetNewsPaperInfo/1";

// VerList is pasted in as raw JSON, so callers can pass an array, an empty array or a value that
// is not an array.
std::string infoWithVersions(const std::string& verList)
{
    return R"({"Uid":1,"Name":"霁川融媒","VerList":)" + verList + "}";
}

// One entry of TypeId 1 whose link defaults to an http address, so only the version varies between
// cases.
std::string oneVersion(const std::string& ver, const std::string& url = "http://example.com/get")
{
    return infoWithVersions(R"([{"Ver":")" + ver + R"(","TypeId":1,"Url":")" + url + R"(","Info":"新版本"}])");
}

} // namespace

TEST(UpdateOfferTest, OffersOnlyAVersionNewerPartByPart)
{
    // The build is 3.2.01.
    struct Case {
        const char* ver;
        bool offered;
    };
    const Case cases[] = {
        {"3.2.02", true}, {"4.0", true},     {"3.3", true},     {"3.10", true},  {"3.2.01.1", true},
        {"3.2.1", false}, {"3.2.01", false}, {"3.2", false},    {"3.1.99", false}, {"2.9.9", false},
        {"", false},      {"abc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ver);
        // A fresh harness per case, so one case's alert or stored values do not reach the next.
        AppHarness app;
        app.server().setReply(kInfoPath, 200, oneVersion(c.ver));
        app.launch();
        EXPECT_EQ(app.ui().alert() != nullptr, c.offered);
        // The address is kept whether or not the version is offered.
        EXPECT_EQ(app.delegate()->downLink, "http://example.com/get");
        if (c.offered) {
            // The offer is answered with the ignore button, which the next test but one shows
            // opens nothing.
            ASSERT_TRUE(app.ui().answerAlert("忽略"));
        }
    }
}

TEST(UpdateOfferTest, TheAlertShowsTheFirstEntryOfTypeOneAndOpensItsWebLink)
{
    AppHarness app;
    // The TypeId 2 entry is skipped even at 9.0, the string "1" counts as type 1, and the later
    // 5.0 entry is not used even though it is newer.
    app.server().setReply(kInfoPath, 200, infoWithVersions(R"([
        {"Ver":"9.0","TypeId":2,"Url":"http://example.com/other","Info":"other"},
        {"Ver":"3.2.02","TypeId":"1","Url":"https://example.com/new","Info":"修复问题\\n\\r提升速度"},
        {"Ver":"5.0","TypeId":1,"Url":"http://example.com/later","Info":"later"}])"));
    app.launch();

    auto alert = app.ui().alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->tag(), 102);
    EXPECT_EQ(alert->title(), "提示");
    // The JSON escapes decode Info to text holding a backslash-n backslash-r pair, and the alert
    // shows that pair as one real newline.
    EXPECT_EQ(alert->message(), "修复问题\n提升速度");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"前往", "忽略"}));
    ASSERT_TRUE(app.ui().answerAlert("前往"));
    EXPECT_EQ(platform::Application::shared().openedURLs(), std::vector<std::string>{"https://example.com/new"});
    // Following the link also stores iRate as 1.
    EXPECT_EQ(LaunchSupport::stored("iRate"), "1");
}

TEST(UpdateOfferTest, IgnoringOrALinkThatIsNotAWebAddressOpensNothing)
{
    struct Case {
        const char* url;
        const char* button;
    };
    // The first case uses the ignore button with an http link. The others use the go button with a
    // link that is not http or https, or is empty. None of them opens anything.
    const Case cases[] = {
        {"http://example.com/get", "忽略"},
        {"weixin://dl/business", "前往"},
        {"javascript:alert(1)", "前往"},
        {"", "前往"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        AppHarness app;
        app.server().setReply(kInfoPath, 200, oneVersion("4.0", c.url));
        app.launch();
        ASSERT_TRUE(app.ui().answerAlert(c.button));
        EXPECT_TRUE(platform::Application::shared().openedURLs().empty());
    }
}

TEST(UpdateOfferTest, NoOfferWithoutAVersionOfTypeOneOrARecord)
{
    // None of these gives a type-1 entry: an empty list, only type 2, a VerList that is a string,
    // and a reply that is not JSON. downLink stays empty for each.
    const std::string replies[] = {
        infoWithVersions("[]"),
        infoWithVersions(R"([{"Ver":"9.0","TypeId":2,"Url":"http://example.com/x","Info":"x"}])"),
        infoWithVersions(R"("4.0")"),
        "<html>502</html>",
    };
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply);
        AppHarness app;
        app.server().setReply(kInfoPath, 200, reply);
        app.launch();
        EXPECT_FALSE(app.ui().alert());
        EXPECT_EQ(app.delegate()->downLink, "");
    }

    SCOPED_TRACE("connection closed");
    AppHarness app;
    // The connection is closed instead of answered, so the request fails without any reply.
    app.server().closeConnection(kInfoPath);
    app.launch();
    EXPECT_FALSE(app.ui().alert());
    EXPECT_EQ(app.ui().overlayText(), ""); // the network warning shows only over a progress overlay
    // The shared record keeps an empty version list after the failure.
    EXPECT_TRUE(CommonInstance::instance().newsPaperInfoBean->verList.empty());
}

TEST(UpdateOfferTest, UntaggedAlertsOfTheDelegateAreRatingAnswers)
{
    struct Case {
        int tag;
        int button;
        const char* iRate;
        int iRatNum; // a first launch leaves the counter in memory at 0
        bool opensReview;
    };
    // Tags 0 and 7 act alike, as rating answers. Button 0 stores 100; button 1 stores 100 and
    // opens the review link; button 2 stores 3 and sets the counter to 3; button 3 stores 1. Tag
    // 1000 with button 1 stores 1 and opens nothing.
    const Case cases[] = {
        {0, 0, "100", 0, false}, {0, 1, "100", 0, true}, {0, 2, "3", 3, false}, {0, 3, "1", 0, false},
        {7, 1, "100", 0, true},  {1000, 1, "1", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tag " << c.tag << " button " << c.button);
        AppHarness app;
        app.launch();
        // An alert aimed at the app delegate, with four buttons so that indexes 0 to 3 can be
        // clicked.
        auto alert = std::make_shared<platform::AlertView>(
            "", "支付失败", std::weak_ptr<platform::AlertViewDelegate>(app.delegate()), "",
            std::vector<std::string>{"a", "b", "c", "d"});
        alert->setTag(c.tag);
        alert->show();
        alert->clickButtonAtIndex(c.button);

        EXPECT_EQ(LaunchSupport::stored("iRate"), c.iRate);
        EXPECT_EQ(app.delegate()->iRatNum, c.iRatNum);
        std::vector<std::string> opened;
        if (c.opensReview)
            opened.push_back(platform::Settings::value("StoreReviewUrl"));
        EXPECT_EQ(platform::Application::shared().openedURLs(), opened);
    }
}
