/*
 * Checks ConnectionManager's static reply parsers, request factories and failure handling against
 * hand-written server replies. The three helpers in the anonymous namespace run a reply through
 * one parser and unwrap its std::any result into a typed list or bean, so each test can read
 * fields directly. The parser tests feed well-formed, mistyped, null and non-JSON replies and pin
 * the default each one yields. Later tests check URL escaping and request settings, reachability
 * read from overridden probe hosts, round trips to the local test server, and whether a failed
 * request keeps the shared loading overlay. Tests that change global settings, reachability or the
 * overlay reset them at their end.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CheckNetWork.h"
#include "core/ClassifiyBean.h"
#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/NewsPaperInfoBean.h"
#include "core/UserBean.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Reachability.h"
#include "tests/server/ServerTest.h"
#include "platform/ui/Device.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Window.h"

namespace {

using Columns = std::vector<std::shared_ptr<ClassifiyBean>>;

// Parses a column list and unwraps it. A parse flagged as an error adds a test failure. So does a
// result that is not a vector of ClassifiyBean pointers, and in that case the helper returns an
// empty list so callers can still check the size.
Columns columnsOf(const std::string& reply)
{
    ParseResultBean result = ConnectionManager::parseClassifiyArr(reply);
    EXPECT_EQ(result.isErrorExist, 0);
    // The pointer form of any_cast gives nullptr on a type mismatch instead of throwing, which
    // lets the helper report the problem and carry on.
    const auto* columns = std::any_cast<Columns>(&result.resultData);
    EXPECT_NE(columns, nullptr) << "the column parser always gives a list";
    return columns ? *columns : Columns{};
}

// The value form of any_cast throws bad_any_cast if the parser stored anything else. These helpers
// therefore rely on the parser always storing a bean, which the tests below also expect for
// replies such as "oops" or "".
std::shared_ptr<NewsPaperInfoBean> newspaperOf(const char* reply)
{
    return std::any_cast<std::shared_ptr<NewsPaperInfoBean>>(ConnectionManager::parseNewspaperInfo(reply).resultData);
}

std::shared_ptr<UserBean> userOf(const char* reply)
{
    return std::any_cast<std::shared_ptr<UserBean>>(ConnectionManager::parseLoginInfo(reply).resultData);
}

} // namespace

TEST(ConnectionManagerTest, ColumnListGivesARecordPerChannelObject)
{
    // Only the fourth element, a bare number, is not an object. The other three entries, including
    // the one with only null keys, each give a record, as the count of 3 below shows.
    Columns columns = columnsOf(R"([
        {"Id": 3, "Name": "要闻", "SortIndex": 1, "Type": 4, "Url": ""},
        {"Id": "17", "Name": "直播", "SortIndex": "2", "Type": "5", "Url": "http://example.test/live"},
        {"Name": null, "Url": null},
        7
    ])");
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0]->classifyID, 3);
    EXPECT_EQ(columns[0]->classifyName, "要闻");
    EXPECT_EQ(columns[0]->sortIndex, 1);
    EXPECT_EQ(columns[0]->type, 4);
    EXPECT_EQ(columns[0]->classifyUrl, "");
    // Numbers sent as text read as their integer value.
    EXPECT_EQ(columns[1]->classifyID, 17);
    EXPECT_EQ(columns[1]->sortIndex, 2);
    EXPECT_EQ(columns[1]->type, 5);
    EXPECT_EQ(columns[1]->classifyUrl, "http://example.test/live");
    // Missing and null keys give 0 and the empty text.
    EXPECT_EQ(columns[2]->classifyID, 0);
    EXPECT_EQ(columns[2]->classifyName, "");
    EXPECT_EQ(columns[2]->classifyUrl, "");
}

TEST(ConnectionManagerTest, ColumnListOfTheWrongShapeIsEmpty)
{
    // Covers empty text, HTML, a lone object, an empty array, JSON scalars, an array of numbers
    // and truncated JSON. Each must give an empty list, and columnsOf also requires isErrorExist
    // to stay 0, so none of them counts as a parse error.
    for (const char* reply : {"", "<html>502 Bad Gateway</html>", R"({"Id": 3, "Name": "要闻"})", "[]", "null", "42",
                              R"("text")", "[1, 2]", "[{\"Id\": 1"})
        EXPECT_TRUE(columnsOf(reply).empty()) << reply;
}

TEST(ConnectionManagerTest, NewspaperInfoWithVersions)
{
    // Uid is sent as a number but read back as the text "9", and TypeId 1 likewise as "1". A null
    // County gives "", and the third VerList item is a string, which is skipped.
    auto info = newspaperOf(R"({
        "Uid": 9, "Name": "霁川日报", "Code": "jc", "SiteUrl": "http://site.test", "DatetimePost": "2016-03-08",
        "Province": "浙江", "City": "霁川", "County": null,
        "VerList": [{"Ver": "3.2.02", "TypeId": 1, "Url": "http://down.test", "Info": "a\\n\\rb"},
                    {"Ver": "1.0", "TypeId": "2"}, "not an entry"]})");
    EXPECT_EQ(info->uid, "9");
    EXPECT_EQ(info->name, "霁川日报");
    EXPECT_EQ(info->code, "jc");
    EXPECT_EQ(info->siteUrl, "http://site.test");
    EXPECT_EQ(info->dateTimePost, "2016-03-08");
    EXPECT_EQ(info->province, "浙江");
    EXPECT_EQ(info->city, "霁川");
    EXPECT_EQ(info->county, "");
    ASSERT_EQ(info->verList.size(), 2u);
    EXPECT_EQ(info->verList[0]->ver, "3.2.02");
    EXPECT_EQ(info->verList[0]->typeId, "1");
    EXPECT_EQ(info->verList[0]->urlStr, "http://down.test");
    // The raw JSON holds a doubled backslash, which decodes to one backslash followed by n, so the
    // value keeps those characters rather than a line break.
    EXPECT_EQ(info->verList[0]->info, "a\\n\\rb");
    EXPECT_EQ(info->verList[1]->typeId, "2");
    // The second version has no Url key, which reads as empty text.
    EXPECT_EQ(info->verList[1]->urlStr, "");
}

TEST(ConnectionManagerTest, NewspaperInfoWithoutVersions)
{
    // An absent VerList, a null one, an object in its place or an empty array all leave the list
    // empty, while Name still parses.
    for (const char* reply : {R"({"Name": "霁川日报"})", R"({"Name": "霁川日报", "VerList": null})",
                              R"({"Name": "霁川日报", "VerList": {"Ver": "9"}})", R"({"Name": "霁川日报", "VerList": []})"}) {
        auto info = newspaperOf(reply);
        EXPECT_EQ(info->name, "霁川日报") << reply;
        EXPECT_TRUE(info->verList.empty()) << reply;
    }
    // Replies that are not a JSON object still give a bean, with an empty name and no versions.
    for (const char* reply : {"oops", "[]", ""}) {
        auto info = newspaperOf(reply);
        EXPECT_EQ(info->name, "") << reply;
        EXPECT_TRUE(info->verList.empty()) << reply;
    }
}

TEST(ConnectionManagerTest, LoginReplyFillsAUser)
{
    // Code 0 marks success, and Token fills both the result state and the user's loginToken. ID
    // sent as the text "42" reads as the integer 42, Sex "1" as true and the number User_State 1
    // as the text "1". The null email and the missing address read as "".
    auto user = userOf(R"({"Code": 0, "Message": "登录成功", "Token": "tok-1",
        "Data": {"ID": "42", "User_Name": "reader", "Sex": "1", "User_Email": null, "Phone": "13800000000",
                 "EnrollDate": "2016-03-08", "EnrollIP": "10.0.0.1", "LoginTime": "2016-03-09",
                 "User_State": 1, "User_RealName": "张三", "NewsPaperGroupIdx": 7}})");
    EXPECT_TRUE(user->resultStateBean.state);
    EXPECT_EQ(user->resultStateBean.message, "登录成功");
    EXPECT_EQ(user->resultStateBean.token, "tok-1");
    EXPECT_EQ(user->loginToken, "tok-1");
    EXPECT_EQ(user->userId, 42);
    EXPECT_EQ(user->user_name, "reader");
    EXPECT_TRUE(user->sex);
    EXPECT_EQ(user->user_email, "");
    EXPECT_EQ(user->mobilephone, "13800000000");
    EXPECT_EQ(user->enrollDate, "2016-03-08");
    EXPECT_EQ(user->enrollIp, "10.0.0.1");
    EXPECT_EQ(user->loginTime, "2016-03-09");
    EXPECT_EQ(user->use_state, "1");
    EXPECT_EQ(user->user_addr, "");
    EXPECT_EQ(user->user_realName, "张三");
    EXPECT_EQ(user->newsPaperGroupIdx, 7);
}

TEST(ConnectionManagerTest, LoginReplyThatRefusesOrIsNoReply)
{
    // A nonzero Code sent as text marks a refusal, and the null Data leaves the user's fields at
    // their defaults.
    auto refused = userOf(R"({"Code": "10002", "Message": "密码错误", "Data": null})");
    EXPECT_FALSE(refused->resultStateBean.state);
    EXPECT_EQ(refused->resultStateBean.message, "密码错误");
    EXPECT_EQ(refused->userId, 0);
    EXPECT_EQ(refused->loginToken, "");

    // Only a readable code of 0 is a login.
    EXPECT_TRUE(userOf(R"({"Code": "0", "Token": "t"})")->resultStateBean.state);
    // The cases are a missing Code, non-numeric text, the fractional 0.7 (not truncated to 0),
    // HTML and an array; every one counts as not logged in.
    for (const char* reply : {R"({"Token": "t"})", R"({"Code": "OK", "Token": "t"})", R"({"Code": 0.7})", "<html>", "[]"})
        EXPECT_FALSE(userOf(reply)->resultStateBean.state) << reply;
}

TEST(ConnectionManagerTest, EnvelopeAndErrorMarkers)
{
    // TestTsou reads the Code/Message/Data envelope. Code is kept as JSON and read here with
    // intValue, so the text "40001" gives 40001. Data is stored as raw JSON.
    ParseResultBean envelope = ConnectionManager::TestTsou(R"({"Code": "40001", "Message": "请重新登录", "Data": [1, 2]})");
    EXPECT_EQ(platform::json::intValue(envelope.resultCode), 40001);
    EXPECT_EQ(envelope.resultMsg, "请重新登录");
    EXPECT_EQ(std::any_cast<nlohmann::json>(envelope.resultData), nlohmann::json::parse("[1, 2]"));
    // With no Data key, or with a reply that is not JSON, resultData stays empty.
    EXPECT_FALSE(ConnectionManager::TestTsou(R"({"Code": 0})").resultData.has_value());
    EXPECT_FALSE(ConnectionManager::TestTsou("garbage").resultData.has_value());

    struct Case {
        const char* reply;
        int isErrorExist;
        nlohmann::json errorCode;
        nlohmann::json data; // null: no data
    };
    // First case: an "e" at the top level marks an error even though the svc object exists, and no
    // data comes back. Second case: an "e" inside svc gives its text as the code. Third case: svc
    // without "e" is returned as the data. A reply with no svc key, or one that is not JSON, gives
    // neither an error nor data.
    const Case cases[] = {
        {R"({"e": 5, "svc": {"a": 1}})", 1, 5, nullptr},
        {R"({"svc": {"e": "bad"}})", 1, "bad", nullptr},
        {R"({"svc": {"a": 1}})", 0, nullptr, {{"a", 1}}},
        {R"({"other": 1})", 0, nullptr, nullptr},
        {"not json", 0, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        ParseResultBean result = ConnectionManager::errorTest(c.reply, "svc");
        EXPECT_EQ(result.isErrorExist, c.isErrorExist) << c.reply;
        EXPECT_EQ(result.errorCode, c.errorCode) << c.reply;
        const auto* data = std::any_cast<nlohmann::json>(&result.resultData);
        // A missing resultData compares as JSON null, which matches the nullptr cases.
        EXPECT_EQ(data ? *data : nlohmann::json(), c.data) << c.reply;
    }
    // With a null second argument, rootErrorDealing answers 0 even for the 40001 envelope parsed
    // above.
    EXPECT_EQ(ConnectionManager::rootErrorDealing(envelope, nullptr), 0);
}

TEST(ConnectionManagerTest, FactoryEscapesTheWholeUrl)
{
    // The space becomes %20, and each byte of the non-ASCII text's UTF-8 form becomes a %XX
    // sequence.
    auto request = ConnectionManager::getFormDataRequest("http://127.0.0.1:1/Article/List?Title=中 文&Key=%41");
    // A "%" already in the text is escaped again.
    EXPECT_EQ(request->url(), "http://127.0.0.1:1/Article/List?Title=%E4%B8%AD%20%E6%96%87&Key=%2541");
    // This factory sets a 10 second timeout, three retries on timeout, no persistent connection
    // and UTF-8 responses.
    EXPECT_EQ(request->timeOutSeconds(), 10.0);
    EXPECT_EQ(request->numberOfTimesToRetryOnTimeout(), 3);
    EXPECT_FALSE(request->shouldAttemptPersistentConnection());
    EXPECT_EQ(request->responseEncoding(), "UTF-8");

    // This factory leaves the URL as given, so %41 stays unescaped, and uses a 5 second timeout.
    auto plain = ConnectionManager::getTSouFormDataRequest("http://127.0.0.1:1/a?b=%41");
    EXPECT_EQ(plain->url(), "http://127.0.0.1:1/a?b=%41");
    EXPECT_EQ(plain->timeOutSeconds(), 5.0);
    EXPECT_FALSE(plain->shouldAttemptPersistentConnection());
}

TEST(ConnectionManagerTest, ReachabilityAsksTheProbeHostsOfTheSettings)
{
    // The probe host names are read from these settings keys, so overriding them points the checks
    // at fake hosts whose status the test then sets.
    platform::Settings::setOverrides({{"ReachabilityProbeHost", "probe.test"}, {"SecondReachabilityProbeHost", "second.test"}});
    struct Case {
        int first, second;
        bool exists;
        std::optional<std::string> net;
    };
    // In each case checkNetwork answers the first probe host's status, and GetCurrntNet names
    // status 1 wifi and status 2 3g. With 0 on both hosts there is no network and no name.
    const Case cases[] = {
        {0, 0, false, std::nullopt},
        {1, 2, true, "wifi"},
        {2, 1, true, "3g"},
    };
    for (const auto& c : cases) {
        // Sets the status for unnamed hosts to 0 before each case, so no value from an earlier
        // case carries over.
        platform::Reachability::setStatus(0);
        platform::Reachability::setStatus("probe.test", c.first);
        platform::Reachability::setStatus("second.test", c.second);
        EXPECT_EQ(ConnectionManager::checkNetwork(), c.first);
        EXPECT_EQ(CheckNetWork::isExistenceNetWork(), c.exists);
        EXPECT_EQ(ConnectionManager::GetCurrntNet(), c.net);
    }
    // Restores reachability and settings so later tests see the real defaults.
    platform::Reachability::reset();
    platform::Settings::reset();
}

// The empty fixture inherits `server` and `url()` from ServerTest; both tests below use them.
class ConnectionManagerServerTest : public platform::testing::ServerTest {};

TEST_F(ConnectionManagerServerTest, FactoryRequestReachesTheServerWithItsQuery)
{
    server.setReply("/webapi/Article/Classify", 200, R"([{"Id": 1, "Name": "本地"}])");
    // The query holds a space and non-ASCII text, which the factory escapes. The server's decoded
    // values checked below must equal the typed ones.
    auto request = ConnectionManager::getFormDataRequest(url("/webapi/Article/Classify?Nid=1&Name=本地 新闻"));
    request->setRequestMethod("GET");
    std::string reply;
    // The checks below rely on onFinished having run by the time startSynchronous returns.
    request->onFinished = [&](platform::FormRequest& r) { reply = r.responseString(); };
    request->startSynchronous();

    EXPECT_EQ(request->responseStatusCode(), 200);
    Columns columns = columnsOf(reply);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0]->classifyName, "本地");
    auto received = server.requestsTo("/webapi/Article/Classify");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].queryValue("Nid"), "1");
    EXPECT_EQ(received[0].queryValue("Name"), "本地 新闻");
}

TEST_F(ConnectionManagerServerTest, QueryValuesReachTheServerAsTypedAndAddNoParameters)
{
    server.setReply("/api/User/ForgetPassword", 200, R"({"Code":0})");
    // The value holds &, =, +, a space, #, /, ?, a % sequence and non-ASCII text, each of which
    // would split or alter a query if sent raw.
    const std::string typed = "138&Token=x=1+2 #/?%41中";
    // This overload takes the query parameters apart from the URL.
    auto request = ConnectionManager::getFormDataRequest(url("/api/User/ForgetPassword"),
                                                         {{"Phone", typed}, {"Token", "T 1"}});
    request->startSynchronous();

    auto received = server.requestsTo("/api/User/ForgetPassword");
    ASSERT_EQ(received.size(), 1u);
    // Compares the whole ordered list, so an added, missing or reordered parameter fails.
    EXPECT_EQ(received[0].queryParams,
              (devserver::RecordedRequest::Pairs{{"Phone", typed}, {"Token", "T 1"}}));
}

TEST(ConnectionManagerTest, FailedRequestRemovesTheSharedOverlayUnlessItNeverConnected)
{
    auto window = std::make_shared<platform::Window>(platform::Device::screenBounds());
    window->makeKeyAndVisible();
    CommonInstance::showHUD("努力加载中...");

    auto refused = ConnectionManager::getFormDataRequest("http://127.0.0.1:1/Article/List");
    refused->startSynchronous();
    // A connection refused on port 1 keeps the overlay shown above.
    ASSERT_EQ(refused->error().code, platform::RequestError::kConnectionFailure);
    ConnectionManager::requestFailedCommonDealing(*refused);
    EXPECT_TRUE(CommonInstance::sharedHUD());

    auto unbuildable = ConnectionManager::getFormDataRequest("http://127.0.0.1:1/Upload");
    unbuildable->setRequestMethod("POST");
    // The file does not exist, so the body cannot be assembled and the request fails as
    // unbuildable. Unlike the refused connection, this failure removes the overlay.
    unbuildable->addFile("/nonexistent/photo.png", "photo.png", "image/png", "file");
    unbuildable->startSynchronous();
    ASSERT_EQ(unbuildable->error().code, platform::RequestError::kUnableToBuild);
    ConnectionManager::requestFailedCommonDealing(*unbuildable);
    EXPECT_FALSE(CommonInstance::sharedHUD());
    // Clears the shared overlay state for the tests that follow.
    CommonInstance::reset();
}
