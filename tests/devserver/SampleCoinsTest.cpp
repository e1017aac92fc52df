/*
 * Drives the coin store and coin exchange routes of the sample server over HTTP, checking paging,
 * the daily sign-in, the exchange rules, balances and that every coin amount is whole. Each test's
 * fixture loads the sample data and installs the sample routes, then talks to them through send,
 * which posts form fields and parses the JSON reply; counts, records and exchange wrap the three
 * calls the tests repeat. Balances carry over from call to call within a test, so each expected
 * number depends on the steps before it. A second fixture replaces the goods with a single item at
 * a fractional price.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/SampleCoins.h"
#include "devserver/SampleRoutes.h"
#include "platform/foundation/Json.h"
#include "platform/net/FormRequest.h"
#include "platform/testing/TempHome.h"
#include "tests/server/ServerTest.h"

namespace sample_coins_test {

namespace json = platform::json;

// Session token of the sample reader whose coins these tests spend; it has to match a reader of
// the sample users file, and any other token, such as "other" below, is answered with code 40001.
constexpr const char* kToken = "c0ffee15-sample-token-13800138000";

std::string sampleFolder()
{
    // Falls back to the working directory when the variable is unset, so the tests also run from
    // the source root without it.
    const char* source = std::getenv("QUELMORA_SOURCE_DIR");
    return std::string(source ? source : ".") + "/devserver/data";
}

class SampleCoinsTest : public platform::testing::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // The general sample data is loaded first, then the coin routes are installed over the
        // same folder.
        server.loadSampleData(sampleFolder());
        devserver::SampleRoutes::install(server, sampleFolder());
    }

    // Sends one request with the given method and form fields to the fixture's server and returns
    // the parsed body; a body that does not parse comes back as JSON null instead of stopping the
    // helper.
    nlohmann::json send(const std::string& method, const std::string& pathAndQuery,
                        const std::vector<std::pair<std::string, std::string>>& fields = {})
    {
        auto request = platform::FormRequest::create(url(pathAndQuery));
        request->setRequestMethod(method);
        for (const auto& [key, value] : fields)
            request->addPostValue(key, value);
        request->startSynchronous();
        return json::parse(request->responseString()).value_or(nullptr);
    }
    // Code 0 is success; the tests compare every other value with the server's own error codes.
    long long code(const nlohmann::json& reply) { return json::intValue(json::member(reply, "Code")); }
    // The reader's balance, with AllIntegral, ToDayIntegral and IsSignIn, as the sign-in test
    // shows.
    nlohmann::json counts() { return send("GET", std::string("/api/User/GetUserToDayIntegral?Token=") + kToken)["Data"]; }
    nlohmann::json records()
    {
        // The reader's exchange records, first page of 15; this reply nests its list as Data.Data.
        return send("GET", std::string("/api/User/QueryMyIntegralOrders?Page=1&PageSize=15&Token=") + kToken)["Data"]["Data"];
    }
    nlohmann::json exchange(const std::string& goods, const std::string& count, const std::string& price,
                            const std::string& address = "")
    {
        // Price is the total the client claims for Count items, which the server checks against
        // its own total; the address may stay empty for goods that need none.
        return send("POST", std::string("/api/User/GenerateIntegralOrders?Token=") + kToken,
                    {{"NewsPaperGroupId", "1"}, {"Coupon_Idx", goods}, {"Count", count}, {"Price", price},
                     {"UserAddressIdx", address}, {"LeaveWord", "放门口"}});
    }
};

TEST_F(SampleCoinsTest, TheStorePagesItsGoodsUnderTheBanner)
{
    // Group 1 holds six goods: five on page 1 and one on page 2, and Top carries two banner
    // entries beside the list.
    const auto first = send("GET", "/api/User/QueryIntegralCommodity?NewspaperGroupIdx=1&Page=1&PageSize=5");
    EXPECT_EQ(code(first), 0);
    EXPECT_EQ(first["Data"]["Top"].size(), 2u);
    EXPECT_EQ(first["Data"]["List"].size(), 5u);
    EXPECT_EQ(send("GET", "/api/User/QueryIntegralCommodity?NewspaperGroupIdx=1&Page=2&PageSize=5")["Data"]["List"].size(), 1u);
    // Past the last page the list is empty, not an error, even with no group named.
    EXPECT_TRUE(send("GET", "/api/User/QueryIntegralCommodity?Page=3&PageSize=5")["Data"]["List"].empty());
}

TEST_F(SampleCoinsTest, AReaderSignsInOnceAndSeesExchangesNewestFirst)
{
    // An unknown token gets 40001 from the sign-in and from the records list alike.
    EXPECT_EQ(code(send("GET", "/api/User/SignIn?Token=other")), 40001);
    EXPECT_EQ(code(send("GET", "/api/User/QueryMyIntegralOrders?Page=1&PageSize=15&Token=other")), 40001);
    // The sample reader starts each test with 5000 coins and no sign-in for the day.
    EXPECT_EQ(counts(), (nlohmann::json{{"AllIntegral", 5000}, {"ToDayIntegral", 0}, {"IsSignIn", false}}));

    EXPECT_EQ(code(send("GET", std::string("/api/User/SignIn?Token=") + kToken)), 0);
    // A second sign-in on the same day is refused with 10001 and adds nothing, so the two calls
    // leave 5000 + 10 = 5010.
    EXPECT_EQ(code(send("GET", std::string("/api/User/SignIn?Token=") + kToken)), 10001);
    EXPECT_EQ(counts(), (nlohmann::json{{"AllIntegral", 5010}, {"ToDayIntegral", 10}, {"IsSignIn", true}}));

    // The two sample records come newest first, 8802 before 8801.
    auto list = records();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(json::textValue(list[0]["OrderId"]), "8802");
    EXPECT_EQ(json::textValue(list[1]["OrderId"]), "8801");
    // The record's image carries the goods' sample picture name.
    EXPECT_NE(json::textValue(list[1]["CommodityImage"]).find("thumb01.jpg"), std::string::npos);

    // A new exchange spends its coins and comes first, and its order opens from the record.
    const auto made = exchange("701", "1", "100", "501");
    ASSERT_EQ(code(made), 0);
    const std::string order = json::textValue(made["Data"]["Order_Idx"]);
    // The exchange costs 100 of the 5010 coins, leaving 4910.
    EXPECT_EQ(counts()["AllIntegral"], 4910);
    list = records();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(json::textValue(list[0]["OrderId"]), order);
    EXPECT_EQ(list[0]["TotalFee"], 100);
    // The new order's id opens its detail, which names goods 701.
    const auto detail = send("GET", std::string("/api/User/GetOrderDetail?Token=") + kToken + "&OrderIdx=" + order);
    EXPECT_EQ(json::textValue(detail["Data"]["CommodityName"]), "霁川保温杯");
}

TEST_F(SampleCoinsTest, AnExchangeIsRefusedUnlessCountPriceAddressAndCoinsHold)
{
    struct Case {
        const char* goods;
        const char* count;
        const char* price;
        const char* address;
        long long code;
    };
    // Only accepted cases spend coins: 701 x1 costs 100 and 702 x2 costs 24, so 12 each, which is
    // why 25 is refused with 10003. Counts of 4 and 0 give 10002 while 3 is taken below; 701 needs
    // a known address, so an empty one or 999 gives 10004; ended goods 703 and unknown goods 9
    // give 10001.
    const Case cases[] = {
        {"701", "1", "100", "501", 0},
        {"702", "2", "24", "", 0},
        {"702", "2", "25", "", 10003},
        {"701", "4", "400", "501", 10002},
        {"701", "0", "0", "501", 10002},
        {"701", "1", "100", "", 10004},
        {"701", "1", "100", "999", 10004},
        {"703", "1", "80", "501", 10001}, // ended
        {"9", "1", "1", "501", 10001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.goods) + " x" + c.count + " for " + c.price);
        EXPECT_EQ(code(exchange(c.goods, c.count, c.price, c.address)), c.code);
    }
    // The unknown token is refused although the form lacks most fields, so the session is checked
    // first.
    EXPECT_EQ(code(send("POST", "/api/User/GenerateIntegralOrders?Token=other", {{"Coupon_Idx", "701"}})), 40001);
    // The coins run out: 4876 are left after the two exchanges above, enough for 16 times 300.
    EXPECT_EQ(counts()["AllIntegral"], 4876);
    // 16 x 300 = 4800 leaves 76, too few for a seventeenth exchange, which is refused with 10005
    // and spends nothing.
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(code(exchange("701", "3", "300", "501")), 0) << i;
    EXPECT_EQ(code(exchange("701", "3", "300", "501")), 10005);
    EXPECT_EQ(counts()["AllIntegral"], 76);
}

// A fixture of coin goods priced 12.5, beside the sample readers.
class FractionalCoinPriceTest : public SampleCoinsTest {
protected:
    // Calls ServerTest::SetUp directly, skipping the parent's, so no sample data is loaded; only
    // users.json is copied, keeping the sample reader and its 5000 coins, beside a goods file that
    // holds item 709 alone.
    void SetUp() override
    {
        ServerTest::SetUp();
        const std::filesystem::path folder = home.path() / "data";
        std::filesystem::create_directories(folder / "coin");
        std::filesystem::copy_file(std::filesystem::path(sampleFolder()) / "users.json", folder / "users.json");
        std::ofstream(folder / "coin" / "goods.json")
            << R"([{"Idx": 709, "ProductType": 0, "Title": "半价券", "PresentPrice": "12.5", "State": "1", "OnceMaxCount": 5}])";
        // The routes read the temporary folder, so the store holds only item 709.
        devserver::SampleRoutes::install(server, folder);
    }

    // Temporary home holding the data folder; as a member it exists before SetUp runs.
    platform::testing::TempHome home;
};

TEST_F(FractionalCoinPriceTest, AFractionalPriceCountsAsItsWholePartTimesTheCount)
{
    // Three at 12.5 cost 36 coins, as the exchange form counts them; never
    // the rounded product 38.
    EXPECT_EQ(code(exchange("709", "3", "38")), 10003);
    // 12.5 x 3 is 37.5, yet neither 38 nor 37 is accepted; only 12 x 3 = 36 is.
    EXPECT_EQ(code(exchange("709", "3", "37")), 10003);
    EXPECT_EQ(code(exchange("709", "3", "36")), 0);
    EXPECT_EQ(counts()["AllIntegral"], 5000 - 36);
    // The record keeps the whole-number total that was spent.
    EXPECT_EQ(records()[0]["TotalFee"], 36);
}

TEST_F(SampleCoinsTest, EveryCoinAmountOfTheSampleDataIsWholeAndAgreesWithItsGoods)
{
    // Coins are whole wherever the app reads them: the store, the exchange form,
    // the records and the order detail all show the same amount.
    auto whole = [](const nlohmann::json& amount) {
        // An amount counts as whole when its text is not empty, its value has no fraction and it
        // is not negative; the text check makes an absent amount fail.
        const double value = json::doubleValue(amount);
        return !json::textValue(amount).empty() && value == std::floor(value) && value >= 0;
    };
    // PageSize 100 brings every goods item onto one page.
    const auto store = send("GET", "/api/User/QueryIntegralCommodity?NewspaperGroupIdx=1&Page=1&PageSize=100");
    std::map<std::string, double> prices;
    for (const auto& goods : store["Data"]["List"]) {
        const std::string id = json::textValue(goods["Idx"]);
        SCOPED_TRACE("goods " + id);
        EXPECT_TRUE(whole(goods["PresentPrice"])) << goods["PresentPrice"];
        prices[id] = json::doubleValue(goods["PresentPrice"]);
        // The goods' own page says the same price.
        auto page = platform::FormRequest::create(url("/ui/Integral/Goods/" + id + ".html"));
        page->startSynchronous();
        // The goods page shows the price in the same text form the store reply uses, followed by "
        // vu".
        EXPECT_NE(page->responseString().find(json::describe(goods["PresentPrice"]) + " vu"), std::string::npos)
            << page->responseString();
    }
    // Six goods, as the paging test found on its two pages.
    ASSERT_EQ(prices.size(), 6u);
    for (const auto& order : records()) {
        SCOPED_TRACE("order " + json::textValue(order["OrderId"]));
        EXPECT_TRUE(whole(order["UnitPrice"]) && whole(order["TotalFee"])) << order.dump();
        // Each record's unit price is the store price of the goods it names.
        EXPECT_EQ(json::doubleValue(order["UnitPrice"]), prices[json::textValue(order["CommodityIdx"])]);
        // For example, 702 x2 at unit price 12 must show TotalFee 24.
        EXPECT_EQ(json::doubleValue(order["TotalFee"]), json::doubleValue(order["UnitPrice"]) * json::doubleValue(order["Count"]));
    }
}

TEST_F(SampleCoinsTest, TheCoinPagesAreServed)
{
    for (const char* path : {"/ui/Integral/Goods/704.html", "/ui/Activity/rules/1",
                             "/ui/Activity/UserCoinDetails/10086?type=day"}) {
        SCOPED_TRACE(path);
        auto request = platform::FormRequest::create(url(path));
        request->startSynchronous();
        // Each coin page answers 200 and holds a complete HTML document.
        EXPECT_EQ(request->responseStatusCode(), 200);
        EXPECT_NE(request->responseString().find("</html>"), std::string::npos);
    }
}

} // namespace sample_coins_test
