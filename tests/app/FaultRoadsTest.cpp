// Fault runs: every road of requests the app takes, with each fault of the
// stand-in server on each of the road's paths in turn. Each case first walks
// the road once against the sample data, so that everything a good reply
// stores is stored; then it walks it again with the fault and checks that the
// app did not crash, showed what it shows for a failure there (or, for a reply
// that still reads as the good one, what the good walk showed), left the
// reader on the screen the good walk ended on (or, where only a good reply
// moves the reader on, elsewhere), and left every stored value (user defaults,
// keychain items, the tip store) and the session in memory as it was or as a
// good reply leaves it. Every case checks that the road asked its path; with
// the server refusing every connection the HTTP client tells what was asked.
// With the answer lost, it checks that a request that changes the server's
// state (any but a GET, and the GETs of kChangingGets) reached the server
// once, and with the answer late past the time-out, that such a GET did. An
// answer to such a request that is no reply (a server error, a body that is
// not JSON) is an unknown outcome too: it reaches the server once, and the
// road shows what it shows for a lost answer.
//
// To add a road: add one Road to roads() below, with its name, whether the
// launch walks it, the paths its requests go to, how a person walks it
// (`walk`) and what it shows when its reply fails or cannot be read
// (`failureShows`, nothing by default). Every fault of transport and shape then
// runs on each path; the server's own answers (kAnswerFaults) run on the first
// path of the roads that set `actsOnAnswers`, one for each way a screen reads
// its answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <typeinfo>

#include "core/CommonInstance.h"
#include "core/LoginViewController.h"
#include "news/BaseDao.h"
#include "platform/net/Url.h"
#include "core/RegistViewController.h"
#include "core/ScreenFactory.h"
#include "devserver/SampleRoutes.h"
#include "local/FoundActiveVO.h"
#include "local/FoundClassifyViewController.h"
#include "local/FoundSignUpViewController.h"
#include "local/MyActivitieViewController.h"
#include "mall/DuzedudaZozaCommentListViewController.h"
#include "mall/DuzedudaZozaCommentViewController.h"
#include "mall/DuzedudaZozaShopsDetailViewController.h"
#include "news/ComListViewController.h"
#include "news/BaoliaoViewController.h"
#include "news/LiveComViewController.h"
#include "news/MyComViewController.h"
#include "news/NewsDetaViewController.h"
#include "news/PerComViewController.h"
#include "news/ReplyView.h"
#include "orders/AddressesListTModel.h"
#include "orders/AddressesListTViewController.h"
#include "orders/DuzedudaZozaAddNewAddressViewController.h"
#include "orders/DuzedudaZozaOrdersDetailViewController.h"
#include "orders/DuzedudaZozaSubmitOrdersViewController.h"
#include "orders/OrdersClassifyTViewController.h"
#include "platform/foundation/Json.h"
#include "core/NewsListVO.h"
#include "user/MyCollectViewController.h"
#include "user/MyDefaultViewController.h"
#include "platform/clients/AlipayClient.h"
#include "platform/clients/ShareClient.h"
#include "platform/clients/WeChatClient.h"
#include "platform/foundation/AppPaths.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/net/FormRequest.h"
#include "platform/net/NetSettings.h"
#include "tests/server/ServerArrivals.h"
#include "tests/server/IdleConnections.h"
#include "platform/testing/StandIns.h"
#include "platform/testing/StartedRequests.h"
#include "platform/testing/Wait.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"
#include "tests/support/AppHarness.h"
#include "user/InviteCodeViewController.h"
#include "user/MineTCell.h"
#include "user/MineViewController.h"
#include "user/MyCenterViewController.h"
#include "user/MyRecordViewController.h"
#include "user/OrangeCoinOrdersDetailViewController.h"
#include "user/OrangeCoinStoreViewController.h"
#include "user/OrangeCoinSubmitOrdersViewController.h"
#include "user/SetMyViewController.h"

namespace {

using nlohmann::json;

enum class Fault {
    Refused,        // no server listens: every request of the road is refused
    Dropped,        // the connection ends before any reply
    // The server takes the request and does its work, and its answer is lost;
    // the app holds idle connections to the server meanwhile, as a phone
    // does, and a request not safe to repeat still reaches the server once.
    AnswerLost,
    ClosedMidBody,  // the status, the headers and half the body, then the end
    Status500,
    TimedOut,       // the reply comes only after the request's time-out
    NotJson,
    Array,          // a whole body of another kind where an object is read
    Number,
    Text,
    Null,
    ObjectForList,  // every list of the good reply an object
    NumbersForTexts,// every text of digits of the good reply a number
    Huge,           // a 10 MB reply
    HugeUndeclared, // a 10 MB reply of no declared length
    Trickling,      // the reply comes a byte at a time, never within its deadline
    Status500Html,  // a 500 whose body is a web page
    Status404,
    Redirected,     // a redirect to a page that is not there
    Empty,          // a 200 with an empty body
    // The server's own answers that are no success; each runs on one path of
    // the roads that act on an answer (Road::actsOnAnswers).
    Status500Json,  // a 500 whose body is the server stack's JSON error
    MissingKeys,    // a JSON object without any of the keys of the good reply
    RefusalCode,    // the server refuses, in its code and message
    SessionEnded,   // the server says that the session has ended
};

const char* nameOf(Fault fault)
{
    switch (fault) {
    case Fault::Refused: return "Refused";
    case Fault::Dropped: return "Dropped";
    case Fault::AnswerLost: return "AnswerLost";
    case Fault::ClosedMidBody: return "ClosedMidBody";
    case Fault::Status500: return "Status500";
    case Fault::TimedOut: return "TimedOut";
    case Fault::NotJson: return "NotJson";
    case Fault::Array: return "Array";
    case Fault::Number: return "Number";
    case Fault::Text: return "Text";
    case Fault::Null: return "Null";
    case Fault::ObjectForList: return "ObjectForList";
    case Fault::NumbersForTexts: return "NumbersForTexts";
    case Fault::Huge: return "Huge";
    case Fault::HugeUndeclared: return "HugeUndeclared";
    case Fault::Trickling: return "Trickling";
    case Fault::Status500Html: return "Status500Html";
    case Fault::Status404: return "Status404";
    case Fault::Redirected: return "Redirected";
    case Fault::Empty: return "Empty";
    case Fault::Status500Json: return "Status500Json";
    case Fault::MissingKeys: return "MissingKeys";
    case Fault::RefusalCode: return "RefusalCode";
    case Fault::SessionEnded: return "SessionEnded";
    }
    return "?";
}

constexpr Fault kFaults[] = {Fault::Refused,        Fault::Dropped,        Fault::AnswerLost,    Fault::ClosedMidBody,
                             Fault::Status500,      Fault::TimedOut,       Fault::NotJson,       Fault::Array,
                             Fault::Number,         Fault::Text,           Fault::Null,          Fault::ObjectForList,
                             Fault::NumbersForTexts, Fault::Huge,          Fault::HugeUndeclared, Fault::Trickling,
                             Fault::Status500Html,  Fault::Status404,      Fault::Redirected,    Fault::Empty};

constexpr Fault kAnswerFaults[] = {Fault::Status500Json, Fault::MissingKeys, Fault::RefusalCode, Fault::SessionEnded};

// The GETs that the server takes as acts: each reaches it once, as a form
// posted does, whatever becomes of its answer.
const std::vector<std::string> kChangingGets = {
    "/api/Pay/Order/Refund",          // the refund
    "/api/Pay/GetOrderPayResult",     // the confirmation that marks an order paid
    "/api/User/SignIn",               // the day's sign-in for coins
    "/api/User/ApplyInviteCode",      // an invitation code taken
    "/api/User/GetRegisterPhoneCode", // a text message with a new code
    "/api/User/ForgetPassword",       // the same, to set a new password
};

// The message of the refusal and of the ended session.
constexpr const char* kRefusalMessage = "操作过于频繁，请稍后再试";
constexpr const char* kSessionEndedMessage = "登录已失效，请重新登录";

// Whether a fault makes the request fail, rather than bring a reply that reads
// badly. A reply larger than the HTTP client takes fails by its size.
bool failsTheRequest(Fault fault)
{
    return fault == Fault::Refused || fault == Fault::Dropped || fault == Fault::AnswerLost ||
           fault == Fault::ClosedMidBody || fault == Fault::TimedOut || fault == Fault::Huge ||
           fault == Fault::HugeUndeclared || fault == Fault::Trickling;
}

// Whether the server's answer comes whole yet is no reply of the app's
// servers: a server error, or a body that is not JSON. To a request that
// changes the server's state it tells as little as a lost answer does.
bool answersWithNoReply(Fault fault)
{
    switch (fault) {
    case Fault::Status500:
    case Fault::Status500Html:
    case Fault::Status500Json:
    case Fault::Status404:
    case Fault::Redirected:
    case Fault::NotJson:
    case Fault::Empty:
        return true;
    default:
        return false;
    }
}

// Whether the reply comes whole with a status of success, whatever its body.
bool arrivesAsSuccess(Fault fault)
{
    return !failsTheRequest(fault) && fault != Fault::Status500 && fault != Fault::Status500Html &&
           fault != Fault::Status500Json && fault != Fault::Status404 && fault != Fault::Redirected;
}

// The value with every list made an object, or every text made a number.
json reshaped(const json& value, Fault fault)
{
    if (value.is_array()) {
        json out = fault == Fault::ObjectForList ? json::object() : json::array();
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (out.is_object())
                out[std::to_string(i)] = reshaped(value[i], fault);
            else
                out.push_back(reshaped(value[i], fault));
        }
        return out;
    }
    if (value.is_object()) {
        json out = json::object();
        for (const auto& [key, member] : value.items())
            out[key] = reshaped(member, fault);
        return out;
    }
    if (value.is_string() && fault == Fault::NumbersForTexts) {
        // A text of digits comes as the number it spells (without leading zeros,
        // which a number cannot keep).
        const std::string& text = value.get_ref<const std::string&>();
        const bool digits = !text.empty() && text.size() < 19 && text.find_first_not_of("0123456789") == std::string::npos;
        if (digits && (text.size() == 1 || text[0] != '0'))
            return std::stoll(text);
    }
    return value;
}

