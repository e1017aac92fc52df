#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CommonInstance.h"
#include "local/FoundActiveVO.h"
#include "local/FoundSignUpViewController.h"
#include "local/FoundUpViewController.h"
#include "local/FoundVoteViewController.h"
#include "local/MapViewController.h"
#include "news/ComListViewController.h"
#include "news/NavigationView.h"
#include "news/NewsWebViewController.h"
#include "news/ReplyView.h"
#include "platform/clients/ClientEvents.h"
#include "platform/clients/ShareClient.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/Wait.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextView.h"
#include "platform/ui/WebPages.h"
#include "platform/ui/WebView.h"
#include "tests/server/ServerArrivals.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LaunchSupport.h"

using platform::testing::waitFor;
using platform::testing::waitForRequests;
using platform::testing::markRequests;
using platform::testing::receivedNothing;

namespace {

// Session check the pages call: acceptToken sets its reply, and the tests count requests to it to
// see whether a link triggered a check.
constexpr const char* kActivityCheckPath = "/api/User/GetUserinfoByToken";
// loadsOf counts each evaluation of this script as one load of a page's web view; a freshly opened
// page shows a count of 1.
constexpr const char* kTouchCallout = "document.body.style.webkitTouchCallout='none';";

// The launched app with a signed-in reader, on whose news stack the tests
// push the activity pages of the stand-in server.
class ActivityPagesTest : public ::testing::Test {
protected:
    // Client events are cleared last, so the analytics recorded while launching and signing in
    // never count in a test's figures.
    void SetUp() override
    {
        app.launch();
        LaunchSupport::signInSampleReader();
        // This name goes into the sign-up form's UserName parameter; the form test overrides it
        // with characters that must be escaped.
        CommonInstance::instance().userBean.user_name = "13800138000";
        stack = app.ui().topScreen()->navigationController();
        root = stack->topViewController();
        pageUrl = app.server().url("/vote/Vote/Detail.html");
        platform::WebPage page;
        page.title = "霁川十大特色小吃评选";
        platform::WebPages::set(pageUrl, page);
        // Accepting by default is why a loaded address ends in Token=T-1 unless a case refuses the
        // token.
        acceptToken(true);
        platform::ClientEvents::shared().clear();
    }

    // Accepted replies carry Code 0 and Token T-1. Refused ones carry Code 40001 and a message,
    // and in the link test they keep the comments from opening.
    void acceptToken(bool accepted)
    {
        app.server().setReply(kActivityCheckPath, 200,
                              accepted ? R"({"Code":0,"Message":"","Token":"T-1"})"
                                       : R"({"Code":40001,"Message":"登录已失效"})");
    }

    // "31" shows up later as TypeIndex, ArticleId and the comments' tagID, and 亲子跑 in the share
    // text. Sign-up tests pass kind "1"; vote tests leave it empty.
    std::shared_ptr<FoundActiveVO> activity(const std::string& url, const std::string& kind = "")
    {
        auto record = FoundActiveVO::make(url, "31", "", "亲子跑", "报名中");
        record->ActivityType = kind;
        return record;
    }

    // Pushed without animation. After a second the test waits until the web view stops loading,
    // then allows half a second more before inspecting the page.
    void show(const std::shared_ptr<FoundActivePage>& page)
    {
        stack->pushViewController(page, false);
        app.ui().wait(1);
        EXPECT_TRUE(waitFor([&] { return !page->foundWebView()->isLoading(); }));
        app.ui().wait(0.5);
    }

    // The defaults, opened from the city list with no tag, are a case in which the page reports
    // its reading and shows the share and favourite buttons.
    std::shared_ptr<FoundVoteViewController> openVote(const std::shared_ptr<FoundActiveVO>& record,
                                                      unsigned opener = FoundVoteViewController::kFromCityList,
                                                      const std::string& tag = "")
    {
        auto page = std::make_shared<FoundVoteViewController>();
        page->setFoundActiveVO(record);
        page->setPreviousInterface(opener);
        page->setPUSHTag(tag);
        show(page);
        return page;
    }

