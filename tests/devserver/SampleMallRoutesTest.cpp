/*
 * Exercises the dev server's sample mall routes over HTTP. Each test starts a ServerTest server,
 * loads the sample data folder into it, installs SampleRoutes from the same folder, and then sends
 * blocking form requests. The first test digests the returned HTML pages and checks their status
 * codes and the links they must carry. The second counts reviews through the QueryComments JSON
 * API, paging included, and checks two cases: a review posted with a bogus token is refused, and
 * one posted with the sample reader's real token is counted and listed first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/SampleRoutes.h"
#include "platform/foundation/Json.h"
#include "platform/net/FormRequest.h"
#include "tests/server/ServerTest.h"
#include "platform/ui/HtmlDigest.h"

using platform::FormRequest;

namespace {

// The source tree comes from QUELMORA_SOURCE_DIR; when that variable is unset, the path is taken
// relative to the working directory.
std::string sampleFolder()
{
    const char* source = std::getenv("QUELMORA_SOURCE_DIR");
    return std::string(source ? source : ".") + "/devserver/data";
}

class SampleMallRoutesTest : public platform::testing::ServerTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the server exists before sample data is loaded into it or
        // routes are installed on it.
        ServerTest::SetUp();
        server.loadSampleData(sampleFolder());
        devserver::SampleRoutes::install(server, sampleFolder());
    }

    // The request is built from url(pathAndQuery), each field is added as a post value, and the
    // call blocks until the reply arrives. The request itself is returned, so callers can read
    // both the status and the body.
    std::shared_ptr<FormRequest> send(const std::string& method, const std::string& pathAndQuery,
                                      const std::vector<std::pair<std::string, std::string>>& fields = {})
    {
        auto request = FormRequest::create(url(pathAndQuery));
        request->setRequestMethod(method);
        for (const auto& [key, value] : fields)
            request->addPostValue(key, value);
        request->startSynchronous();
        return request;
    }

    // An unparsable reply becomes null through value_or, and a missing or non-array Data.Data
    // counts as 0. So an error reply reads as "no reviews", not as a test crash.
    std::size_t reviewCount(const std::string& query)
    {
        const nlohmann::json reply =
            platform::json::parse(send("GET", "/api/Merchant/QueryComments?" + query)->responseString()).value_or(nullptr);
        const auto& list = platform::json::member(platform::json::member(reply, "Data"), "Data");
        return list.is_array() ? list.size() : 0;
    }
};

} // namespace

TEST_F(SampleMallRoutesTest, GoodsAndShopPagesCarryTheirCommandLinks)
{
    struct Case {
        std::string path;
        int status;
        // Each listed link must be present; other links on the page are not checked.
        std::vector<std::string> links;  // present among the page's links
    };
    // Expected links back into the site are written absolute, from this base, and compared against
    // the digest of each page taken with the request's URL.
    const std::string ui = url("/ui/");
    // The 200 cases are a goods page, the detail pages of goods 1002 and shop 301, and shop 302's
    // introduction with no required links. The 404 cases are an unknown goods id, an id shaped
    // like a relative path, and an ImageUrl id with no shop behind it.
    const Case cases[] = {
        {"/ui/Mall/Goods.html?Id=1001", 200,
         {"quelmora://app.quelmora.local/SnapUp?id=1001", "quelmora://app.quelmora.local/MoreComments?id=1001&type=2",
          ui + "Merchant/MerchantIntroduce?Id=301"}},
        {"/ui/Merchant/DetailRead/1002", 200, {"quelmora://app.quelmora.local/SnapUp?id=1002"}},
        {"/ui/Merchant/DetailRead/301", 200,
         {"quelmora://app.quelmora.local/MoreComments?id=301&type=1", ui + "Merchant/ImageUrl?Id=301"}},
        {"/ui/Merchant/MerchantIntroduce?Id=302", 200, {}},
        {"/ui/Mall/Goods.html?Id=9999", 404, {}},
        {"/ui/Mall/Goods.html?Id=../x", 404, {}},
        {"/ui/Merchant/ImageUrl?Id=1", 404, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto request = send("GET", c.path);
        EXPECT_EQ(request->responseStatusCode(), c.status);
        auto page = platform::HtmlDigest::digest(request->responseString(), request->url());
        for (const auto& link : c.links)
            EXPECT_NE(std::find(page.links.begin(), page.links.end(), link), page.links.end()) << link;
    }
    // The shop's goods links name their pages where the shop page reads the goods id.
    auto shop = platform::HtmlDigest::digest(send("GET", "/ui/Merchant/DetailRead/301")->responseString(), ui);
    // Accumulated with OR over all links. Only the prefix up to "Title=" is compared, so whatever
    // title follows is not checked.
    bool goodsLink = false;
    for (const auto& link : shop.links)
        goodsLink = goodsLink || link.starts_with("quelmora://app.quelmora.local/GoodsDetail?Url=" + ui +
                                                   "Merchant/DetailRead/1001&Title=");
    EXPECT_TRUE(goodsLink);
}

TEST_F(SampleMallRoutesTest, AReviewFromASignedInReaderIsListedFirst)
{
    // Paging for goods 1001, type 2: a page size of 2 gives 2 on page 1 and 1 on page 2, which
    // means 3 reviews in all. Shop 301 has 2 of type 1 and none of type 4.
    EXPECT_EQ(reviewCount("Id=301&Type=1&Page=1&PageSize=20"), 2u);
    EXPECT_EQ(reviewCount("Id=1001&Type=2&Page=1&PageSize=2"), 2u);
    EXPECT_EQ(reviewCount("Id=1001&Type=2&Page=2&PageSize=2"), 1u);
    EXPECT_EQ(reviewCount("Id=301&Type=4&Page=1&PageSize=20"), 0u);

    // The sample reader's Uid with a token for that reader; Detail is the text later looked for at
    // the head of the list.
    const std::vector<std::pair<std::string, std::string>> review = {
        {"Uid", "13800138000"}, {"Token", "c0ffee15-sample-token-13800138000"}, {"Value", "4"}, {"Expense", "40"},
        {"Detail", "油香"}};
    // Token "x" is sent in both the query and the body, and the reply's Code must be 40001.
    auto refused = send("POST", "/api/Merchant/Comment/create?Id=301&Type=1&OrderId=&Token=x",
                        {{"Token", "x"}, {"Value", "4"}});
    EXPECT_EQ(platform::json::intValue(platform::json::member(
                  platform::json::parse(refused->responseString()).value_or(nullptr), "Code")),
              40001);
    // With the real token the same shop review succeeds (Code 0), and shop 301's type-1 count goes
    // from 2 to 3.
    auto taken = send("POST", "/api/Merchant/Comment/create?Id=301&Type=1&OrderId=", review);
    EXPECT_EQ(platform::json::parse(taken->responseString()).value_or(nullptr)["Code"], 0);
    EXPECT_EQ(reviewCount("Id=301&Type=1&Page=1&PageSize=20"), 3u);
    // A page size of 1 returns only the head of the list, which must be the review just posted,
    // shown under the reader's Uid.
    auto first = platform::json::parse(send("GET", "/api/Merchant/QueryComments?Id=301&Type=1&Page=1&PageSize=1")
                                           ->responseString())
                     .value_or(nullptr)["Data"]["Data"][0];
    EXPECT_EQ(first["Detail"], "油香");
    EXPECT_EQ(first["UserName"], "13800138000");
}