std::string rewritten(const std::string& body, Fault fault)
{
    json value = json::parse(body, nullptr, false);
    if (fault == Fault::Huge) {
        // The good reply with a 10 MB text beside its own values, so that only
        // its size is wrong. The text goes into the reply's own text as it
        // stands: serialising it would look at each of its bytes, most of a
        // second for every reply in a build under ThreadSanitizer.
        const std::string padding = "\"" + std::string(10 * 1024 * 1024, 'x') + "\"";
        if (value.is_object()) {
            std::string text = value.dump();
            text.insert(text.size() - 1, std::string(value.empty() ? "" : ",") + "\"Padding\":" + padding);
            return text;
        }
        return "[" + (value.is_discarded() ? std::string("null") : value.dump()) + "," + padding + "]";
    }
    if (value.is_discarded())
        return body;
    return reshaped(value, fault).dump();
}

// Scales the time-outs of the requests to `path` alone.
void shrinkTimeOuts(const std::string& path, double scale)
{
    platform::NetSettings::setTimeoutScaleRule([path, scale](const platform::Url& requested) -> std::optional<double> {
        if (platform::text::percentDecode(requested.path()) == path)
            return scale;
        return std::nullopt;
    });
}

// Applies the fault to the path; `reshapedAny` tells afterwards whether a
// reshaping fault found anything to reshape. The stand-in's workers answer
// side by side, so they may set it at once.
void apply(AppHarness& app, const std::string& path, Fault fault, const std::shared_ptr<std::atomic<bool>>& reshapedAny)
{
    auto& server = app.server();
    switch (fault) {
    case Fault::Refused: app.stopServer(); break;
    case Fault::Dropped: server.closeConnection(path); break;
    case Fault::AnswerLost: server.loseAnswer(path); break;
    case Fault::ClosedMidBody: server.closeMidBody(path); break;
    case Fault::Status500: server.fail(path, 500); break;
    case Fault::TimedOut:
        // The path's time-outs shrink to a twentieth, so the retries end
        // within seconds, each attempt still long enough to reach a busy
        // server; the road's other requests keep theirs, or one that a busy
        // machine held half a second would time out before the road asked
        // the path.
        shrinkTimeOuts(path, platform::testing::slowed(0.05));
        server.delay(path, platform::testing::slowed(30));
        break;
    case Fault::HugeUndeclared: server.flood(path, 10 * 1024 * 1024, false); break;
    case Fault::Trickling:
        // A byte every 0.4 s keeps each attempt alive past its time-out of
        // half a second, but no reply of the app is short enough to end
        // within the attempt's deadline, 3 s at this scale.
        shrinkTimeOuts(path, platform::testing::slowed(0.05));
        server.trickle(path, platform::testing::slowed(0.4));
        break;
    case Fault::Status500Html: {
        const devserver::Reply error{500, "<html><body><h1>500 Internal Server Error</h1></body></html>", "text/html", {}};
        for (const char* method : {"GET", "POST"})
            server.handle(method, path, [error](const devserver::RecordedRequest&) { return error; });
        break;
    }
    case Fault::Status404: server.fail(path, 404); break;
    case Fault::Redirected: server.redirect(path, server.url("/moved" + path)); break;
    case Fault::Empty: server.rewriteBody(path, [](const std::string&) { return std::string(); }); break;
    case Fault::Status500Json: {
        const devserver::Reply error{500, R"({"Message":"An error has occurred."})", "application/json; charset=utf-8", {}};
        for (const char* method : {"GET", "POST"})
            server.handle(method, path, [error](const devserver::RecordedRequest&) { return error; });
        break;
    }
    case Fault::MissingKeys: server.rewriteBody(path, [](const std::string&) { return "{}"; }); break;
    case Fault::RefusalCode:
    case Fault::SessionEnded: {
        const json answer = fault == Fault::RefusalCode
                                ? json{{"Code", 10001}, {"Message", kRefusalMessage}, {"Data", nullptr}}
                                : json{{"Code", 40001}, {"Message", kSessionEndedMessage}, {"Data", nullptr}};
        server.rewriteBody(path, [body = answer.dump()](const std::string&) { return body; });
        break;
    }
    case Fault::NotJson: server.garbage(path); break;
    case Fault::Array: server.rewriteBody(path, [](const std::string&) { return "[]"; }); break;
    case Fault::Number: server.rewriteBody(path, [](const std::string&) { return "42"; }); break;
    case Fault::Text: server.rewriteBody(path, [](const std::string&) { return R"("busy")"; }); break;
    case Fault::Null: server.rewriteBody(path, [](const std::string&) { return "null"; }); break;
    case Fault::ObjectForList:
    case Fault::NumbersForTexts:
    case Fault::Huge:
        server.rewriteBody(path, [fault, reshapedAny](const std::string& body) {
            std::string changed = rewritten(body, fault);
            if (changed != json::parse(body, nullptr, false).dump())
                *reshapedAny = true;
            return changed;
        });
        break;
    }
}

std::string sampleFolder()
{
    const char* source = std::getenv("QUELMORA_SOURCE_DIR");
    return std::string(source ? source : ".") + "/devserver/data";
}

// What the app keeps between runs: every user default and keychain item,
// and the readers' tips in their store.
struct Stored {
    json defaults;
    std::map<std::string, std::string> keychain;
    std::vector<std::vector<std::string>> tips;

    static Stored now()
    {
        Stored stored;
        std::ifstream file(platform::AppPaths::preferences() / "defaults.json");
        std::stringstream text;
        text << file.rdbuf();
        stored.defaults = json::parse(text.str(), nullptr, false);
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(platform::AppPaths::keychainDirectory(), error)) {
            std::ifstream item(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << item.rdbuf();
            stored.keychain[entry.path().filename().string()] = bytes.str();
        }
        const auto tipFile = platform::AppPaths::documents() / "BrevantoNews_2.db";
        if (std::filesystem::exists(tipFile)) {
            SQLite::Database store(tipFile.string(), SQLite::OPEN_READONLY);
            SQLite::Statement rows(store, std::string("SELECT * FROM ") + BaseDao::kTableName);
            while (rows.executeStep()) {
                std::vector<std::string> row;
                for (int i = 0; i < rows.getColumnCount(); ++i)
                    row.push_back(rows.getColumn(i).getString());
                stored.tips.push_back(std::move(row));
            }
        }
        return stored;
    }
};

// The session in memory.
struct Session {
    bool isLogin = false;
    std::string token;

    static Session now()
    {
        const auto& common = CommonInstance::instance();
        return {common.isLogin, common.userBean.loginToken};
    }
    bool operator==(const Session&) const = default;
};

// The kind of the screen on top, as a test tells screens apart.
std::string topScreenKind(AppHarness& app)
{
    auto top = app.ui().topScreen();
    return top ? typeid(*top).name() : "";
}

// What the app shows when the road has been walked: an alert, or the text of
// the front-most overlay; empty when it shows neither.
std::string shownBy(AppHarness& app)
{
    if (auto alert = app.ui().alert())
        return "alert " + alert->title() + ": " + alert->message();
    return app.ui().overlayText();
}

