#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/NewsListBO.h"
#include "news/ArticleReadLink.h"
#include "news/ComListBO.h"
#include "news/ComListViewController.h"
#include "news/LiveComViewController.h"
#include "news/NewsDetaViewController.h"
#include "news/PerComViewController.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"
#include "platform/testing/Wait.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebPages.h"
#include "platform/ui/WebView.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LaunchSupport.h"

using platform::testing::waitFor;
using platform::testing::waitForRequests;

namespace record_id_path_test {

constexpr const char* kCountsPrefix = "/webapi/Article/GetArticle/";
constexpr const char* kCommentsPrefix = "/webapi/CommentApi/GetComments/";

// Screens of the news tab that put a record's id into a request's path, for a
// signed-in reader; every API path answers an empty object.
class RecordIdInPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.launch();
        LaunchSupport::signInSampleReader();
        stack = app.ui().topScreen()->navigationController();
        platform::WebPages::set(app.server().url("/ui/Article/Detail.html"), platform::WebPage{});
        platform::WebPages::set(app.server().url("/ui/Page/Live.html"), platform::WebPage{});
        app.server().handlePrefix("GET", "/webapi/", [](const devserver::RecordedRequest&) {
            devserver::Reply reply;
            reply.body = "{}";
            return reply;
        });
    }

    // The article record a list reply with this "Id" gives.
    std::shared_ptr<NewsListVO> article(const nlohmann::json& id, const std::string& page)
    {
        auto records = NewsListBO().getNewsDetailsData(nlohmann::json::array({{{"Id", id}, {"TypeValue", 4}}}));
        EXPECT_EQ(records.size(), 1u);
        records.at(0)->newsUrl = app.server().url(page);
        return records.at(0);
    }

    void push(const std::shared_ptr<platform::ViewController>& screen)
    {
        stack->pushViewController(screen, false);
        settle();
    }

    // Replies answered and their work done, within the second a toast shows.
    void settle()
    {
        EXPECT_TRUE(waitForRequests());
        app.ui().wait(0.5);
        EXPECT_TRUE(waitForRequests());
    }

    AppHarness app;
    std::shared_ptr<platform::NavigationController> stack;
};

// An id from a reply or a link goes into a path only when it is an integer or
// digit text: any other could reach another path or add a query, so it asks
// nothing of the server, and a screen that cannot build its request says so.
TEST_F(RecordIdInPathTest, OnlyAnIdOfDigitsReachesARequestPath)
{
    struct Place {
        const char* name;
        const char* pathPrefix;
        // What a refused id leaves: the toast, and the screen on top.
        const char* refusedToast;
        const char* refusedTop;
        std::function<void(const nlohmann::json& id)> open;
    };
    const Place places[] = {
        {"article page counts", kCountsPrefix, "系统错误", "NewsDetaViewController",
         [&](const nlohmann::json& id) {
             auto page = std::make_shared<NewsDetaViewController>();
             page->setNewsListVO(article(id, "/ui/Article/Detail.html?Id=1"));
             push(page);
         }},
        {"live page counts", kCountsPrefix, "系统错误", "LiveComViewController",
         [&](const nlohmann::json& id) {
             auto page = std::make_shared<LiveComViewController>();
             page->setNewsListVO(article(id, "/ui/Page/Live.html?Id=1"));
             push(page);
         }},
        {"article comments", kCommentsPrefix, "系统错误", "ComListViewController",
         [&](const nlohmann::json& id) {
             auto list = std::make_shared<ComListViewController>();
             list->newsListVO = article(id, "/ui/Article/Detail.html?Id=1");
             push(list);
         }},
        {"activity comments", kCommentsPrefix, "系统错误", "ComListViewController",
         [&](const nlohmann::json& id) {
             auto list = std::make_shared<ComListViewController>();
             list->pushTag = "FoundView";
             // As the activity reader reads its "ActivityID".
             list->tagID = platform::json::textValue(id);
             push(list);
         }},
        {"comment thread", kCommentsPrefix, "系统错误", "PerComViewController",
         [&](const nlohmann::json& id) {
             auto comments = ComListBO::commentsOf({{"Data", {{{"Idx", id}, {"UserName", "老街坊"}}}}});
             ASSERT_EQ(comments.size(), 1u);
             auto thread = std::make_shared<PerComViewController>();
             thread->comListVO = comments[0];
             push(thread);
         }},
        // An article link whose id is not digits is an ordinary link: its page
        // opens in a web screen, and no article page asks for its counts.
        {"article link in a page", kCountsPrefix, "", "NewsWebViewController",
         [&](const nlohmann::json& id) {
             auto page = std::make_shared<NewsDetaViewController>();
             page->setNewsListVO(article(7, "/ui/Article/Detail.html?Id=7"));
             push(page);
             ASSERT_TRUE(waitFor([&] { return !page->webView()->isLoading(); }));
             app.server().clearRequests();
             const std::string address =
                 ArticleReadLink::prefix() + platform::text::escapeQueryValue(platform::json::textValue(id));
             platform::WebPages::set(address, platform::WebPage{});
             page->webView()->tapLink(address + "?4&1&/a.jpg&T");
             settle();
         }},
    };
    struct Id {
        nlohmann::json value;
        bool reaches;
    };
    const Id ids[] = {
        {1001, true}, {"1001", true}, {"12a", false}, {"1/../x", false}, {"1?x=2", false}, {"", false}, {10.5, false},
    };
    for (const Place& place : places) {
        for (const Id& id : ids) {
            SCOPED_TRACE(std::string(place.name) + " with the id " + id.value.dump());
            app.server().clearRequests();
            place.open(id.value);
            std::vector<std::string> asked, paths;
            for (const auto& request : app.server().requests()) {
                asked.push_back(request.path);
                if (request.path.starts_with(place.pathPrefix))
                    paths.push_back(request.path);
            }
            if (id.reaches) {
                ASSERT_FALSE(paths.empty());
                for (const auto& path : paths)
                    EXPECT_EQ(path, std::string(place.pathPrefix) + "1001");
                EXPECT_EQ(app.ui().toastText(), "");
            } else {
                EXPECT_EQ(asked, std::vector<std::string>{});
                EXPECT_EQ(app.ui().toastText(), place.refusedToast);
                EXPECT_EQ(stack->topViewController()->className(), place.refusedTop);
            }
            stack->popToRootViewControllerAnimated(false);
            app.ui().wait(2);
        }
    }
}

} // namespace record_id_path_test
