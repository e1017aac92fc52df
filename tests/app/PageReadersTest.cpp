// Every paged list whose replies carry a code reads a refusal (a code of
// 1xxxx, as a number or as digit text) as a refusal, never as a page, whatever
// records the reply holds besides.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ListState.h"
#include "local/FoundActiveViewController.h"
#include "local/FoundClassifyViewController.h"
#include "local/MyActivitieViewController.h"
#include "mall/DuzedudaZozaSeachResultViewController.h"
#include "news/MyComViewController.h"
#include "orders/AddressesListTViewController.h"
#include "orders/OrdersClassifyTViewController.h"
#include "platform/net/FormRequest.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LaunchSupport.h"
#include "user/MyCollectViewController.h"
#include "user/MyDefaultViewController.h"
#include "user/MyRecordViewController.h"
#include "user/OrangeCoinStoreViewController.h"

namespace {

using Outcome = ListState::Outcome;
using Reader = std::function<Outcome(platform::FormRequest&)>;

// The page a list of class `Screen`, its view loaded, reads of a reply.
template <class Screen>
Reader readerOf(int segment)
{
    auto screen = std::make_shared<Screen>();
    screen->view();
    return [screen, segment](platform::FormRequest& reply) { return screen->readPage(segment, 1, reply).outcome; };
}

} // namespace

TEST(PageReadersTest, ARefusalCodeIsARefusalInEveryList)
{
    AppHarness app;
    app.launch();
    LaunchSupport::signInSampleReader();
    struct Row {
        const char* name;
        Reader read;
    };
    const Row rows[] = {
        {"orders", readerOf<OrdersClassifyTViewController>(0)},
        {"orders to pay", readerOf<OrdersClassifyTViewController>(1)},
        {"the user's comments", readerOf<MyComViewController>(0)},
        {"activities of a kind", readerOf<FoundClassifyViewController>(0)},
        {"the user's activities", readerOf<MyActivitieViewController>(0)},
        {"hot activities", readerOf<FoundActiveViewController>(0)},
        {"search results, goods", readerOf<DuzedudaZozaSeachResultViewController>(0)},
        {"search results, shops", readerOf<DuzedudaZozaSeachResultViewController>(1)},
        {"addresses", readerOf<AddressesListTViewController>(0)},
        {"coin records", readerOf<MyRecordViewController>(0)},
        {"favourite shops", readerOf<MyCollectViewController>(0)},
        {"favourite goods", readerOf<MyCollectViewController>(1)},
        {"favourite articles", readerOf<MyDefaultViewController>(0)},
        {"coin store", readerOf<OrangeCoinStoreViewController>(0)},
    };
    // The records a good reply would hold, in each list's place for them.
    const std::string records =
        R"("Data":{"Data":[{"Id":1,"ID":1,"OrderId":"1"}],"UnpaidCount":1},"ArticleList":[{"Id":1}])";
    struct Reply {
        std::string body;
        Outcome outcome;
    };
    const Reply replies[] = {
        {R"({"Code":10001,"Message":"拒绝",)" + records + "}", Outcome::Refused},
        {R"({"Code":"19999","Message":"拒绝",)" + records + "}", Outcome::Refused},
    };
    for (const auto& reply : replies) {
        app.server().setReply("/page", 200, reply.body);
        auto request = platform::FormRequest::create(app.server().url("/page"));
        request->startSynchronous();
        ASSERT_EQ(request->responseString(), reply.body);
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name) + " " + reply.body);
            EXPECT_EQ(row.read(*request), reply.outcome);
        }
    }
}