std::shared_ptr<platform::NavigationController> selectedStack(AppHarness& app)
{
    auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController());
    return tabs ? std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController()) : nullptr;
}

void settle(AppHarness& app)
{
    // A 10 MB reply read and refused by a sanitized build on a machine whose
    // cores are all taken has been seen to need more than 20 s; a request that
    // truly hangs still fails here, only later.
    ASSERT_TRUE(platform::testing::waitForRequests(60.0));
    app.ui().wait(platform::Transition::kDuration);
}

// Launches the app and lets the launch advert go, as a person waits for it.
void launch(AppHarness& app)
{
    app.launch();
    app.ui().wait(4);
    settle(app);
}

struct Road {
    std::string name;
    // Whether the launch itself walks the road; else `walk` does, after it.
    bool atLaunch = false;
    std::vector<std::string> paths;
    // Walks the road; `run` is 0 for the good walk and 1 for the one with the fault.
    std::function<void(AppHarness&, int run)> walk = [](AppHarness&, int) {};
    // What the road shows when its reply fails in this way or cannot be read;
    // empty for nothing.
    std::function<std::string(Fault)> failureShows = [](Fault) { return std::string(); };
    // Makes the road ask its paths again, after the good walk: what a server
    // that has changed meanwhile would make of the stored values.
    std::function<void()> beforeFault = [] {};
    // Defaults that the road changes on every walk, by design.
    std::vector<std::string> changing = {};
    // The paths whose good reply moves the reader on (opens a screen that
    // only it opens, or closes the form), so that a fault there leaves the
    // reader elsewhere; a fault on any other path leaves the reader where the
    // good walk did.
    std::vector<std::string> movingPaths = {};
    // Whether the road still asks its paths when the server refuses every
    // connection; false where an earlier refused request leaves nothing to act on.
    bool askedWhenRefused = true;
    // Whether the road acts on what the server answers (its code, its message,
    // a refusal): the answer faults then run on its first path. Roads that
    // read their answers alike leave this to one of them.
    bool actsOnAnswers = false;
    // Whether a reply that arrives as a success, whatever its JSON body, stores
    // the reader's tip.
    bool storesTip = false;
};

void logIn(AppHarness& app, const std::string& reader = "13800138000")
{
    selectedStack(app)->pushViewController(std::make_shared<LoginViewController>(), false);
    auto& ui = app.ui();
    ASSERT_TRUE(ui.tap("请输入用户名"));
    ui.type(reader);
    ASSERT_TRUE(ui.tap("请输入密码"));
    ui.type("quelmora1");
    ASSERT_TRUE(ui.tap("logInImg"));
}

// Registers a new reader with the stand-in directly, with the sample
// reader's password, so that a walk can sign in as a reader of its own.
void registerWithTheStandIn(AppHarness& app, const std::string& phone)
{
    for (auto [method, path] : {std::pair<std::string, std::string>{"GET", "/api/User/GetRegisterPhoneCode?Phone=" + phone},
                                {"POST", "/api/User/Register"}}) {
        auto request = platform::FormRequest::create(app.server().url(path));
        request->setRequestMethod(method);
        if (method == "POST")
            for (const auto& [key, value] : {std::pair<std::string, std::string>{"Phone", phone},
                                             {"Code", "123456"},
                                             {"Password", "183970DD1CEFA6CE2FBC4DDF3235B4E6"}})
                request->addPostValue(key, value);
        request->startSynchronous();
    }
}

// Opens the registration form, types a new reader's number and asks for the SMS code.
std::shared_ptr<RegistViewController> askForCode(AppHarness& app, int run)
{
    auto form = std::make_shared<RegistViewController>();
    form->strTag = "Regist";
    selectedStack(app)->pushViewController(form, false);
    form->phoneField()->setText(run == 0 ? "13912345670" : "13912345671");
    EXPECT_TRUE(app.ui().tap(form->sendButton()));
    return form;
}

void registerReader(AppHarness& app, int run)
{
    auto form = askForCode(app, run);
    settle(app);
    if (form->codeField())
        form->codeField()->setText("123456");
    form->passwordField()->setText("quelmora2");
    form->confirmationField()->setText("quelmora2");
    app.ui().wait(2); // the toast of the code request goes
    ASSERT_TRUE(app.ui().tap(form->nextButton()));
}

// Signs the sample reader in on the good walk; the fault run is signed in
// again by the automatic login.
void signedIn(AppHarness& app, int run)
{
    if (run == 0) {
        logIn(app);
        settle(app);
        app.ui().wait(2); // the toast of the login goes
    }
}

// Opens the mall order form for the sample goods, as its buy link does, signed in.
void openOrderForm(AppHarness& app, int run)
{
    signedIn(app, run);
    auto form = std::make_shared<DuzedudaZozaSubmitOrdersViewController>();
    form->setGoodsId("1001");
    selectedStack(app)->pushViewController(form, false);
}

// The failure alert of the mall's requests.
std::string mallFailure(Fault fault)
{
    return failsTheRequest(fault) ? "alert 提示: 请求超时, 请检查网络连接" : "";
}

// How a screen shows what the server answers with its code: as a toast of
// the message; a toast of a refusal and, for an ended session, the relogin
// prompt with the server's message (the base screens); or the mall's alerts,
// whose prompt for an ended session has its own text.
enum class Answers { Toast, Prompt, MallAlerts };

std::string answerShown(Fault fault, Answers answers)
{
    const bool ended = fault == Fault::SessionEnded;
    const std::string message = ended ? kSessionEndedMessage : kRefusalMessage;
    switch (answers) {
    case Answers::Toast: return message;
    case Answers::Prompt: return ended ? "alert 提示: " + message : message;
    case Answers::MallAlerts: return ended ? "alert 提示: 账号已在其他设备登陆，请重新登陆" : "alert 提示: " + message;
    }
    return "";
}

// A road's `failureShows` for a screen that shows a refusal and an ended
// session as `answers`, and everything else as `others`.
std::function<std::string(Fault)> withAnswers(Answers answers,
                                              std::function<std::string(Fault)> others = [](Fault) { return ""; })
{
    return [answers, others](Fault fault) {
        if (fault == Fault::RefusalCode || fault == Fault::SessionEnded)
            return answerShown(fault, answers);
        return others(fault);
    };
}

// Opens the signed-in reader's address book.
std::shared_ptr<AddressesListTViewController> openAddressBook(AppHarness& app, int run)
{
    if (run == 0) {
        logIn(app);
        settle(app);
        app.ui().wait(2); // the toast of the login goes
    }
    auto list = std::make_shared<AddressesListTViewController>();
    selectedStack(app)->pushViewController(list, false);
    return list;
}

// Opens the signed-in reader's favourites on their news tab and lets its rows appear.
std::shared_ptr<MyCollectViewController> openFavourites(AppHarness& app, int run)
{
    if (run == 0) {
        logIn(app);
        settle(app);
        app.ui().wait(2); // the toast of the login goes
    }
    auto favourites = std::make_shared<MyCollectViewController>();
    selectedStack(app)->pushViewController(favourites, false);
    settle(app);
    app.ui().wait(1);
    return favourites;
}

void payOrder(AppHarness& app, int run)
{
    openOrderForm(app, run);
    settle(app);
    app.ui().tap("确 认 支 付");
    settle(app);
    app.ui().tap("payTreImg");
    settle(app);
    platform::AlipayClient::shared().answerPayment(9000);
}

// The same order paid through WeChat.
void payOrderByWeChat(AppHarness& app, int run)
{
    platform::WeChatClient::setInstalled(true);
    openOrderForm(app, run);
    settle(app);
    app.ui().tap("确 认 支 付");
    settle(app);
    app.ui().tap("weChatImg");
    settle(app);
    platform::testing::answerWeChatPayment(0);
}

// Opens the new-address form, signed in, types an address and saves it.
void saveNewAddress(AppHarness& app, int run)
{
    signedIn(app, run);
    selectedStack(app)->pushViewController(std::make_shared<DuzedudaZozaAddNewAddressViewController>(), false);
    app.ui().wait(platform::Transition::kDuration);
    const char* labels[] = {"收货人姓名：", "电话号码：", "邮政编码：", "详细地址："};
    const char* values[] = {"林小川", "13800138000", "321000", "霁川市江南路8号"};
    for (std::size_t i = 0; i < std::size(labels); ++i) {
        auto label = app.ui().find(labels[i]);
        ASSERT_TRUE(label) << labels[i];
        // The field is the label's neighbour in its row.
        app.ui().tap(label->superview()->subviews().at(1));
        app.ui().type(values[i]);
    }
    app.ui().tap("保存");
}

