#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandInterpreter.h"
#include "devserver/SampleRoutes.h"
#include "platform/foundation/Text.h"
#include "tests/app/RunnerScript.h"
#include "tests/support/AppHarness.h"
#include "tests/support/Gate.h"

namespace {

// A command in its place in one run, and the line it answers with ("" for
// none: the command did what it says).
struct HeldBackCase {
    std::string before;  // the commands that lead to it
    std::string command;
    std::string answer;
};

// The commands of the cases, each after those that lead to it, as a script.
std::string heldBack_script(const std::vector<HeldBackCase>& cases)
{
    std::string script;
    for (const auto& c : cases)
        script += c.before + c.command + "\n";
    return script;
}

// Checks each case's answer in a transcript that echoes every command as
// "> COMMAND": what a `screen` or `received` prints holds the answer, what
// another command prints is the answer.
void heldBack_expectAnswers(const std::vector<HeldBackCase>& cases, const std::string& out)
{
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
        if (c.command == "screen" || c.command.starts_with("received "))
            EXPECT_NE(said.find(c.answer), std::string::npos) << said;
        else
            EXPECT_EQ(said, c.answer.empty() ? "" : c.answer + "\n") << out;
    }
}

std::string heldBack_sampleData()
{
    const char* source = std::getenv("QUELMORA_SOURCE_DIR");
    return std::string(source ? source : ".") + "/devserver/data";
}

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
        {"", "return", "return: " + sheet},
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
        {"", "return", "return: " + alert},
        {"alert 确定\n", "tab 5", "tab: no tab \"5\" is showing (tabs are 0 to 4)"},
        {"", "tab 9", "tab: no tab \"9\" is showing (tabs are 0 to 4)"},
        {"", "tab", "tab: give the number of the tab, e.g. tab 0 (tabs are 0 to 4)"},
        {"back\n", "screen", "screen: MineViewController"},
    };
    const auto transcript = runScript({}, heldBack_script(cases) + "quit\n");
    EXPECT_EQ(transcript.status, 0);
    heldBack_expectAnswers(cases, transcript.out);
}

TEST(AppRunnerHeldBackTest, BackTabAndTheDragsNameTheViewLyingOverWhatTheyAimAtAndReceivedListsAFieldALine)
{
    // On the test clock, so that a toast shows until the test moves the clock on.
    const std::string toast = "back: the tap on the back button would land on a toast \"操作成功\", which takes no "
                              "taps; nothing happens (a toast goes by itself: wait, then back again)";
    const std::string chooser =
        "back: the tap on the back button would land on a payView, which takes no taps; nothing happens";
    const std::string advert = " would land on a ImageView lying over it; nothing happens";
    const std::vector<HeldBackCase> cases = {
        // The launch advert lies over the whole screen for its seconds: a drag
        // would land on it, and its own swipe would put it away.
        {"", "pullup", "pullup: the drag on the TableView" + advert},
        {"", "pulldown", "pulldown: the drag on the TableView" + advert},
        {"", "scroll 100", "scroll: the drag on the TableView" + advert},
        {"", "swipe 本地", "swipe: the drag on \"本地\"" + advert},
        {"", "screen", "newsSkipImg"},
        // Signed in, as a favourite and an order need: the login's toast holds
        // the tab bar back for its second from the reply, which a wait takes
        // before its own time; then the goods page, as the mall's list opens it.
        {"wait 4\nlogin\nwait 1\ntap 请输入用户名\ntype 13800138000\ntap 请输入密码\ntype quelmora1\n"
         "tap 登  录\nwait 0.5\n",
         "tab 2", "tab: the tap on tab 2 would land on a toast \"登录成功\", which takes no taps; nothing happens "
                  "(a toast goes by itself: wait, then tab again)"},
        {"", "screen", "screen: MainClassViewController\n"},
        {"wait 2\ntab 2\nwait 2\nscroll 500\nwait 1\ntap 霁川山茶油礼盒\nwait 2\n"
         // The top bar's favourite, which answers with a toast.
         "tapclass Button 2\nwait 0.2\n",
         "back", toast},
        {"", "scroll 100",
         "scroll: the drag on the WebView would land on a toast \"操作成功\" lying over it; nothing happens (a "
         "toast goes by itself: wait, then scroll again)"},
        {"", "screen", "screen: DuzedudaZozaGoodsDetailViewController\n"},
        {"wait 2\nlink quelmora://app.quelmora.local/SnapUp?id=1001\nwait 2\ntap 确 认 支 付\nwait 2\n", "back",
         chooser},
        // The chooser's own button lies over the middle of the list.
        {"", "scroll 100", "scroll: the drag on the TableView would land on a Button lying over it; nothing happens"},
        {"", "screen", "screen: DuzedudaZozaSubmitOrdersViewController\n"},
        {"", "screen", "\npayView ("},
        // Once the chooser is closed, back goes back.
        {"tap payCloseImg\n", "back", ""},
        {"wait 1\n", "screen", "screen: DuzedudaZozaGoodsDetailViewController\n"},
        // A tip of several lines is listed a field a line.
        {"open BaoliaoViewController\nwait 1\ntap 姓名\ntype 张三\ntap 联系电话\ntype 13800138000\n"
         "tap 报料标题\ntype 路灯\ntap 报料内容\ntype 第一行\\n第二行\ntap 提交\nwait 2\n",
         "received Article/ApplyArticle", "  Subject=路灯\n  Detail=第一行\\n第二行\n  Uid="},
    };
    AppHarness app;
    app.server().loadSampleData(heldBack_sampleData());
    devserver::SampleRoutes::install(app.server(), heldBack_sampleData());
    app.launch();
    std::ostringstream out;
    runner::CommandInterpreter commands(out);
    commands.setServer(&app.server());
    for (const auto& line : platform::text::split(heldBack_script(cases), "\n")) {
        if (line.empty())
            continue;
        out << "> " << line << "\n";
        commands.execute(line);
    }
    heldBack_expectAnswers(cases, out.str());
}