    std::shared_ptr<FoundSignUpViewController> openSignUp(const std::shared_ptr<FoundActiveVO>& record)
    {
        auto page = std::make_shared<FoundSignUpViewController>();
        page->setFoundActiveVO(record);
        show(page);
        return page;
    }

    void backToRoot()
    {
        stack->popToRootViewControllerAnimated(false);
        app.ui().wait(1);
    }

    // std::count compares each evaluated script with kTouchCallout, so only exact copies of that
    // script count.
    static std::size_t loadsOf(const FoundActivePage& page)
    {
        const auto& scripts = page.foundWebView()->evaluatedScripts();
        return static_cast<std::size_t>(std::count(scripts.begin(), scripts.end(), kTouchCallout));
    }

    // Keeps, in recorded order, the attributes of each analytics "event" call with this name; an
    // empty vector means none were reported.
    static std::vector<nlohmann::json> analytics(const std::string& name)
    {
        std::vector<nlohmann::json> found;
        for (const auto& event : platform::ClientEvents::shared().of("analytics"))
            if (event.call == "event" && event.args["name"] == name)
                found.push_back(event.args["attributes"]);
        return found;
    }

    // Looks a button up by its image name anywhere on screen.
    bool showsButton(const std::string& image) { return app.ui().find(image) != nullptr; }

    AppHarness app;
    std::shared_ptr<platform::NavigationController> stack;
    std::shared_ptr<platform::ViewController> root;
    std::string pageUrl;
};

} // namespace