// Opens the coin exchange form for the sample coin goods, signed in.
void openCoinForm(AppHarness& app, int run)
{
    signedIn(app, run);
    auto form = std::make_shared<OrangeCoinSubmitOrdersViewController>();
    form->setGoodsId("701");
    selectedStack(app)->pushViewController(form, false);
}

// Exchanges the coin goods after the question; the success page then fetches the order.
void exchangeCoins(AppHarness& app, int run)
{
    openCoinForm(app, run);
    settle(app);
    app.ui().tap("确 认 兑 换");
    app.ui().answerAlert("确认");
}

// Opens the detail of one of the sample reader's orders, signed in.
std::shared_ptr<DuzedudaZozaOrdersDetailViewController> openOrderDetail(AppHarness& app, int run,
                                                                        const std::string& orderId)
{
    signedIn(app, run);
    auto detail = std::make_shared<DuzedudaZozaOrdersDetailViewController>();
    detail->orderId = orderId;
    selectedStack(app)->pushViewController(detail, false);
    return detail;
}

// Opens a shop's review form, rates the shop and publishes the review.
void postReview(AppHarness& app)
{
    auto form = DuzedudaZozaCommentViewController::loadFromLayout();
    form->commentID = "301";
    form->commentType = "1";
    form->shopsName = "霁川山茶油坊";
    selectedStack(app)->pushViewController(form, false);
    app.ui().wait(platform::Transition::kDuration);
    ASSERT_TRUE(app.ui().tap(form->starLevelButtons[3]));
    form->averagePriceTextField->setText("40");
    // The server takes no review without a text.
    form->commentContentTextView->setText("茶油很香");
    ASSERT_TRUE(app.ui().tap(form->commentButton));
}

// The sample article 1001 (or another item of the sample lists) as its screens get it.
std::shared_ptr<NewsListVO> sampleArticle(AppHarness& app, const std::string& id = "1001")
{
    auto record = std::make_shared<NewsListVO>();
    record->newsID = id;
    record->newsTypeValue = "4";
    record->newsUrl = app.server().url("/ui/Article/Detail.html?Id=" + id);
    return record;
}

void pushComments(AppHarness& app)
{
    auto list = std::make_shared<ComListViewController>();
    list->newsListVO = sampleArticle(app);
    selectedStack(app)->pushViewController(list, false);
}

void postComment(AppHarness& app, int run)
{
    signedIn(app, run);
    pushComments(app);
    settle(app);
    app.ui().wait(1); // the list's own toasts go
    auto list = std::dynamic_pointer_cast<ComListViewController>(selectedStack(app)->topViewController());
    ASSERT_TRUE(list);
    list->CommentsAction();
    app.ui().wait(0.5);
    ASSERT_TRUE(app.ui().type("好消息"));
    ASSERT_TRUE(app.ui().tap("发送"));
}

// Signs in (the fault run is signed in again by the automatic login) and
// opens the settings screen.
void openSettings(AppHarness& app, int run)
{
    if (run == 0) {
        logIn(app);
        settle(app);
        app.ui().wait(2); // the login's toast goes
    }
    selectedStack(app)->pushViewController(std::make_shared<SetMyViewController>(), false);
    settle(app);
}

void changeNickname(AppHarness& app, int run)
{
    openSettings(app, run);
    ASSERT_TRUE(app.ui().tap("昵称"));
    app.ui().type("川川");
    ASSERT_TRUE(app.ui().tap("determineImg"));
}

// The same password again, so that the automatic login of the next run still
// signs the reader in.
void changePassword(AppHarness& app, int run)
{
    openSettings(app, run);
    ASSERT_TRUE(app.ui().tap("修改密码"));
    for (const char* field : {" 原密码", " 新密码", " 确认密码"}) {
        ASSERT_TRUE(app.ui().tap(field));
        app.ui().type("quelmora1");
    }
    ASSERT_TRUE(app.ui().tap("determineImg"));
}

void sendFeedback(AppHarness& app, int run)
{
    openSettings(app, run);
    ASSERT_TRUE(app.ui().tap("意见反馈"));
    app.ui().wait(0.3);
    auto panel = std::dynamic_pointer_cast<ReplyView>(app.ui().findByClass("ReplyView"));
    ASSERT_TRUE(panel);
    panel->writeTextView()->setText("建议");
    ASSERT_TRUE(app.ui().tap(std::static_pointer_cast<platform::View>(panel->publishBtn())));
}

// Opens the sample article's page, signed in (the fault run by the automatic login).
std::shared_ptr<NewsDetaViewController> openArticle(AppHarness& app, int run)
{
    signedIn(app, run);
    auto page = std::make_shared<NewsDetaViewController>();
    page->setNewsListVO(sampleArticle(app));
    selectedStack(app)->pushViewController(page, false);
    settle(app);
    return page;
}

// What a like or a favourite of the reader shows: the server's message, or
// "操作失败!" when no answer of the server came.
std::string userActionShows(Fault fault)
{
    return withAnswers(Answers::Toast, [](Fault other) { return other == Fault::MissingKeys ? "" : "操作失败!"; })(fault);
}

// Fills the tip form with a photo from the album and sends it, signed in.
void sendTip(AppHarness& app, int run)
{
    signedIn(app, run);
    auto form = std::static_pointer_cast<BaoliaoViewController>(ScreenFactory::make("BaoliaoViewController"));
    selectedStack(app)->pushViewController(form, false);
    app.ui().wait(platform::Transition::kDuration);
    ASSERT_TRUE(app.ui().tap("相册选取"));
    app.ui().wait(platform::Transition::kDuration);
    ASSERT_TRUE(platform::testing::handInPhoto(platform::Image::filled(40, 30, platform::Color::red())));
    app.ui().wait(platform::Transition::kDuration);
    form->baoliaoName->setText("张三");
    form->baoliaoTel->setText("13800138000");
    form->baoliaoSubject->setText("路灯坏了");
    form->baoliaoContent->setText("东街的路灯不亮");
    ASSERT_TRUE(app.ui().tap("提交"));
    // The form sends after a short pause.
    app.ui().wait(0.75);
}

// Sets the sample reader's password again through the recovery form, to the
// one it was, so that the automatic login of the next run still signs in.
void recoverPassword(AppHarness& app, int)
{
    auto form = std::make_shared<RegistViewController>();
    form->strTag = "Forget";
    selectedStack(app)->pushViewController(form, false);
    form->phoneField()->setText("13800138000");
    ASSERT_TRUE(app.ui().tap(form->sendButton()));
    settle(app);
    if (form->codeField())
        form->codeField()->setText("123456");
    form->passwordField()->setText("quelmora1");
    form->confirmationField()->setText("quelmora1");
    app.ui().wait(2); // the toast of the code request goes
    ASSERT_TRUE(app.ui().tap(form->nextButton()));
}

// Opens a sign-up activity's page, signed in, and its sign-up form.
void signUpForActivity(AppHarness& app, int run)
{
    signedIn(app, run);
    auto page = std::make_shared<FoundSignUpViewController>();
    auto activity = FoundActiveVO::make(app.server().url("/vote/Activity/CityEvent.html?Id=502"), "502", "",
                                        "周末亲子农场采摘", "亲子活动");
    activity->ActivityType = "1";
    page->setFoundActiveVO(activity);
    selectedStack(app)->pushViewController(page, false);
    settle(app);
    page->signUpAction();
}