TEST(AppRunnerHeldBackTest, ATapAndTheDragsSayWhatTookThemUnderTheProgressOverlayAndOnAFormsBackground)
{
    // The orders' first page is held, so the list's progress overlay covers its segments and the list.
    const std::string overlay = " would land on a Hud \"努力加载中...\" lying over it; nothing happens";
    const std::vector<HeldBackCase> covered = {
        {"wait 4\nlogin\nwait 1\ntap 请输入用户名\ntype 13800138000\ntap 请输入密码\ntype quelmora1\n"
         "tap 登  录\nwait 2\nwait 2\ntab 4\nwait 2\ntap 订单\n",
         "tap 未付款", "tap: the tap on \"未付款\" lands on a Hud \"努力加载中...\", which takes no taps; nothing happens"},
        {"", "pulldown", "pulldown: the drag on the TableView" + overlay},
        {"", "pullup", "pullup: the drag on the TableView" + overlay},
        {"", "scroll 100", "scroll: the drag on the TableView" + overlay},
        {"", "screen", "\"全部|未付款|未使用|未评论\" segment=0\n"},
    };
    const std::vector<HeldBackCase> uncovered = {
        {"wait 2\n", "tap 未付款", ""},
        {"wait 2\n", "screen", "\"全部|未付款|未使用|未评论\" segment=1\n"},
        // The review form's background ends editing: the tap on a caption there does something.
        {"back\nwait 1\ntab 2\nwait 2\nscroll 500\nwait 1\ntap 霁川山茶油礼盒\nwait 2\n"
         "link /ui/Merchant/DetailRead/301?Type=1&Name=%E5%BA%97&Img=x.jpg\nwait 2\ntap 输入评论的内容\nwait 1\n"
         "tap 请输入人均消费\n",
         "tap 人均消费：", ""},
        {"", "screen", "TextField (90,144,275,30) placeholder=\"请输入人均消费\""},
    };
    AppHarness app;
    app.server().loadSampleData(heldBack_sampleData());
    devserver::SampleRoutes::install(app.server(), heldBack_sampleData());
    auto firstPage = std::make_shared<Gate>();
    app.server().setGate([firstPage](const devserver::RecordedRequest& request) -> std::optional<devserver::Reply> {
        if (request.path.ends_with("/Pay/QueryUserOrders"))
            firstPage->pass();
        return std::nullopt;
    });
    app.launch();
    std::ostringstream out;
    runner::CommandInterpreter commands(out);
    commands.setServer(&app.server());
    auto run = [&](const std::vector<HeldBackCase>& cases) {
        for (const auto& line : platform::text::split(heldBack_script(cases), "\n")) {
            if (line.empty())
                continue;
            out << "> " << line << "\n";
            commands.execute(line);
        }
    };
    run(covered);
    firstPage->open();
    run(uncovered);
    auto cases = covered;
    cases.insert(cases.end(), uncovered.begin(), uncovered.end());
    heldBack_expectAnswers(cases, out.str());
}
