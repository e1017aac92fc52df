#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/RunnerScript.h"

namespace {

// A command in its place in one run, and the line it answers with ("" for
// none: the command did what it says).
struct HeldBackCase {
    std::string before;  // the commands that lead to it
    std::string command;
    std::string answer;
};

} // namespace

TEST(AppRunnerHeldBackTest, EachCommandSaysWhatHoldsItBackAndTypesLineBreaks)
{
    const std::string sheet = R"(an action sheet is showing ("选择:" ["拍照", "选择图片", "取消"]); answer it with sheet BUTTON)";
    const std::string alert = R"(an alert is showing ("提示" "输入框不能为空" ["确定"]); answer it with alert BUTTON)";
    const std::vector<HeldBackCase> cases = {
        {"wait 4\n", "open", "open: give the class of a screen that opens by name, e.g. open BaoliaoViewController "
                             "(the news tip form)"},
        // The channel bar's arrow lies over the last title it lets show.
        {"", "tap 图片", "tap: the tap on \"图片\" lands on a YGArrow lying over it, which takes the tap"},
        {"wait 1\n", "tapclass YGArrow", ""},
        {"wait 1\n", "tap 本地", ""},
        {"wait 1\nopen BaoliaoViewController\nwait 1\ntap 拍照上传\n", "back", "back: " + sheet},
        {"", "tab 0", "tab: " + sheet},
        {"", "pulldown", "pulldown: " + sheet},
        {"", "scroll 100", "scroll: " + sheet},
        {"sheet 取消\n", "tab 0", "tab: BaoliaoViewController hides the tab bar; go back first"},
        {"tap 报料内容\n", "type 第一行\\n第二行\\n\\n第四行", ""},
        {"", "screen", R"(TextView (10,148,355,200) "第一行\n第二行\n\n第四行" first-responder)"},
        // A field of one line takes the line break as its return key, which ends editing there.
        {"tap 报料标题\n", "type 标题\\n", ""},
        {"", "screen", R"(TextField (10,102,355,36) "标题")" "\n"},
        {"back\nalert 是\nwait 1\ntab 4\nwait 1\ntap 扫一扫\nwait 1\n", "tab 0",
         "tab: ScanViewController covers the tab bar; leave it first"},
        {"tap 取  消\nwait 1\nlogin\nwait 1\ntap 登  录\n", "back", "back: " + alert},
        {"", "tab 0", "tab: " + alert},
        {"", "login", "login: " + alert},
        {"alert 确定\n", "tab 5", "tab: no tab \"5\" is showing (tabs are 0 to 4)"},
        {"", "tab 9", "tab: no tab \"9\" is showing (tabs are 0 to 4)"},
        {"back\n", "screen", "screen: MineViewController"},
    };
    std::string script;
    for (const auto& c : cases)
        script += c.before + c.command + "\n";
    const auto transcript = runScript({}, script + "quit\n");
    EXPECT_EQ(transcript.status, 0);
    const std::string& out = transcript.out;

    std::size_t at = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const std::string echoed = "> " + c.command + "\n";
        at = out.find(echoed, at);
        ASSERT_NE(at, std::string::npos) << out;
        at += echoed.size();
        // What it printed runs up to the next command's echo.
        const std::size_t next = out.find("\n> ", at - 1);
        const std::string said = out.substr(at, next == std::string::npos ? std::string::npos : next + 1 - at);
        if (c.command == "screen")
            EXPECT_NE(said.find(c.answer), std::string::npos) << said;
        else
            EXPECT_EQ(said, c.answer.empty() ? "" : c.answer + "\n") << out;
    }
}