std::vector<Road> roads()
{
    return {
        // The launch advert, the newspaper group, the channel list's stamp and
        // list, and the newspaper record with its update offer.
        {.name = "Launch",
         .atLaunch = true,
         .paths = {"/webapi/Article/TouchNews", "/api/Newspaper/GetNewspaperGroup",
                   "/webapi/Article/GetClassifyLastUpdateDate", "/api/NewsPaper/GetNewsPaperInfo/1"},
         .changing = {"iRate"}},
        // The channel list, asked at launch when its stamp has moved since it was stored.
        {.name = "ChannelList",
         .atLaunch = true,
         .paths = {"/webapi/Article/Classify"},
         .beforeFault =
             [] {
                 // As a stamp an earlier process stored.
                 auto& defaults = platform::UserDefaults::standard();
                 defaults.setObject("UpdateDateXMlData", 1);
                 defaults.synchronize();
             },
         .changing = {"iRate"}},
        {.name = "AutomaticLogin",
         .atLaunch = true,
         .paths = {"/api/Auth/CheckUserPWD"},
         .walk = [](AppHarness& app, int run) {
             if (run == 0)
                 logIn(app);
         },
         .changing = {"iRate"},
         .actsOnAnswers = true},
        {.name = "Login",
         .paths = {"/api/Auth/CheckUserPWD"},
         .walk = [](AppHarness& app, int) { logIn(app); },
         .failureShows = withAnswers(Answers::Toast, [](Fault fault) { return failsTheRequest(fault) ? "" : "系统错误"; }),
         .movingPaths = {"/api/Auth/CheckUserPWD"},
         .actsOnAnswers = true},
        {.name = "SmsCode",
         .paths = {"/api/User/GetRegisterPhoneCode"},
         .walk = [](AppHarness& app, int run) { askForCode(app, run); }},
        {.name = "RecoveryCode",
         .paths = {"/api/User/ForgetPassword"},
         .walk = [](AppHarness& app, int) {
             auto form = std::make_shared<RegistViewController>();
             form->strTag = "Forget";
             selectedStack(app)->pushViewController(form, false);
             form->phoneField()->setText("13800138000");
             EXPECT_TRUE(app.ui().tap(form->sendButton()));
         }},
        {.name = "Registration",
         .paths = {"/api/User/Register"},
         .walk = registerReader,
         // The walk with the fault registers another reader, who is then signed in.
         .changing = {"UserName", "loginToken"},
         .movingPaths = {"/api/User/Register"}},
        {.name = "NewsPages",
         .paths = {"/webapi/Article/List", "/webapi/Article/GetClassifyLastPostDate"},
         .walk = [](AppHarness& app, int) {
             // A channel's first selections load its list; later ones ask its stamp.
             for (const char* channel : {"本地", "要闻", "本地"}) {
                 ASSERT_TRUE(app.ui().tap(channel));
                 settle(app);
             }
             app.ui().pullDown();
             settle(app);
             app.ui().pullUp();
         }},
        {.name = "DeviceRegistration",
         .paths = {"/api/Device/SaveDetailInfo"},
         .walk = [](AppHarness&, int) {
             platform::Application::shared().deliverDeviceToken(
                 "0a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f9");
         }},
        {.name = "ReviewList",
         .paths = {"/api/Merchant/QueryComments"},
         .walk = [](AppHarness& app, int) {
             auto list = DuzedudaZozaCommentListViewController::loadFromLayout();
             list->saleId = "301";
             list->type = "1";
             selectedStack(app)->pushViewController(list, false);
         },
         // The list reads whatever reply comes; only a failed request is shown.
         .failureShows = mallFailure},
        {.name = "ReviewPost",
         .paths = {"/api/Merchant/Comment/create"},
         .walk = [](AppHarness& app, int run) {
             // The fault run is signed in again by the automatic login.
             if (run == 0) {
                 logIn(app);
                 settle(app);
                 app.ui().wait(2); // the login's toast goes
             }
             postReview(app);
             // The server's message closes by itself; a failure's alert stays.
             settle(app);
             app.ui().wait(2);
         },
         // A reply without a message closes nothing and says nothing.
         .failureShows = mallFailure,
         .movingPaths = {"/api/Merchant/Comment/create"}},
        {.name = "ShopPage",
         .paths = {"/ui/Merchant/DetailRead/301"},
         .walk = [](AppHarness& app, int) {
             auto shop = std::make_shared<DuzedudaZozaShopsDetailViewController>();
             shop->h5_urlStr = app.server().url("/ui/Merchant/DetailRead/301");
             shop->shopsId = "301";
             shop->shopsName = "霁川山茶油坊";
             selectedStack(app)->pushViewController(shop, false);
         }},
        {.name = "OrderList",
         .paths = {"/api/Pay/QueryUserOrders"},
         .walk = [](AppHarness& app, int run) {
             signedIn(app, run);
             selectedStack(app)->pushViewController(std::make_shared<OrdersClassifyTViewController>(), false);
         },
         // The list words no refusal of its own.
         .failureShows = [](Fault fault) {
             return fault == Fault::SessionEnded ? answerShown(fault, Answers::MallAlerts) : mallFailure(fault);
         },
         .actsOnAnswers = true},
        {.name = "OrderDetail",
         .paths = {"/api/Pay/GetOrderPayDetail"},
         .walk = [](AppHarness& app, int run) { openOrderDetail(app, run, "31002"); },
         .failureShows = mallFailure},
        // Each walk asks to refund another unused voucher, as the good walk's
        // refund leaves its own voucher being refunded.
        {.name = "OrderRefund",
         .paths = {"/api/Pay/Order/Refund"},
         .walk = [](AppHarness& app, int run) {
             openOrderDetail(app, run, run == 0 ? "31002" : "31009");
             settle(app);
             // With the whole server refused there is no order to refund, and
             // the detail's own failure shows.
             if (app.ui().tap("申请退款"))
                 app.ui().answerAlert("确认");
         },
         .failureShows = mallFailure,
         // Without a server there is no order to refund.
         .askedWhenRefused = false},
        // The order form loads the goods and the reader's addresses together.
        {.name = "OrderForm",
         .paths = {"/api/Merchant/GetSalesPromotionsDetail", "/api/User/QueryAddress"},
         .walk = openOrderForm,
         .failureShows = mallFailure},
        // The address book, its deletion by a swipe and the edit form's save.
        {.name = "AddressBook",
         .paths = {"/api/User/QueryAddress"},
         .walk = [](AppHarness& app, int run) { openAddressBook(app, run); },
         .failureShows = mallFailure},
        {.name = "AddressDelete",
         .paths = {"/api/User/Address/delete"},
         .walk = [](AppHarness& app, int run) {
             auto list = openAddressBook(app, run);
             settle(app);
             // The good walk deleted an address; the fault walk takes the first one left.
             if (list->addressModels().empty())
                 return;
             app.ui().swipeLeft(platform::json::textValue(list->addressModels().front()->Name));
             app.ui().tap("删除");
         },
         .failureShows = mallFailure,
         // Without a server there is no address to delete.
         .askedWhenRefused = false},
        {.name = "AddressSave",
         .paths = {"/api/User/Address/update"},
         .walk = [](AppHarness& app, int run) {
             openAddressBook(app, run);
             settle(app);
             app.ui().tap("edit");
             settle(app);
             app.ui().tap("保存");
         },
         .failureShows = mallFailure,
         .movingPaths = {"/api/User/Address/update"},
         // Without a server there is no address to edit.
         .askedWhenRefused = false},
        // The favourites: the articles, the shops and goods tabs, and a removal by a swipe.
        {.name = "FavouriteArticles",
         .paths = {"/webapi/Article/QueryUserCollections"},
         .walk = [](AppHarness& app, int run) { openFavourites(app, run); }},
        {.name = "FavouriteShopsAndGoods",
         .paths = {"/api/Merchant/QueryFavoriteMerchants", "/api/Merchant/QueryFavoriteProduct"},
         .walk = [](AppHarness& app, int run) {
             openFavourites(app, run);
             app.ui().tap("店铺");
             settle(app);
             app.ui().tap("商品");
         }},
        {.name = "FavouriteRemoval",
         .paths = {"/webapi/Article/DeleteCollection"},
         .walk = [](AppHarness& app, int run) {
             auto favourites = openFavourites(app, run);
             // The good walk removed an item; the fault walk takes the first one left.
             if (favourites->classesVC->defaultModelArray().empty())
                 return;
             app.ui().swipeLeft(favourites->classesVC->defaultModelArray().front()->newsTitle);
             app.ui().tap("取消收藏");
         },
         // The toast of a removal that got no answer of the server (no reply,
         // a server error, a body that is no reply object), else the server's
         // message. With no server at all the list is empty, so there is
         // nothing to remove.
         .failureShows = [](Fault fault) {
             switch (fault) {
             case Fault::Refused: return "";
             case Fault::MissingKeys: return "";
             case Fault::RefusalCode: return kRefusalMessage;
             case Fault::SessionEnded: return kSessionEndedMessage;
             default: return "操作失败!";
             }
         },
         // Without a server there is no favourite to remove.
         .askedWhenRefused = false,
         .actsOnAnswers = true},
        // The order is made, prepaid for Alipay, paid and confirmed; only the
        // order itself says that it failed.
        {.name = "OrderCreation",
         .paths = {"/api/Pay/GenerateOrders"},
         .walk = payOrder,
         .failureShows = withAnswers(Answers::MallAlerts, mallFailure),
         .changing = {"OrderId"},
         .movingPaths = {"/api/Pay/GenerateOrders"},
         // Without a server the form has no goods to order.
         .askedWhenRefused = false,
         .actsOnAnswers = true},
        // A free voucher is ordered, and the paid order's detail fetched at
        // once opens the payment-success page.
        {.name = "FreeOrder",
         .paths = {"/api/Pay/GetOrderPayDetail"},
         .walk = [](AppHarness& app, int run) {
             signedIn(app, run);
             auto form = std::make_shared<DuzedudaZozaSubmitOrdersViewController>();
             form->setGoodsId("2002");
             selectedStack(app)->pushViewController(form, false);
             settle(app);
             app.ui().tap("确 认 支 付");
         },
         .failureShows = mallFailure,
         .changing = {"OrderId"},
         .movingPaths = {"/api/Pay/GetOrderPayDetail"},
         // Without a server no order is made to fetch.
         .askedWhenRefused = false},
        {.name = "OrderPayment",
         .paths = {"/api/Pay/PrePay", "/api/Pay/GetOrderPayResult"},
         .walk = payOrder,
         // A refusal refuses the order form's own requests as well.
         .failureShows = [](Fault fault) { return fault == Fault::Refused ? mallFailure(fault) : ""; },
         .changing = {"OrderId"},
         .movingPaths = {"/api/Pay/PrePay", "/api/Pay/GetOrderPayResult"},
         // Without a server no order is made to prepay.
         .askedWhenRefused = false},
        {.name = "WeChatPayment",
         .paths = {"/api/Pay/PrePay"},
         .walk = payOrderByWeChat,
         // A refusal refuses the order form's own requests as well.
         .failureShows = [](Fault fault) { return fault == Fault::Refused ? mallFailure(fault) : ""; },
         .changing = {"OrderId"},
         .movingPaths = {"/api/Pay/PrePay"},
         // Without a server no order is made to prepay.
         .askedWhenRefused = false},
        {.name = "AddressCreate",
         .paths = {"/api/User/Address/create"},
         .walk = saveNewAddress,
         .failureShows = withAnswers(Answers::MallAlerts, mallFailure),
         .actsOnAnswers = true},
        // The coin exchange form loads the coin goods and the reader's addresses together.
        {.name = "CoinExchangeForm",
         .paths = {"/api/User/GetIntegralCommodityDetail", "/api/User/QueryAddress"},
         .walk = openCoinForm,
         .failureShows = mallFailure},
        // The exchange is made, and the success page fetches the new order.
        {.name = "CoinExchange",
         .paths = {"/api/User/GenerateIntegralOrders", "/api/User/GetOrderDetail"},
         .walk = exchangeCoins,
         .failureShows = mallFailure,
         .changing = {"OrderId"},
         .movingPaths = {"/api/User/GenerateIntegralOrders"},
         // Without a server the form has no goods to exchange.
         .askedWhenRefused = false},
        // A coin order's detail, as the exchange records open it.
        {.name = "CoinOrderDetail",
         .paths = {"/api/User/GetOrderDetail"},
         .walk = [](AppHarness& app, int run) {
             signedIn(app, run);
             auto detail = std::make_shared<OrangeCoinOrdersDetailViewController>();
             detail->setOrderId("8801");
             selectedStack(app)->pushViewController(detail, false);
         },
         .failureShows = mallFailure},
        {.name = "GeocoderFallback",
         .paths = {"/geocode/maps/geo"},
         .walk = [](AppHarness&, int) { platform::testing::feedLocation(30.274085, 120.155070); }},
        // An article's counts, asked as its page appears.
        {.name = "ArticleCounts",
         .paths = {"/webapi/Article/GetArticle/1001"},
         .walk = [](AppHarness& app, int) {
             auto page = std::make_shared<NewsDetaViewController>();
             page->setNewsListVO(sampleArticle(app));
             selectedStack(app)->pushViewController(page, false);
         },
         .failureShows = [](Fault fault) { return failsTheRequest(fault) ? "系统错误" : ""; }},
        // A live report's favourite state: nothing shows when it fails.
        {.name = "LiveFavouriteState",
         .paths = {"/webapi/Article/GetArticle/1012"},
         .walk = [](AppHarness& app, int) {
             auto page = std::make_shared<LiveComViewController>();
             page->setNewsListVO(sampleArticle(app, "1012"));
             selectedStack(app)->pushViewController(page, false);
         }},
        // An article's hot and latest comments.
        {.name = "CommentList",
         .paths = {"/webapi/CommentApi/GetComments/1001"},
         .walk = [](AppHarness& app, int) { pushComments(app); },
         .failureShows = [](Fault fault) { return failsTheRequest(fault) ? "操作失败" : ""; }},
        // A comment's thread, shown a second after its reply: by then the toast of
        // a failed request has gone too, so the thread shows nothing either way.
        {.name = "CommentThread",
         .paths = {"/webapi/CommentApi/GetComments/5001"},
         .walk = [](AppHarness& app, int) {
             auto thread = std::make_shared<PerComViewController>();
             thread->comListVO = std::make_shared<ComListVO>();
             thread->comListVO->ComIdx = "5001";
             selectedStack(app)->pushViewController(thread, false);
             settle(app);
             app.ui().wait(1);
         }},
        // A comment posted by a signed-in reader.
        {.name = "CommentPost",
         .paths = {"/webapi/Article/Comment"},
         .walk = [](AppHarness& app, int run) { postComment(app, run); },
         .failureShows = userActionShows,
         .actsOnAnswers = true},
        // The signed-in reader's own comments.
        {.name = "MyComments",
         .paths = {"/api/User/QueryCommentWithMe/me"},
         .walk = [](AppHarness& app, int run) {
             signedIn(app, run);
             selectedStack(app)->pushViewController(std::make_shared<MyComViewController>(), false);
         },
         .failureShows = withAnswers(Answers::Prompt,
                                     [](Fault fault) { return failsTheRequest(fault) ? "请求失败，请稍后再试!" : ""; }),
         .actsOnAnswers = true},
        // The signed-in reader's favourite activities, then the joined ones,
        // shown a second after their reply.
        {.name = "MyActivities",
         .paths = {"/vote/api/MyColleActivity", "/vote/api/MyParActivity"},
         .walk = [](AppHarness& app, int run) {
             signedIn(app, run);
             selectedStack(app)->pushViewController(std::make_shared<MyActivitieViewController>(), false);
             settle(app);
             ASSERT_TRUE(app.ui().tap("参与活动"));
             settle(app);
             app.ui().wait(1);
         }},
        // A favourite activity swiped away.
        {.name = "ActivityFavouriteRemoval",
         .paths = {"/webapi/Article/DeleteCollection"},
         .walk = [](AppHarness& app, int run) {
             signedIn(app, run);
             selectedStack(app)->pushViewController(std::make_shared<MyActivitieViewController>(), false);
             settle(app);
             // The good walk's removal stays made, so each walk removes a row of its own;
             // without a server there is no row to swipe.
             if (app.ui().swipeLeft(run == 0 ? "滨江亲子徒步" : "城市新地标投票"))
                 app.ui().tap("取消收藏");
             settle(app);
         },
         .failureShows = withAnswers(Answers::Toast,
                                     [](Fault fault) {
                                         return fault == Fault::Refused || fault == Fault::MissingKeys ? "" : "操作失败";
                                     }),
         // Without a server there is no favourite to remove.
         .askedWhenRefused = false,
         .actsOnAnswers = true},
        {.name = "ServiceLinks",
         .paths = {"/webapi/ServiceLinkApi/GetServiceLinkTypeList"},
         .walk = [](AppHarness& app, int) {
             ASSERT_TRUE(app.ui().selectTab(1));
             settle(app);
             app.ui().pullDown();
         }},
        {.name = "ServiceList",
         .paths = {"/webapi/Article/Classify", "/webapi/Article/List"},
         .walk = [](AppHarness& app, int) {
             ASSERT_TRUE(app.ui().selectTab(1));
             settle(app);
             // Without a server the tab shows no link to tap.
             app.ui().tap("办事指南");
         },
         // Without a server the tab shows no link to tap.
         .askedWhenRefused = false},
        {.name = "GovernmentWindow",
         .paths = {"/webapi/GovWindowLinkApi/GetGovWindowTypeList", "/webapi/GovWindowLinkApi/GetGovList"},
         .walk = [](AppHarness& app, int) {
             ASSERT_TRUE(app.ui().tap("政企\n之窗"));
             settle(app);
             app.ui().pullUp();
         }},
        {.name = "ServiceDirectory",
         .paths = {"/api/ClassifiedAds/QueryPage/"},
         .walk = [](AppHarness& app, int) {
             auto list = std::make_shared<FoundClassifyViewController>();
             list->foundClassifyVO = std::make_shared<FoundClassifyVO>();
             list->foundClassifyVO->ClassifyIdx = "1";
             selectedStack(app)->pushViewController(list, false);
             settle(app);
             app.ui().pullUp();
         },
         .failureShows = [](Fault fault) { return failsTheRequest(fault) ? "操作失败" : ""; }},
        // The settings screen's nickname change, password change and feedback.
        {.name = "ProfileUpdate", .paths = {"/api/User/Update"}, .walk = changeNickname,
         .failureShows = withAnswers(Answers::Prompt),
         .actsOnAnswers = true},
        {.name = "PasswordChange", .paths = {"/api/User/UpdatePassword"}, .walk = changePassword},
        {.name = "Feedback",
         .paths = {"/api/Feedback/Post"},
         .walk = sendFeedback,
         .failureShows = [](Fault fault) { return failsTheRequest(fault) ? "操作失败!" : ""; }},
        {.name = "DiscoverTab",
         .paths = {"/vote/api/SilderActivity", "/webapi/Article/List", "/api/Classify/QueryClassify",
                   "/vote/api/HotActivity"},
         .walk = [](AppHarness& app, int) {
             ASSERT_TRUE(app.ui().selectTab(3));
             settle(app);
             app.ui().pullDown();
         }},
        {.name = "CityActivities",
         .paths = {"/vote/api/CityActivity"},
         .walk = [](AppHarness& app, int) {
             ASSERT_TRUE(app.ui().selectTab(3));
             settle(app);
             ASSERT_TRUE(app.ui().tap("foundPageImg2"));
             settle(app);
             app.ui().wait(1);
             app.ui().pullUp();
         },
         // The list's overlay stays a second after any answer.
         .failureShows = [](Fault fault) { return failsTheRequest(fault) ? "操作失败,请稍后再试!" : "努力加载中..."; }},
        {.name = "CoinStore",
         .paths = {"/api/User/QueryIntegralCommodity"},
         .walk = [](AppHarness& app, int) {
             selectedStack(app)->pushViewController(std::make_shared<OrangeCoinStoreViewController>(), false);
             settle(app);
             app.ui().pullUp();
         },
         .failureShows = mallFailure},
        // The coin centre's counts, for a reader signed in by the first walk.
        {.name = "CoinCentre",
         .paths = {"/api/User/GetUserToDayIntegral"},
         .walk = [](AppHarness& app, int run) {
             if (run == 0) {
                 logIn(app);
                 settle(app);
                 app.ui().wait(2); // the toast of the login goes
             }
             selectedStack(app)->pushViewController(std::make_shared<MyCenterViewController>(), false);
         },
         .failureShows = [](Fault fault) { return failsTheRequest(fault) ? "请求失败，请稍后再试!" : ""; }},
        // The daily sign-in of a new reader each walk, so that neither has signed in yet.
        {.name = "CoinSignIn",
         .paths = {"/api/User/SignIn"},
         .walk = [](AppHarness& app, int run) {
             registerReader(app, run);
             settle(app);
             app.ui().wait(2); // the toast of the registration goes
             auto centre = std::make_shared<MyCenterViewController>();
             selectedStack(app)->pushViewController(centre, false);
             settle(app);
             centre->getMySignInActionRequest();
         },
         .failureShows = [](Fault fault) { return failsTheRequest(fault) ? "请求失败，请稍后再试!" : ""; },
         .changing = {"UserName", "loginToken"}},
        {.name = "ExchangeRecords",
         .paths = {"/api/User/QueryMyIntegralOrders"},
         .walk = [](AppHarness& app, int run) {
             if (run == 0) {
                 logIn(app);
                 settle(app);
                 app.ui().wait(2); // the toast of the login goes
             }
             selectedStack(app)->pushViewController(std::make_shared<MyRecordViewController>(), false);
             settle(app);
             app.ui().pullUp();
             settle(app);
             // The records and the overlay with them change a second after the reply.
             app.ui().wait(1);
         }},
        // The user tab of a signed-in reader: the weather and the profile.
        {.name = "UserCentre",
         .paths = {"/api/User/GetUserinfoByToken", "/weather/weatherinfo/GetMoreWeather"},
         .walk = [](AppHarness& app, int run) {
             signedIn(app, run);
             app.ui().selectTab(4);
         },
         .failureShows = withAnswers(Answers::Prompt),
         // Without a server the user tab may show before it asks.
         .askedWhenRefused = false,
         .actsOnAnswers = true},
        // A new avatar taken on the user tab and uploaded.
        {.name = "AvatarUpload",
         .paths = {"/api/User/UploadUserAvatar"},
         .walk = [](AppHarness& app, int run) {
             signedIn(app, run);
             if (!app.ui().selectTab(4))
                 return;
             settle(app);
             auto mine = std::dynamic_pointer_cast<MineViewController>(selectedStack(app)->viewControllers().front());
             ASSERT_TRUE(mine && mine->cell);
             ASSERT_TRUE(app.ui().tap(mine->cell->avatarButton));
             ASSERT_TRUE(app.ui().answerSheet("拍照"));
             app.ui().wait(platform::Transition::kDuration);
             ASSERT_TRUE(platform::testing::handInPhoto(platform::Image::filled(40, 30, platform::Color::white())));
             // The upload starts once the picker has gone.
             app.ui().wait(platform::Transition::kDuration);
         },
         // Without a server there may be no profile to take a picture for.
         .askedWhenRefused = false},
        // An invitation code sent from the user tab.
        {.name = "InviteCode",
         .paths = {"/api/User/ApplyInviteCode"},
         .walk = [](AppHarness& app, int run) {
             // A reader enters another's code once: each walk is a new reader's,
             // who enters the sample reader's.
             const std::string phone = "1391234007" + std::to_string(run % 10);
             registerWithTheStandIn(app, phone);
             logIn(app, phone);
             settle(app);
             // The login screen goes with its toast.
             app.ui().wait(2);
             auto invite = std::make_shared<InviteCodeViewController>();
             invite->setStrTag(InviteCodeViewController::kFromUserCentre);
             selectedStack(app)->pushViewController(invite, false);
             app.ui().type("JC10086");
             ASSERT_TRUE(app.ui().tap(invite->determineButton()));
         },
         .failureShows = withAnswers(Answers::Prompt),
         // The walk with the fault signs another reader in, with the web shop's copy of the reader.
         .changing = {"UserName", "loginToken", "YZ_bid", "YZ_name", "YZ_nickName", "YZ_telephone", "YZ_avatar"},
         .movingPaths = {"/api/User/ApplyInviteCode"},
         .actsOnAnswers = true},
        // A tip with a photo, sent by a signed-in reader; a reply of success
        // stores it whatever its JSON body.
        {.name = "TipUpload",
         .paths = {"/webapi/Article/ApplyArticle"},
         .walk = sendTip,
         .failureShows = [](Fault fault) { return arrivesAsSuccess(fault) ? "报料成功!" : "报料失败!"; },
         .movingPaths = {"/webapi/Article/ApplyArticle"},
         .actsOnAnswers = true,
         .storesTip = true},
        // A new password set through the recovery form, which then signs in.
        // Its code request is read as the registration's is.
        {.name = "PasswordRecovery",
         .paths = {"/api/User/ChangePassword"},
         .walk = recoverPassword,
         .failureShows = withAnswers(Answers::Toast),
         .changing = {"loginToken"},
         .movingPaths = {"/api/User/ChangePassword"},
         .actsOnAnswers = true},
        // The sample article liked, taken as a favourite and shared.
        {.name = "Like",
         .paths = {"/webapi/Article/PostArticleZambia"},
         .walk = [](AppHarness& app, int run) { openArticle(app, run)->thumbUpAction(); },
         .failureShows = userActionShows},
        {.name = "FavouriteAdd",
         .paths = {"/webapi/Article/PostCollection"},
         .walk = [](AppHarness& app, int run) { openArticle(app, run)->collectionAction(); },
         .failureShows = userActionShows,
         .actsOnAnswers = true},
        // The share's report is sent and never read: the share's own toast shows.
        {.name = "ShareReport",
         .paths = {"/webapi/Article/PostShare"},
         .walk = [](AppHarness& app, int) {
             auto page = std::make_shared<NewsDetaViewController>();
             page->setNewsListVO(sampleArticle(app));
             selectedStack(app)->pushViewController(page, false);
             settle(app);
             page->shareAction();
             ASSERT_TRUE(app.ui().tap("新浪微博"));
             ASSERT_TRUE(platform::ShareClient::shared().answer(200));
         },
         .failureShows = [](Fault) { return "分享成功"; }},
        {.name = "ActivitySignUp",
         .paths = {"/vote/Activity/SignActivityPost"},
         .walk = signUpForActivity},
    };
}