// Each case traces the token through loading and sharing. For pageUrl?Id=5, the token joins with
// "&" to give ?Id=5&Token=T-1, and the share cuts just before "Token=" to leave ?Id=5&. With no
// query it joins with "?". The MyToken=x case shows only the appended Token is cut. The other
// host's address passes through untouched.
TEST_F(ActivityPagesTest, PagesLoadTheTokenedAddressAndShareItCutBeforeTheToken)
{
    struct Case {
        std::string activeUrl;
        std::string loaded;
        std::string shared;
    };
    const Case cases[] = {
        {pageUrl, pageUrl + "?Token=T-1", pageUrl + "?"},
        {pageUrl + "?Id=5", pageUrl + "?Id=5&Token=T-1", pageUrl + "?Id=5&"},
        {pageUrl + "?Id=5&MyToken=x", pageUrl + "?Id=5&MyToken=x&Token=T-1", pageUrl + "?Id=5&MyToken=x&"},
        // Another host's page never gets the reader's session.
        {"http://example.com/vote.html?Id=5", "http://example.com/vote.html?Id=5", "http://example.com/vote.html?Id=5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.activeUrl);
        // Registers a blank page at each case's address without its query; when there is no "?",
        // find gives npos and substr keeps the whole string.
        platform::WebPages::set(c.activeUrl.substr(0, c.activeUrl.find('?')), platform::WebPage{});
        auto record = activity(c.activeUrl);
        // The same record opened twice: one token each time, and the record keeps its own address.
        for (int opening = 0; opening < 2; ++opening) {
            // Opening the same record twice must give one token each time, never two, and must
            // leave the record's own ActiveUrl as it was.
            auto vote = openVote(record);
            EXPECT_EQ(vote->pageUrl(), c.loaded);
            EXPECT_EQ(vote->foundWebView()->url(), c.loaded);
            EXPECT_EQ(FoundActivePage::shareAddress(vote->pageUrl()), c.shared);
            EXPECT_EQ(record->ActiveUrl, c.activeUrl);
            backToRoot();
        }
        auto signUp = openSignUp(record);
        EXPECT_EQ(signUp->foundWebView()->url(), c.loaded);
        EXPECT_EQ(record->ActiveUrl, c.activeUrl);
        backToRoot();
    }
}

// Openers from the city list, discover and my activities report ActivityRead and show the bar.
// Openers from a news list or the government window, both tagged NEWS, do neither. Every case
// shares with TypeIndex 31 and TypeValue 12.
TEST_F(ActivityPagesTest, TheVotePageTellsItsReadingOnlyForActivityListsAndOffersTheBarByTag)
{
    struct Case {
        unsigned opener;
        const char* tag;
        bool reads;
        bool bar;
    };
    const Case cases[] = {
        {FoundVoteViewController::kFromCityList, "", true, true},
        {FoundVoteViewController::kFromDiscover, "", true, true},
        {FoundVoteViewController::kFromMyActivities, "", true, true},
        {FoundVoteViewController::kFromNewsList, "NEWS", false, false},
        {FoundVoteViewController::kFromGovWindow, "NEWS", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        // Cleared per case, so the count holds only this opening's reading.
        platform::ClientEvents::shared().clear();
        auto vote = openVote(activity(pageUrl), c.opener, c.tag);
        EXPECT_EQ(analytics("ActivityRead").size(), c.reads ? 1u : 0u);
        if (c.reads) {
            EXPECT_EQ(analytics("ActivityRead").at(0), (nlohmann::json{{"VoteActivityRead", "31"}}));
        }
        EXPECT_EQ(showsButton("foundShareImg"), c.bar);
        EXPECT_EQ(showsButton("foundColImg.png"), c.bar);
        EXPECT_EQ(*vote->shareDic(), (nlohmann::json{{"TypeIndex", "31"}, {"TypeValue", "12"}}));
        backToRoot();
    }
    platform::ClientEvents::shared().clear();
    // Kind "1" opens the sign-up page, which reports SignupActivityRead instead and shows its own
    // button.
    auto signUp = openSignUp(activity(pageUrl, "1"));
    EXPECT_EQ(analytics("ActivityRead"), (std::vector<nlohmann::json>{{{"SignupActivityRead", "31"}}}));
    EXPECT_TRUE(showsButton("foundTubImg.png"));
}

TEST_F(ActivityPagesTest, TheVotePagesLinksCheckTheSessionOrOpenTheCommentsAndAnyOtherLoadsInPlace)
{
    struct Case {
        const char* link;
        bool accepted;
        bool loads;
        bool checks;
        bool comments;
    };
    const Case cases[] = {
        {"http://app.quelmora.local/", true, false, true, true},
        {"http://app.quelmora.local/", false, false, true, false},
        {"http://vote/", true, false, true, false},
        {"http://example.com/a/IsLogin", true, false, true, false},
        {"quelmora://app.quelmora.local/CheckLogin", true, false, true, false},
        {"http://vote", true, true, false, false},
        {"quelmora://app.quelmora.local/CheckLogin/", true, true, false, false},
        {"http://example.com/other.html", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.link) + (c.accepted ? "" : " with a refused token"));
        acceptToken(c.accepted);
        auto vote = openVote(activity(pageUrl));
        // The count taken before the tap shows exactly one new check; the mark lets
        // receivedNothing prove there were none.
        const std::size_t checks = app.server().requestCount(kActivityCheckPath);
        const auto mark = markRequests(app.server());
        EXPECT_EQ(vote->foundWebView()->tapLink(c.link), c.loads);
        app.ui().wait(1);
        if (c.checks) {
            EXPECT_EQ(app.server().requestCount(kActivityCheckPath) - checks, 1u);
        } else {
            EXPECT_TRUE(receivedNothing(app.server(), kActivityCheckPath, mark));
        }
        auto comments = std::dynamic_pointer_cast<ComListViewController>(stack->topViewController());
        EXPECT_EQ(static_cast<bool>(comments), c.comments);
        if (comments) {
            EXPECT_EQ(comments->pushTag, "FoundView");
            EXPECT_EQ(comments->tagID, "31");
        }
        // Any alert still open is cancelled so it cannot cover the next case.
        if (app.ui().alert())
            app.ui().answerAlert("取消");
        // The reader is signed in again before the next case, whatever the link did to the
        // session.
        LaunchSupport::signInSampleReader();
        backToRoot();
    }
}

// Expected loads: 1 on opening, 2 after a voteloginSuccess notification, 3 after a pushed page is
// popped, with the address still holding one token.
TEST_F(ActivityPagesTest, TheVotePageReloadsWhenItComesBackAndAfterAVoteLogin)
{
    auto vote = openVote(activity(pageUrl));
    EXPECT_EQ(loadsOf(*vote), 1u);
    platform::NotificationCenter::defaultCenter().post("voteloginSuccess");
    ASSERT_TRUE(waitFor([&] { return loadsOf(*vote) == 2; }));
    stack->pushViewController(std::make_shared<NewsWebViewController>(), false);
    app.ui().wait(1);
    stack->popViewControllerAnimated(false);
    ASSERT_TRUE(waitFor([&] { return loadsOf(*vote) == 3; }));
    EXPECT_EQ(vote->foundWebView()->url(), pageUrl + "?Token=T-1");

    // The sign-up page only hands the session to the page it shows.
    auto signUp = openSignUp(activity(pageUrl, "1"));
    // The sign-up page ignores this notification, so its count stays at 1.
    platform::NotificationCenter::defaultCenter().post("voteloginSuccess");
    app.ui().wait(1);
    EXPECT_EQ(loadsOf(*signUp), 1u);

    // Once the pages have gone, the notification reaches nobody.
    backToRoot();
    vote.reset();
    signUp.reset();
    // With both pages popped and released, posting again must reach no page; the test only
    // requires that this returns.
    platform::NotificationCenter::defaultCenter().post("voteloginSuccess");
}

// For both page kinds, a Weibo share must pass on the address without T-1, together with the
// activity's title. The server must receive TypeIndex 31, TypeValue 12 and ShareType 4, and its
// message must show as a toast.
TEST_F(ActivityPagesTest, AWeiboShareHandsOnTheAddressWithoutTheTokenAndReportsItsShareType)
{
    auto record = activity(pageUrl + "?Id=31");
    // The stand-in counts only requests to paths it answers.
    app.server().setReply("/webapi/Article/PostShare", 200, R"({"Result":1,"Message":"分享成功"})");
    for (bool signUp : {false, true}) {
        SCOPED_TRACE(signUp ? "sign-up page" : "vote page");
        std::shared_ptr<FoundActivePage> page = signUp ? std::shared_ptr<FoundActivePage>(openSignUp(record))
                                                       : openVote(record);
        page->shareAction();
        ASSERT_TRUE(app.ui().tap("新浪微博"));
        auto editors = platform::ClientEvents::shared().of("share");
        ASSERT_FALSE(editors.empty());
        const std::string asked = editors.back().args.dump();
        EXPECT_NE(asked.find(pageUrl + "?Id=31&"), std::string::npos) << asked;
        EXPECT_NE(asked.find("亲子跑"), std::string::npos) << asked;
        EXPECT_EQ(asked.find("T-1"), std::string::npos) << "the share never carries the token";
        // Taken per pass, because the vote page's report is already on record when the sign-up
        // page shares.
        const std::size_t before = app.server().requestCount("/webapi/Article/PostShare");
        // Answering 200 on behalf of the share client is what makes the page post its share
        // report.
        ASSERT_TRUE(platform::ShareClient::shared().answer(200));
        ASSERT_TRUE(waitForRequests());
        EXPECT_EQ(app.ui().toastText(), "分享成功");
        auto reports = app.server().requestsTo("/webapi/Article/PostShare");
        ASSERT_EQ(reports.size(), before + 1);
        EXPECT_EQ(reports.back().formValue("TypeIndex"), "31");
        EXPECT_EQ(reports.back().formValue("TypeValue"), "12");
        EXPECT_EQ(reports.back().formValue("ShareType"), "4");
        app.ui().wait(2);
        backToRoot();
    }
}

TEST_F(ActivityPagesTest, WithoutASessionEverySignUpActionOpensTheLoginAndSendsNothing)
{
    auto signUp = openSignUp(activity(pageUrl, "1"));
    // The session is dropped only after the page has loaded with a token. Each action must then
    // push LoginViewController, which is popped before the next action.
    CommonInstance::instance().isLogin = false;
    const auto mark = markRequests(app.server());
    const std::vector<std::function<void()>> actions = {
        [&] { signUp->CommentsAction(); },
        [&] { signUp->collectionAction(); },
        [&] { signUp->signUpAction(); },
        [&] { signUp->navView()->tubBtnAction(); },
    };
    for (std::size_t i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(i);
        actions[i]();
        app.ui().wait(1);
        EXPECT_EQ(stack->topViewController()->className(), "LoginViewController");
        stack->popViewControllerAnimated(false);
        app.ui().wait(1);
    }
    // Nothing at all may reach the server after the mark, whichever action ran.
    EXPECT_TRUE(receivedNothing(app.server(), mark));
}

// The name and id hold characters that must be percent-escaped as UTF-8: "#" becomes %23, "&" %26,
// "=" %3D, and 王 %E7%8E%8B. The form opens titled "报 名", with a space.
TEST_F(ActivityPagesTest, TheSignUpFormOpensTitledWithEveryValueEscaped)
{
    CommonInstance::instance().userBean.user_name = "王&小=明";
    auto record = activity(pageUrl, "1");
    record->ActiveID = "31#x";
    auto signUp = openSignUp(record);
    signUp->signUpAction();
    app.ui().wait(1);
    auto form = std::dynamic_pointer_cast<FoundUpViewController>(stack->topViewController());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->titleStr, "报 名");
    EXPECT_EQ(form->urlStr, app.server().url("/vote/") + "Activity/SignActivityPost?VoteTypeId=31%23x&Token=T-1"
                                                         "&NewsPaperGroupId=1&UserName=%E7%8E%8B%26%E5%B0%8F%3D%E6%98%8E");
}

