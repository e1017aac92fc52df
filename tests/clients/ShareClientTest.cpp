/*
 * Checks the shared share client through the calls it logs and its queue of pending shares. A post
 * or an opened editor is logged as a "share" event and left pending. answer() settles the oldest
 * pending share and returns whether there was one. The callback or delegate hears the response
 * only when the main run loop is drained. The client is one shared instance for the whole process,
 * so each test leaves nothing pending.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/clients/ClientEvents.h"
#include "platform/clients/ShareClient.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"

using namespace platform;

namespace {
// Delegate that keeps the last response it is given, so a test can tell whether the editor
// answered it and with what.
struct Screen : ShareUiDelegate {
    std::optional<ShareResponse> heard;
    void didFinishShare(const ShareResponse& response) override { heard = response; }
};
} // namespace

TEST(ShareClientTest, DirectPostIsRecordedAndItsAnswerArrivesOnTheMainQueue)
{
    auto& client = ShareClient::shared();
    std::optional<ShareResponse> heard;
    client.post({"wxsession"}, "text", Image::named("icon"), [&](const ShareResponse& r) { heard = r; });
    auto events = ClientEvents::shared().of("share");
    // This count is exact, so the event log must hold no earlier share calls when the test runs.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].call, "post");
    EXPECT_EQ(events[0].args["platforms"], nlohmann::json::array({"wxsession"}));
    EXPECT_EQ(events[0].args["image"], "icon");
    EXPECT_EQ(client.pendingCount(), 1u);

    ASSERT_TRUE(client.answer(ShareResponse::kCancelled));
    EXPECT_FALSE(heard) << "answers go through the main queue, not straight back";
    RunLoop::main().drain();
    ASSERT_TRUE(heard);
    // kCancelled reaches the callback as code 5052, and the response names the first platform
    // posted to.
    EXPECT_EQ(heard->code, 5052);
    EXPECT_EQ(heard->platform(), "wxsession");
    EXPECT_FALSE(client.answer(200)) << "nothing is pending any more";
}

TEST(ShareClientTest, EditorAnswersItsDelegateOnlyWhileTheScreenLives)
{
    auto& client = ShareClient::shared();
    auto screen = std::make_shared<Screen>();
    client.openEditor("sina", "title\ntext\nurl", nullptr, screen);
    // Two editors are now queued, and the answer below goes to the one opened first, sina.
    client.openEditor("tencent", "again", nullptr, screen);
    client.answer(200);
    RunLoop::main().drain();
    ASSERT_TRUE(screen->heard);
    EXPECT_EQ(screen->heard->code, 200);
    EXPECT_EQ(screen->heard->platform(), "sina");

    // The pending editor does not keep its screen alive, and its answer finds nobody.
    std::weak_ptr<Screen> gone = screen;
    screen.reset();
    EXPECT_TRUE(gone.expired());
    // This still returns true because the tencent editor opened above is the one left pending, and
    // answering it leaves the client empty again.
    EXPECT_TRUE(client.answer(200));
    RunLoop::main().drain();
}

TEST(ShareClientTest, AuthorisationAndReturnUrls)
{
    auto& client = ShareClient::shared();
    client.setPlatform("wechat", "wx1234", "secret", "http://link");
    client.setPlatform("qq", "1105", "key", "http://link");
    client.setPlatform("sina", "3921", "", "http://redirect");
    client.setAuthorized("sina", true);
    EXPECT_TRUE(client.isAuthorized("sina"));
    bool revoked = false;
    // The authorisation is dropped at once, but the callback, with code 200, waits for the main
    // queue.
    client.revokeAuthorization("sina", [&](const ShareResponse& r) { revoked = r.code == 200; });
    EXPECT_FALSE(client.isAuthorized("sina"));
    RunLoop::main().drain();
    EXPECT_TRUE(revoked);

    // A return link is accepted when its scheme comes from a registered key: the wechat key
    // itself, "tencent" plus the qq key, or "wb" plus the sina key. A scheme built on another key,
    // an unknown scheme or no scheme at all is refused.
    const std::pair<const char*, bool> urls[] = {
        {"wx1234://platformId=wechat", true}, {"tencent1105://response", true}, {"wb3921://response", true},
        {"hzQuelmora://safepay/", false},     {"no scheme", false},            {"wx9999://x", false},
    };
    for (const auto& [url, handled] : urls)
        EXPECT_EQ(client.handleOpenURL(url), handled) << url;
}