struct Case {
    Road road;
    std::string path;
    Fault fault;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.road.name << " " << nameOf(c.fault) << " " << c.path;
}

std::vector<Case> cases()
{
    std::vector<Case> all;
    for (const Road& road : roads()) {
        for (Fault fault : kFaults) {
            // A refusal refuses every path at once.
            if (fault == Fault::Refused) {
                all.push_back({road, road.paths.front(), fault});
                continue;
            }
            for (const auto& path : road.paths)
                all.push_back({road, path, fault});
        }
        if (road.actsOnAnswers)
            for (Fault fault : kAnswerFaults)
                all.push_back({road, road.paths.front(), fault});
    }
    return all;
}

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string path;
    for (char c : info.param.path)
        path += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return info.param.road.name + "_" + nameOf(info.param.fault) +
           (info.param.fault == Fault::Refused ? "" : path);
}

class FaultRoadsTest : public ::testing::TestWithParam<Case> {};

TEST_P(FaultRoadsTest, NoCrashTheFailureShownAndNothingStoredLost)
{
    const Case& c = GetParam();
    AppHarness app;
    app.server().loadSampleData(sampleFolder());
    devserver::SampleRoutes::install(app.server(), sampleFolder());

    // The good walk stores what a good reply stores.
    launch(app);
    c.road.walk(app, 0);
    settle(app);
    std::string goodShows = shownBy(app);
    std::string goodScreen = topScreenKind(app);
    Session goodSession = Session::now();
    app.endProcess();
    if (c.road.atLaunch) {
        // What a good launch shows, when the launch is the road.
        launch(app);
        goodShows = shownBy(app);
        goodScreen = topScreenKind(app);
        goodSession = Session::now();
        app.endProcess();
    }
    const Stored good = Stored::now();

    auto reshapedAny = std::make_shared<std::atomic<bool>>(false);
    Stored before;
    c.road.beforeFault();
    std::size_t asked = 0;
    Session sessionBefore;
    // A refused request never reaches the server, so the client tells what was asked.
    const std::size_t startedBefore = platform::testing::StartedRequests::count();
    // With an answer lost, only what the road sends with the fault is counted,
    // and it finds idle connections to the server to send it on.
    const auto countFromHere = [&] {
        if (c.fault == Fault::AnswerLost)
            app.server().clearRequests();
        return app.server().requestCount(c.path);
    };
    const auto leaveConnectionsIdle = [&] {
        if (c.fault == Fault::AnswerLost) {
            EXPECT_TRUE(platform::testing::leaveIdleConnections(app.server()));
        }
    };
    if (c.road.atLaunch) {
        before = Stored::now();
        asked = countFromHere();
        apply(app, c.path, c.fault, reshapedAny);
        leaveConnectionsIdle();
        launch(app);
    } else {
        launch(app);
        before = Stored::now();
        sessionBefore = Session::now();
        asked = countFromHere();
        apply(app, c.path, c.fault, reshapedAny);
        leaveConnectionsIdle();
        c.road.walk(app, 1);
    }
    settle(app);
    // The road asked the faulty path, or the case would prove nothing; its
    // request may reach the server's threads after the screen has moved on.
    if (c.fault != Fault::Refused) {
        EXPECT_TRUE(platform::testing::receivedRequests(app.server(), c.path, asked + 1)) << "the road never asked";
    }
    const bool changingGet = std::find(kChangingGets.begin(), kChangingGets.end(), c.path) != kChangingGets.end();
    const auto received = app.server().requestsTo(c.path);
    const bool changesState = std::any_of(received.begin(), received.end(), [changingGet](const auto& request) {
        return changingGet || (request.method != "GET" && request.method != "HEAD");
    });
    // An answer that is no reply, to a request that changes the server's
    // state, is an unknown outcome, as a lost answer is: the road shows what
    // it shows for a lost answer, whatever it shows for the same answer to a read.
    const bool noReply = changesState && answersWithNoReply(c.fault);
    if (c.fault == Fault::AnswerLost || (c.fault == Fault::TimedOut && changingGet) || noReply) {
        // A request that changes the server's state, whose answer was lost,
        // came too late or told nothing, is never sent again: the server may
        // well have made the order or the refund. A GET that only reads may be.
        if (changesState) {
            EXPECT_EQ(app.server().requestCount(c.path) - asked, 1u) << c.path << " reached the server more than once";
        }
    }
    // The road asked the faulty path, or the case would prove nothing.
    if (c.fault != Fault::Refused) {
        EXPECT_GT(app.server().requestCount(c.path), asked) << "the road never asked " << c.path;
    } else if (c.road.askedWhenRefused) {
        const auto started = platform::testing::StartedRequests::since(startedBefore);
        EXPECT_TRUE(std::any_of(started.begin(), started.end(), [&c](const std::string& url) {
            auto parsed = platform::Url::parse(url);
            return parsed && platform::text::percentDecode(parsed->path()) == c.path;
        })) << "the road never asked " << c.path;
    }

    // Digits as numbers, or lists made objects where the reply had none: the
    // reply still reads as the good one.
    const bool readsAsGood =
        c.fault == Fault::NumbersForTexts || (c.fault == Fault::ObjectForList && !*reshapedAny);
    EXPECT_EQ(shownBy(app), readsAsGood ? goodShows : c.road.failureShows(noReply ? Fault::AnswerLost : c.fault));
    // Where the reader is: elsewhere than the good walk when the fault hit a
    // reply that moves the reader on, else where the good walk left them. A
    // reply taken as the good one moves on as it does (a tip is sent by any
    // reply that arrives as a success); lists made objects may read either way.
    const bool tipStored = c.road.storesTip && arrivesAsSuccess(c.fault) && !noReply;
    const bool takenAsGood = readsAsGood || tipStored;
    const bool onMovingPath = std::find(c.road.movingPaths.begin(), c.road.movingPaths.end(), c.path) !=
                              c.road.movingPaths.end();
    if (onMovingPath && !takenAsGood) {
        // A road that never got to ask its path under a refusal never got to move on either.
        if (c.fault != Fault::ObjectForList && (c.fault != Fault::Refused || c.road.askedWhenRefused)) {
            EXPECT_NE(topScreenKind(app), goodScreen) << "a fault did what only a good reply does";
        }
    } else if (c.fault != Fault::Refused) {
        // Without a server at all the walk may not get where it did.
        EXPECT_EQ(topScreenKind(app), goodScreen) << "a fault took the reader elsewhere";
    }
    // The session in memory is the one from before, or the one a good reply makes.
    const bool sessionChanges = std::find(c.road.changing.begin(), c.road.changing.end(), "loginToken") !=
                                c.road.changing.end();
    // Each sign-in opens a session of its own: a sign-in reply taken as the good
    // one hands a token of its own, which the app then holds and stores.
    const Session session = Session::now();
    const bool signedInAnew = readsAsGood && c.path == "/api/Auth/CheckUserPWD" && session.isLogin &&
                              !session.token.empty() && session.token != sessionBefore.token;
    if (!c.road.atLaunch && !sessionChanges) {
        // An ended session is dropped from memory; the stored one stays for the
        // next launch's automatic login.
        const bool dropped = c.fault == Fault::SessionEnded && session == Session{};
        EXPECT_TRUE(session == sessionBefore || session == goodSession || dropped || signedInAnew)
            << "session " << session.isLogin << " " << session.token;
    }
    // Each value stored is the one from before, or the one a good reply
    // stores (a reply that reads well despite the fault, such as a big one).
    const Stored after = Stored::now();
    const auto unchanged = [&](const json& was, const json& wellRead, const json& is) {
        return is == was || is == wellRead;
    };
    json keys = before.defaults;
    keys.update(after.defaults);
    for (const auto& [key, ignored] : keys.items()) {
        if (std::find(c.road.changing.begin(), c.road.changing.end(), key) != c.road.changing.end())
            continue;
        if (key == "loginToken" && signedInAnew && after.defaults.value(key, json()) == session.token)
            continue;
        EXPECT_PRED3(unchanged, before.defaults.value(key, json()), good.defaults.value(key, json()),
                     after.defaults.value(key, json()))
            << "user default " << key;
    }
    EXPECT_TRUE(after.keychain == before.keychain || after.keychain == good.keychain);
    if (tipStored) {
        // The tip sent joins the ones stored before.
        ASSERT_EQ(after.tips.size(), before.tips.size() + 1);
        EXPECT_TRUE(std::equal(before.tips.begin(), before.tips.end(), after.tips.begin()));
    } else {
        EXPECT_TRUE(after.tips == before.tips || after.tips == good.tips);
    }
}

INSTANTIATE_TEST_SUITE_P(, FaultRoadsTest, ::testing::ValuesIn(cases()), caseName);

} // namespace