TEST_F(ActivityPagesTest, ACommentIsPostedOnTheActivityAndAnAcceptedOneIsCounted)
{
    app.server().setReply("/webapi/Article/Comment", 200, R"({"Result":1,"Message":"评论成功"})");
    auto signUp = openSignUp(activity(pageUrl, "1"));
    // Only the empty text is refused with an alert; two spaces are posted as they are. That is why
    // two ActivityComment events are expected after the loop.
    for (const std::string text : {"", "  ", "好活动"}) {
        SCOPED_TRACE("[" + text + "]");
        const std::size_t posts = app.server().requestCount("/webapi/Article/Comment");
        const auto mark = markRequests(app.server());
        signUp->CommentsAction();
        app.ui().wait(1);
        auto panel = std::dynamic_pointer_cast<ReplyView>(app.ui().findByClass("ReplyView"));
        ASSERT_TRUE(panel);
        panel->writeTextView()->setText(text);
        // Tapping publish goes through the page's replyBackAction, handing it the panel's own
        // button.
        signUp->replyBackAction(*panel->publishBtn());
        ASSERT_TRUE(waitForRequests());
        app.ui().wait(0.1);
        if (text.empty()) {
            // Only an empty text is refused; the panel stays with it.
            ASSERT_TRUE(app.ui().alert());
            app.ui().answerAlert("确定");
            EXPECT_TRUE(receivedNothing(app.server(), "/webapi/Article/Comment", mark));
            panel->CloseTheKeyboard();
            app.ui().wait(1);
            continue;
        }
        auto sent = app.server().requestsTo("/webapi/Article/Comment");
        ASSERT_EQ(sent.size(), posts + 1);
        EXPECT_EQ(sent.back().formValue("Detail"), text);
        EXPECT_EQ(sent.back().formValue("ArticleId"), "31");
        EXPECT_EQ(sent.back().formValue("TypeValue"), "12");
        EXPECT_EQ(app.ui().toastText(), "评论成功");
    }
    EXPECT_EQ(analytics("ActivityComment").size(), 2u);

    // A refused comment shows the server's message and is not counted.
    app.server().setReply("/webapi/Article/Comment", 200, R"({"Message":"请先登录"})");
    signUp->CommentsAction();
    app.ui().wait(1);
    auto panel = std::dynamic_pointer_cast<ReplyView>(app.ui().findByClass("ReplyView"));
    ASSERT_TRUE(panel);
    panel->writeTextView()->setText("再来");
    signUp->replyBackAction(*panel->publishBtn());
    ASSERT_TRUE(waitForRequests());
    app.ui().wait(0.5);
    EXPECT_EQ(app.ui().toastText(), "请先登录");
    EXPECT_EQ(analytics("ActivityComment").size(), 2u);
}

