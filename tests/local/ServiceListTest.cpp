#include <gtest/gtest.h>

#include "core/CommonInstance.h"
#include "local/ServiceListViewController.h"
#include "news/ListBar.h"
#include "platform/net/FormRequest.h"
#include "platform/testing/ServerTest.h"
#include "tests/support/LaunchSupport.h"

class ServiceListTest : public platform::testing::ServerTest {
protected:
    void TearDown() override
    {
        CommonInstance::reset();
        ServerTest::TearDown();
    }

    // The tabs reply of `body`, as the service list's request finishes with it.
    void finishWith(ServiceListViewController& screen, const std::string& body)
    {
        server.setReply("/tabs", 200, body);
        auto request = platform::FormRequest::create(url("/tabs"));
        request->onFinished = [&screen](platform::FormRequest& r) { screen.requestServiceClassifyFinished(r); };
        request->startSynchronous();
    }
};

TEST_F(ServiceListTest, ServiceTabsReplaceTheChannelListAndTitleTheBar)
{
    CommonInstance::instance().newsTitleArray.clear();
    auto screen = std::make_shared<ServiceListViewController>();
    finishWith(*screen, LaunchSupport::columnList({"办事指南", "便民服务"}));

    EXPECT_EQ(LaunchSupport::channelNames(), (std::vector<std::string>{"办事指南", "便民服务"}));
    ASSERT_TRUE(screen->listBar());
    EXPECT_EQ(*screen->listBar()->visibleItemList(), (std::vector<std::string>{"办事指南", "便民服务"}));
    EXPECT_EQ(screen->listBar()->frame().y, 64);
    EXPECT_EQ(screen->listBar()->frame().height, 35);

    finishWith(*screen, "<html>error</html>");
    EXPECT_TRUE(CommonInstance::instance().newsTitleArray.empty());
}
