/*
 * Drives the app runner with scripts of commands and checks the text it prints, for push messages
 * that arrive while the app runs and for a launch from a push. Each test passes a script to
 * runScript, requires a zero exit status, and then searches the output for the lines each command
 * should produce. The first test also covers wrong input, an alert that holds keys and taps, and
 * the device token sent to the server.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/app/RunnerScript.h"

namespace {

std::string transcriptOf(runner::RunnerOptions options, const std::string& script)
{
    // EXPECT_EQ records a failure but does not stop the test, so the output is still returned and
    // searched.
    auto transcript = runScript(std::move(options), script);
    EXPECT_EQ(transcript.status, 0);
    return transcript.out;
}

} // namespace

TEST(AppRunnerPushTest, APersonReceivesAPushAndOpensIt)
{
    const std::string transcript = transcriptOf({}, "push\n"
                                                    "push Article/Detail.html?Id=1001#type=1&title=A&id=1001\n"
                                                    "screen\n"
                                                    "type 你好\n"
                                                    "tap\n"
                                                    "alert 确定\n"
                                                    "wait 0.5\n"
                                                    "screen\n"
                                                    "devicetoken 0a1x\n"
                                                    "devicetoken 0a1B\n"
                                                    "wait 0.5\n"
                                                    "events\n"
                                                    "defaults DeviceKey\n"
                                                    "quit\n");

    // A bare push has no message text, so the runner answers with its usage line and runs nothing.
    EXPECT_NE(transcript.find("> push\npush: give the message text"), std::string::npos) << transcript;
    // A push that comes while the app runs first asks, in an alert, whether to view it; the
    // script's alert 确定 answers it.
    EXPECT_NE(transcript.find(R"(alert: "新闻推送" "是否查看？" ["确定", "取消"])"), std::string::npos) << transcript;
    // While the question shows, keys and taps go nowhere, and the runner says why.
    const std::string held = R"(an alert is showing ("新闻推送" "是否查看？" ["确定", "取消"]); answer it with alert BUTTON)";
    EXPECT_NE(transcript.find("> type 你好\ntype: " + held + "\n"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("> tap\ntap: " + held + "\n"), std::string::npos) << transcript;
    // Once the alert is answered and the wait has passed, the push's page opens on the article
    // detail screen.
    EXPECT_NE(transcript.find("> screen\nscreen: NewsDetaViewController\n"), std::string::npos) << transcript;
    // The page the example opens is one the stand-in server serves.
    EXPECT_NE(transcript.find("/ui/Article/Detail.html?Id=1001"), std::string::npos) << transcript;
    // The token 0a1x is refused because x is not a hex digit.
    EXPECT_NE(transcript.find("> devicetoken 0a1x\ndevicetoken: give the token as hex digits, or fail\n"),
              std::string::npos);
    // The token 0a1B passes and is sent lowercased, as 0a1b.
    EXPECT_NE(transcript.find(R"("token":"0a1b")"), std::string::npos) << transcript;
    // After a token is accepted, the DeviceKey default holds a value.
    EXPECT_EQ(transcript.find("defaults: no value for \"DeviceKey\""), std::string::npos) << transcript;
}

TEST(AppRunnerPushTest, TheRunnerLaunchesFromAPushWhenAsked)
{
    runner::RunnerOptions options;
    // With pushText set, the runner launches the app as if a person had opened this push.
    options.pushText = "news/9.html#type=1&title=A&id=9";
    const std::string transcript = transcriptOf(options, "wait 0.5\nscreen\nquit\n");

    EXPECT_NE(transcript.find("screen: NewsDetaViewController\n"), std::string::npos) << transcript;
    // A launch from a push goes straight to the article, with no question first.
    EXPECT_EQ(transcript.find("alert:"), std::string::npos);
}