// The sign-up page keeps every tapped link from loading in its web view: tapLink returns false and
// the page stays at its tokened address.
TEST_F(ActivityPagesTest, TheSignUpPageTakesOverEveryTappedLink)
{
    struct Case {
        std::string link;
        std::string opens;
    };
    const std::string map = "quelmora://app.quelmora.local/Map?lng=121.5&lat=29.8&title=%E4%B8%9C%E6%B9%96&addr=";
    // The root opens comments, while the vote host stays put. A Map link opens the map only with
    // both lng and lat; IsLogin glued to lat, a missing lat or no query leaves the page in place.
    // Any other server page opens in a news web page with ?Token=T-1 appended.
    const Case cases[] = {
        {"http://app.quelmora.local/", "ComListViewController"},
        {"http://vote/", "FoundSignUpViewController"},
        {"quelmora://app.quelmora.local/Map?lng=121.5&lat=29.8IsLogin", "FoundSignUpViewController"},
        // The address keeps what follows an "&" and ends at a further "=".
        {map + "a&b=c", "MapViewController"},
        {"quelmora://app.quelmora.local/Map?lng=121.5", "FoundSignUpViewController"},
        {"quelmora://app.quelmora.local/Map", "FoundSignUpViewController"},
        {app.server().url("/ui/Page/Other.html"), "NewsWebViewController"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        auto signUp = openSignUp(activity(pageUrl, "1"));
        EXPECT_FALSE(signUp->foundWebView()->tapLink(c.link));
        app.ui().wait(1);
        EXPECT_EQ(stack->topViewController()->className(), c.opens);
        EXPECT_EQ(signUp->foundWebView()->url(), pageUrl + "?Token=T-1");
        if (auto place = std::dynamic_pointer_cast<MapViewController>(stack->topViewController())) {
            // The coordinates are parsed as float, so 29.8 arrives as the float 29.8f widened to
            // double, not as the double 29.8.
            EXPECT_EQ(place->currentCoordinate.latitude, static_cast<double>(29.8f));
            EXPECT_EQ(place->currentCoordinate.longitude, static_cast<double>(121.5f));
            // The map decodes what the link gives it.
            EXPECT_EQ(place->shopTitle, "东湖");
            // From addr=a&b=c the address keeps "a&b", ending at the next "="; the title is
            // percent-decoded to 东湖.
            EXPECT_EQ(place->shopAddr, "a&b");
        }
        if (auto web = std::dynamic_pointer_cast<NewsWebViewController>(stack->topViewController())) {
            EXPECT_EQ(web->newsWebUrl, c.link + "?Token=T-1");
        }
        backToRoot();
    }
}

TEST_F(ActivityPagesTest, TheFavouriteButtonSendsTheActivityEachTap)
{
    auto signUp = openSignUp(activity(pageUrl, "1"));
    // Checked without waiting, so each tap's post must already be on record by the time
    // collectionAction returns. The second post must still carry the activity and the token.
    signUp->collectionAction();
    signUp->collectionAction();
    auto sent = app.server().requestsTo("/webapi/Article/PostCollection");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].formValue("TypeIndex"), "31");
    EXPECT_EQ(sent[1].formValue("TypeValue"), "12");
    EXPECT_EQ(sent[1].formValue("Token"), "T-1");
}
