#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "devserver/Door.h"
#include "devserver/SampleAccounts.h"
#include "devserver/SampleRoutes.h"
#include "devserver/SentCodes.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "tests/server/ServerTest.h"

// Registrations as clients make them: several of one phone at once, and the
// SMS codes they need.
namespace sample_registration_test {

namespace json = platform::json;

constexpr const char* kRegistrationDigest = "183970DD1CEFA6CE2FBC4DDF3235B4E6";

std::string registrationFolder()
{
    const char* source = std::getenv("QUELMORA_SOURCE_DIR");
    return std::string(source ? source : ".") + "/devserver/data";
}

// Holds the requests of each phone at the server until all `count` of them
// are in (at most 10 s), so that they meet inside the server.
class Meeting {
public:
    explicit Meeting(int count) : count_(count) {}

    void arrive(const std::string& phone)
    {
        std::unique_lock lock(mutex_);
        if (++arrived_[phone] >= count_)
            met_.notify_all();
        met_.wait_for(lock, std::chrono::seconds(10), [&] { return arrived_[phone] >= count_; });
    }

private:
    const int count_;
    std::mutex mutex_;
    std::condition_variable met_;
    std::map<std::string, int> arrived_;
};

class SampleRegistrationTest : public platform::testing::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        server.loadSampleData(registrationFolder());
        devserver::SampleRoutes::install(server, registrationFolder());
    }

    nlohmann::json call(const std::string& method, const std::string& path, const httplib::Params& form = {})
    {
        httplib::Client client("127.0.0.1", server.port());
        client.set_read_timeout(30);
        auto result = method == "GET" ? client.Get(path) : client.Post(path, form);
        return result ? json::parse(result->body).value_or(nullptr) : nlohmann::json(nullptr);
    }
};

TEST_F(SampleRegistrationTest, RegistrationsOfOnePhoneThatMeetAddOneReaderWithAnIdOfItsOwn)
{
    constexpr int kPhones = 60;
    constexpr int kTries = 4;
    // Phones at a time: their held requests stay well within the server's threads.
    constexpr int kBatch = 6;
    // Shared with the gate, which the server keeps until it stops, after the test's own end.
    auto meeting = std::make_shared<Meeting>(kTries);
    server.setGate([meeting](const devserver::RecordedRequest& request) {
        if (request.path == "/api/User/Register")
            meeting->arrive(request.formValue("Phone").value_or(""));
        return devserver::Door::check(request);
    });
    std::vector<std::string> phones;
    for (int i = 0; i < kPhones; ++i)
        phones.push_back("1391200" + std::to_string(1000 + i));
    std::mutex mutex;
    std::map<std::string, int> added;
    for (int first = 0; first < kPhones; first += kBatch) {
        std::vector<std::thread> clients;
        for (int i = first; i < first + kBatch; ++i) {
            ASSERT_EQ(json::intValue(call("GET", "/api/User/GetRegisterPhoneCode?Phone=" + phones[i])["Code"]), 0);
            for (int t = 0; t < kTries; ++t)
                clients.emplace_back([&, phone = phones[i]] {
                    const auto reply = call("POST", "/api/User/Register",
                                            {{"Phone", phone}, {"Code", "123456"}, {"Password", kRegistrationDigest}});
                    std::lock_guard lock(mutex);
                    added[phone] += json::intValue(reply["Code"]) == 0 ? 1 : 0;
                });
        }
        for (auto& client : clients)
            client.join();
    }
    std::set<std::string> ids;
    std::set<std::string> codes;
    for (const auto& phone : phones) {
        SCOPED_TRACE(phone);
        EXPECT_EQ(added[phone], 1);
        const auto signedIn = call("POST", "/api/Auth/CheckUserPWD", {{"Uid", phone}, {"Pwd", kRegistrationDigest}});
        ASSERT_EQ(json::intValue(signedIn["Code"]), 0) << signedIn.dump();
        EXPECT_TRUE(ids.insert(json::textValue(signedIn["Data"]["ID"])).second) << "a shared ID";
        EXPECT_TRUE(codes.insert(json::textValue(signedIn["Data"]["InviteCode"])).second) << "a shared invitation code";
    }
}

// An SMS code is good once, for its lifetime on the clock; a phone waits for
// one code at a time, and while the most kept wait, a new phone gets none, so
// that codes sent to made-up phones neither pile up nor push out another's.
class SentCodesTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Clock::useVirtual(1'800'000'000); }
    void TearDown() override { platform::Clock::useReal(); }

    static std::string madeUp(std::size_t i) { return std::to_string(15'000'000'000 + i); }

    devserver::SentCodes codes;
};

TEST_F(SentCodesTest, ACodeIsGoodOnceAndForItsLifetimeAndNoNewPhonePushesOutAWaitingOne)
{
    EXPECT_TRUE(codes.send("13900000001"));
    platform::Clock::advance(devserver::SentCodes::kLifetime - 1);
    EXPECT_TRUE(codes.send("13900000002"));
    EXPECT_TRUE(codes.waiting("13900000001"));
    codes.forget("13900000002");
    EXPECT_FALSE(codes.waiting("13900000002")) << "used";
    platform::Clock::advance(2);
    EXPECT_FALSE(codes.waiting("13900000001")) << "old";

    // Sent again, a code lives from its last sending.
    codes.send("13900000003");
    platform::Clock::advance(devserver::SentCodes::kLifetime - 1);
    codes.send("13900000003");
    platform::Clock::advance(2);
    EXPECT_TRUE(codes.waiting("13900000003"));
    EXPECT_EQ(codes.size(), 1u);

    // Full: the waiting phone keeps its code and may be sent it again; a new
    // phone gets none until codes age.
    std::size_t sent = 0;
    for (std::size_t i = 0; i < devserver::SentCodes::kMostKept + 10; ++i)
        sent += codes.send(madeUp(i)) ? 1 : 0;
    EXPECT_EQ(sent, devserver::SentCodes::kMostKept - 1);
    EXPECT_EQ(codes.size(), devserver::SentCodes::kMostKept);
    EXPECT_TRUE(codes.waiting("13900000003"));
    EXPECT_FALSE(codes.waiting(madeUp(devserver::SentCodes::kMostKept + 9)));
    EXPECT_TRUE(codes.send("13900000003"));
    platform::Clock::advance(devserver::SentCodes::kLifetime + 1);
    EXPECT_TRUE(codes.send(madeUp(devserver::SentCodes::kMostKept + 9)));
    EXPECT_EQ(codes.size(), 1u);
}

// The readers' accounts with small limits: three phones of each kind may wait
// for a code, and three readers may register.
class SampleAccountsTest : public ::testing::Test {
protected:
    static std::string madeUp(std::size_t i) { return std::to_string(15'000'000'000 + i); }

    devserver::SampleAccounts accounts{registrationFolder(), {.codesWaiting = 3, .registered = 3}};
};

TEST_F(SampleAccountsTest, CodesAskedForMadeUpPhonesNeverStandInAWaitingReadersWay)
{
    const std::string newcomer = "13912345678";
    const std::string reader = "13800138000";
    ASSERT_TRUE(accounts.sendCode(newcomer));
    ASSERT_TRUE(accounts.sendCode(reader)) << "to recover the password";
    std::size_t sent = 0;
    for (std::size_t i = 0; i < 10; ++i)
        sent += accounts.sendCode(madeUp(i)) ? 1 : 0;
    EXPECT_EQ(sent, 2u);
    EXPECT_FALSE(accounts.codeMatches(madeUp(9), devserver::SampleAccounts::kSmsCode));
    // Both waiting codes stay good, and a reader is still sent one to recover
    // the password however many made-up phones wait.
    EXPECT_TRUE(accounts.codeMatches(newcomer, devserver::SampleAccounts::kSmsCode));
    EXPECT_TRUE(accounts.codeMatches(reader, devserver::SampleAccounts::kSmsCode));
    ASSERT_EQ(accounts.add(newcomer, kRegistrationDigest, ""), devserver::SampleAccounts::Registration::Added);
    EXPECT_TRUE(accounts.sendCode(newcomer)) << "a reader now";
    // The registration used its code, which makes room for another phone.
    EXPECT_TRUE(accounts.sendCode(madeUp(9)));
}

TEST_F(SampleAccountsTest, RegistrationsStopAtTheMostAndNoReaderIsDropped)
{
    using Registration = devserver::SampleAccounts::Registration;
    for (std::size_t i = 0; i < 3; ++i)
        ASSERT_EQ(accounts.add(madeUp(i), kRegistrationDigest, ""), Registration::Added) << i;
    EXPECT_EQ(accounts.add(madeUp(3), kRegistrationDigest, ""), Registration::Full);
    EXPECT_FALSE(accounts.exists(madeUp(3)));
    EXPECT_EQ(accounts.add(madeUp(0), kRegistrationDigest, ""), Registration::Taken);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(accounts.signIn(madeUp(i), kRegistrationDigest, "")) << madeUp(i);
}

} // namespace sample_registration_test
