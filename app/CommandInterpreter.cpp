#include "app/CommandInterpreter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <vector>

#include "core/LoginViewController.h"
#include "core/ScreenFactory.h"
#include "devserver/DevServer.h"
#include "platform/clients/ShareClient.h"
#include "platform/clients/ClientEvents.h"
#include "platform/device/LocationManager.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/testing/StandIns.h"
#include "platform/testing/Wait.h"
#include "platform/ui/Application.h"
#include "platform/ui/Hud.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/WebView.h"

namespace runner {

namespace {

// How much longer than asked a wait may run for replies still on their way.
constexpr double kWaitForRepliesSeconds = 10.0;

// The value of a text made only of decimal digits (at most nine), else nothing.
std::optional<int> wholeNumber(const std::string& text)
{
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoi(text);
}

// Runs the app for `seconds` of its own time, and then on until its requests
// under way are answered. Time spent with a request under way does not count
// (up to kWaitForRepliesSeconds of it): a quiet machine has a reply at once, a
// busy one late, and what the reply starts (a toast's second, a list's
// progress overlay) must have the rest of the wait after it on both, or a busy
// machine's next tap lands on a toast a quiet machine's never sees.
void runForTheAppsOwnTime(double seconds)
{
    auto& loop = platform::RunLoop::main();
    if (platform::Clock::isVirtual()) {
        // The virtual clock stands still while a reply is on its way.
        loop.runFor(seconds);
        platform::testing::waitForRequests(kWaitForRepliesSeconds);
        return;
    }
    const double waitingAtMost = platform::testing::slowed(kWaitForRepliesSeconds);
    double own = 0;
    double waiting = 0;
    double last = platform::Clock::monotonic();
    bool underWay = platform::testing::requestsUnderWay();
    loop.runUntil(
        [&] {
            const double now = platform::Clock::monotonic();
            (underWay && waiting < waitingAtMost ? waiting : own) += now - last;
            last = now;
            underWay = platform::testing::requestsUnderWay();
            return own >= seconds && (!underWay || waiting >= waitingAtMost);
        },
        std::numeric_limits<double>::infinity());
    // What the last replies posted runs too.
    loop.drain();
}

// The value of a whole text that is a finite decimal number, else nothing.
std::optional<double> decimalNumber(const std::string& text)
{
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A text-only overlay, which the dump lists as "toast:".
bool isToast(const platform::View& view)
{
    const auto* hud = dynamic_cast<const platform::Hud*>(&view);
    return hud && hud->isTextOnly();
}

// A view as the dump shows it, with its text when it has one; a toast as a toast.
std::string viewNamed(const platform::View& view)
{
    const std::string text = view.dumpText();
    const std::string quoted = text.empty() ? "" : " " + platform::testing::UiDriver::quotedText(text);
    return (isToast(view) ? std::string("a toast") : "a " + view.className()) + quoted;
}

// What a script does about a toast in the way: it goes by itself after a
// moment, so the script waits for it. Empty for any other view.
std::string toastAdvice(const std::string& command, const platform::View& inTheWay)
{
    return isToast(inTheWay) ? " (a toast goes by itself: wait, then " + command + " again)" : std::string();
}

// A text on one line of a listing: a line break written "\n", a carriage
// return "\r", and a backslash "\\", so that a listing reads back as it was.
std::string onOneLine(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

} // namespace

CommandInterpreter::CommandInterpreter(std::ostream& out)
    : out_(out)
{
    paymentObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        "NotificationPayMoneySucceed", [this](const platform::Notification& notification) {
            const auto* data = std::any_cast<nlohmann::json>(&notification.object);
            out_ << "payment confirmed: " << (data ? data->dump() : "no order detail") << "\n";
        });
}

bool CommandInterpreter::execute(const std::string& line)
{
    std::string text = line;
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    // The argument is everything after the first blank, untrimmed, so that
    // titles with blanks inside ("新 闻") and texts of blanks can be given.
    auto blank = text.find(' ');
    std::string command = text.substr(0, blank);
    std::string argument = blank == std::string::npos ? "" : text.substr(blank + 1);

    // A line that starts with "#" is a comment of a script.
    if (command.empty() || command.starts_with("#"))
        return true;
    if (command == "quit")
        return false;
    if (command == "screen")
        out_ << driver_.dump();
    else if (command == "tap")
        tap(argument);
    else if (command == "tapclass")
        tapClass(argument);
    else if (command == "type")
        type(argument);
    else if (command == "return")
        pressReturn();
    else if (command == "back")
        back();
    else if (command == "tab")
        tab(argument);
    else if (command == "alert" || command == "sheet")
        answer(command, argument);
    else if (command == "pulldown" || command == "pullup")
        pull(command);
    else if (command == "wait")
        wait(argument);
    else if (command == "defaults")
        defaults(argument);
    else if (command == "events")
        events();
    else if (command == "location")
        location(argument);
    else if (command == "push")
        push(argument);
    else if (command == "devicetoken")
        deviceToken(argument);
    else if (command == "login")
        login();
    else if (command == "open")
        open(argument);
    else if (command == "photo")
        photo(argument);
    else if (command == "received")
        received(argument);
    else if (command == "shot")
        shot(argument);
    else if (command == "share")
        share(argument);
    else if (command == "openurl")
        openUrl(argument);
    else if (command == "link")
        link(argument);
    else if (command == "pay")
        pay(argument);
    else if (command == "scroll")
        scroll(argument);
    else if (command == "swipe")
        swipe(argument);
    else if (command == "scan")
        scan(argument);
    else if (command == "use")
        use(argument);
    else
        out_ << "unknown command \"" << command
             << "\" (commands: screen, tap, tapclass, type, return, back, tab, alert, sheet, pulldown, pullup, wait, defaults, events, "
                "location, push, devicetoken, login, open, photo, received, shot, share, openurl, link, pay, scroll, swipe, scan, use, quit)\n";
    return true;
}

bool CommandInterpreter::overlayInTheWay(const std::string& command)
{
    if (!driver_.alert() && !driver_.sheet())
        return false;
    out_ << command << ": " << (driver_.alert() ? "an alert" : "an action sheet") << " is showing ("
         << driver_.overlayDescription() << "); answer it with " << (driver_.alert() ? "alert" : "sheet") << " BUTTON\n";
    return true;
}

CommandInterpreter::TapCourse
CommandInterpreter::courseOf(const std::optional<platform::testing::UiDriver::TapSpot>& spot) const
{
    TapCourse course;
    if (!spot)
        return course;
    course.target = spot->target;
    course.takesTaps = driver_.takesTaps(*spot);
    course.landing = driver_.tapLandsOn(*spot);
    course.takerInFront = driver_.tapTakenInFront(*spot);
    return course;
}

void CommandInterpreter::sayWhereTheTapWent(const std::string& command, const std::string& tapped,
                                            const TapCourse& course, bool sent)
{
    if (!course.missesTarget())
        return;
    out_ << command << ": the tap on " << tapped << (sent ? " lands on " : " would land on ");
    if (!course.takesTaps) {
        out_ << (course.landing ? viewNamed(*course.landing) : "nothing") << ", which takes no taps; nothing happens"
             << (course.landing ? toastAdvice(command, *course.landing) : "") << "\n";
    } else {
        out_ << viewNamed(*course.takerInFront) << " lying over it, "
             << (sent ? "which takes the tap\n" : "which would take the tap; nothing happens\n");
    }
}

bool CommandInterpreter::dragHeldBack(const std::string& command, const std::string& dragged,
                                      const std::optional<platform::testing::UiDriver::TapSpot>& spot)
{
    auto inFront = spot ? driver_.dragLandsInFront(*spot) : nullptr;
    if (!inFront)
        return false;
    out_ << command << ": the drag on " << dragged << " would land on " << viewNamed(*inFront)
         << " lying over it; nothing happens" << toastAdvice(command, *inFront) << "\n";
    return true;
}

void CommandInterpreter::tap(const std::string& target)
{
    if (overlayInTheWay("tap"))
        return;
    if (target.empty()) {
        out_ << "tap: give the text a view shows or #TAG, e.g. tap 新 闻\n";
        return;
    }
    if (auto tag = wholeNumber(target.starts_with("#") ? target.substr(1) : "")) {
        auto view = driver_.findByTag(*tag);
        if (!view || !tapSaying("tap", view))
            out_ << "tap: no visible view has the tag " << *tag << "\n";
        return;
    }
    // A segment of a segmented control, else the view findTapTarget gives,
    // each read where the tap puts the finger.
    auto tapText = [this](const std::string& text) {
        const auto course = courseOf(driver_.tapSpot(text));
        if (!driver_.tap(text))
            return false;
        sayWhereTheTapWent("tap", "\"" + text + "\"", course);
        return true;
    };
    if (tapText(target))
        return;
    // A title on two lines (the news home's "政企\n之窗") is typed with "\n" for its line break.
    std::string lines = target;
    for (auto at = lines.find("\\n"); at != std::string::npos; at = lines.find("\\n", at + 1))
        lines.replace(at, 2, "\n");
    if (lines == target || !tapText(lines))
        out_ << "tap: no visible view shows \"" << target << "\"\n";
}

bool CommandInterpreter::tapSaying(const std::string& command, const std::shared_ptr<platform::View>& view)
{
    if (!view)
        return false;
    const auto course = courseOf(driver_.tapSpot(view));
    if (!driver_.tap(view))
        return false;
    sayWhereTheTapWent(command, "the " + view->className(), course);
    return true;
}

void CommandInterpreter::tapClass(const std::string& argument)
{
    if (overlayInTheWay("tapclass"))
        return;
    // "CLASS" or "CLASS N": views that show no text, such as image buttons,
    // are found by their class and their place in the screen dump.
    auto blank = argument.find(' ');
    std::string className = argument.substr(0, blank);
    std::size_t index = 0;
    if (blank != std::string::npos) {
        auto n = wholeNumber(argument.substr(blank + 1));
        if (!n) {
            out_ << "tapclass: \"" << argument.substr(blank + 1) << "\" is not a number (tapclass CLASS [N])\n";
            return;
        }
        index = static_cast<std::size_t>(*n);
    }
    auto view = driver_.findByClass(className, index);
    if (!view || !tapSaying("tapclass", view))
        out_ << "tapclass: no visible view of the class \"" << className << "\" at " << index << "\n";
}

void CommandInterpreter::type(const std::string& text)
{
    // The keys of a person go to the alert or sheet in front, not to the field behind it.
    if (overlayInTheWay("type"))
        return;
    auto input = platform::View::firstResponder();
    if (!dynamic_cast<platform::TextInput*>(input.get())) {
        out_ << "type: no text input has the focus (tap one first)\n";
        return;
    }
    // "\n" is a line break, typed with the return key: a text of several lines
    // takes it as a line break, a field of one line as its return (search, send).
    const auto lines = platform::text::split(text, "\\n");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            driver_.pressReturn();
            // The keys go on to whichever input the return key gave the focus. Where
            // it ended editing (the tip form's text does) and more is to come, the
            // reader taps back into the input to type on.
            const bool more = !lines[i].empty() || i + 1 < lines.size();
            if (more && !platform::View::firstResponder() && !(driver_.tap(input) && platform::View::firstResponder())) {
                out_ << "type: the return key ended editing and the " << input->className()
                     << " takes no tap to type on; line " << i + 1 << " and on were not typed\n";
                return;
            }
        }
        driver_.type(lines[i]);
    }
}

void CommandInterpreter::pressReturn()
{
    // The key would go to the field behind the alert or sheet in front, as `type`'s keys would.
    if (overlayInTheWay("return"))
        return;
    if (!driver_.pressReturn())
        out_ << "return: no text input has the focus (tap one first)\n";
}

void CommandInterpreter::back()
{
    if (overlayInTheWay("back"))
        return;
    // A button the screen keeps but does not show is no back button.
    auto button = driver_.backButton();
    const auto course = courseOf(driver_.tapSpot(button));
    if (!course.landing) {
        out_ << "back: there is no back button\n";
        return;
    }
    // A view lying over the back button (the payment chooser, a toast) would
    // take the tap or swallow it: back names it and leaves the screen as it
    // is, so that a script's next step does not run on a screen it did not
    // expect.
    if (course.missesTarget()) {
        sayWhereTheTapWent("back", "the back button", course, false);
        return;
    }
    driver_.tap(button);
}

void CommandInterpreter::tab(const std::string& argument)
{
    auto window = platform::Application::shared().keyWindow();
    auto frame = std::dynamic_pointer_cast<platform::TabBarController>(window ? window->rootViewController() : nullptr);
    const int tabs = frame ? static_cast<int>(frame->viewControllers().size()) : 0;
    auto index = wholeNumber(argument);
    if (!index) {
        out_ << "tab: give the number of the tab, e.g. tab 0"
             << (tabs > 0 ? " (tabs are 0 to " + std::to_string(tabs - 1) + ")" : std::string()) << "\n";
        return;
    }
    if (overlayInTheWay("tab"))
        return;
    // A view lying over the tab's button (a toast) holds the tab back, as it holds back.
    if (auto button = driver_.tabButton(*index)) {
        const auto course = courseOf(driver_.tapSpot(button));
        if (course.missesTarget())
            sayWhereTheTapWent("tab", "tab " + argument, course, false);
        else
            driver_.tap(button);
        return;
    }
    // What holds a tab back: a screen presented over the tab bar, or one that
    // hides it (pushed with the bottom bar hidden); else there is no such tab.
    auto top = driver_.topScreen();
    if (*index < tabs && top && top->tabBarController() != frame)
        out_ << "tab: " << top->className() << " covers the tab bar; leave it first\n";
    else if (*index < tabs && top)
        out_ << "tab: " << top->className() << " hides the tab bar; go back first\n";
    else if (!frame)
        out_ << "tab: no tab bar shows (the window shows " << (top ? top->className() : "no screen") << ")\n";
    else
        out_ << "tab: no tab \"" << argument << "\" is showing (tabs are 0 to " << tabs - 1 << ")\n";
}

void CommandInterpreter::answer(const std::string& command, const std::string& button)
{
    bool alert = command == "alert";
    if (alert ? !driver_.alert() : !driver_.sheet()) {
        out_ << command << ": no " << (alert ? "alert" : "action sheet") << " is showing\n";
        return;
    }
    // A button is named by its title, or by its index when no title matches.
    bool answered = alert ? driver_.answerAlert(button) : driver_.answerSheet(button);
    if (!answered) {
        if (auto index = wholeNumber(button))
            answered = alert ? driver_.answerAlert(*index) : driver_.answerSheet(*index);
    }
    if (!answered)
        out_ << command << ": no button \"" << button << "\"\n";
}

void CommandInterpreter::pull(const std::string& command)
{
    if (overlayInTheWay(command))
        return;
    bool down = command == "pulldown";
    const auto spot = driver_.pullSpot(down);
    if (spot && dragHeldBack(command, "the " + spot->target->className(), spot))
        return;
    if (!(down ? driver_.pullDown() : driver_.pullUp()))
        out_ << command << ": no visible list " << (down ? "refreshes by a pull-down" : "loads more by a pull-up")
             << "\n";
}

void CommandInterpreter::scroll(const std::string& argument)
{
    auto distance = decimalNumber(argument);
    if (!distance) {
        out_ << "scroll: give the distance in points, e.g. scroll 200 (reads on down), scroll -200 (back up)\n";
        return;
    }
    if (overlayInTheWay("scroll"))
        return;
    const auto spot = driver_.scrollSpot();
    if (spot && dragHeldBack("scroll", "the " + spot->target->className(), spot))
        return;
    if (!driver_.scroll(*distance))
        out_ << "scroll: no visible list or web page scrolls\n";
}

void CommandInterpreter::swipe(const std::string& text)
{
    if (overlayInTheWay("swipe"))
        return;
    if (text.empty()) {
        out_ << "swipe: give the text of the row to swipe, e.g. swipe 林小川\n";
        return;
    }
    if (dragHeldBack("swipe", "\"" + text + "\"", driver_.swipeSpot(text)))
        return;
    if (!driver_.swipeLeft(text))
        out_ << "swipe: no visible view shows \"" << text << "\"\n";
}

void CommandInterpreter::wait(const std::string& argument)
{
    char* end = nullptr;
    double seconds = std::strtod(argument.c_str(), &end);
    if (argument.empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0) {
        out_ << "wait: give a number of seconds, e.g. wait 1.5\n";
        return;
    }
    // What a script sees after a wait must not depend on how busy the machine
    // is. A quiet machine has the replies to the requests under way at once,
    // so whatever they start (the launch advert's stay, a toast) runs its time
    // within the wait: the replies to requests already under way come first,
    // and the wait's seconds run from them; a request started meanwhile stops
    // the count while it is under way, and is answered before the wait ends
    // (each at most a little longer).
    platform::testing::waitForRequests(kWaitForRepliesSeconds);
    runForTheAppsOwnTime(seconds);
}

void CommandInterpreter::defaults(const std::string& key)
{
    if (key.empty()) {
        out_ << "defaults: give a key, e.g. defaults ColumnXMlData\n";
        return;
    }
    nlohmann::json value = platform::UserDefaults::standard().object(key);
    if (value.is_null())
        out_ << "defaults: no value for \"" << key << "\"\n";
    else if (value.is_string())
        out_ << value.get_ref<const std::string&>() << "\n";
    else
        out_ << value.dump() << "\n";
}

void CommandInterpreter::events()
{
    auto lines = platform::ClientEvents::shared().lines();
    // The addresses the app handed to other apps (a call, a map's route) are
    // asked of the phone rather than of a client; they follow the client calls.
    for (const auto& url : platform::Application::shared().openedURLs())
        lines.push_back("app.openURL " + nlohmann::json{{"url", url}}.dump());
    if (lines.empty())
        out_ << "events: none\n";
    for (const auto& line : lines)
        out_ << line << "\n";
}

void CommandInterpreter::location(const std::string& argument)
{
    if (argument == "denied") {
        // The reader turns location off for the app: the phone says so and a
        // manager that is locating fails.
        platform::LocationManager::setAuthorizationStatus(platform::LocationAuthorization::Denied);
        platform::LocationManager::fail("denied");
        return;
    }
    std::vector<std::optional<double>> numbers;
    for (const auto& word : platform::text::split(argument, " "))
        numbers.push_back(decimalNumber(word));
    bool valid = (numbers.size() == 2 || numbers.size() == 3)
                 && std::all_of(numbers.begin(), numbers.end(), [](const auto& n) { return n.has_value(); });
    if (!valid || std::abs(*numbers[0]) > 90 || std::abs(*numbers[1]) > 180 || (numbers.size() == 3 && *numbers[2] < 0)) {
        out_ << "location: give LAT LON [AGE] in degrees and seconds, e.g. location 29.874556 121.550357, or location denied\n";
        return;
    }
    double age = numbers.size() == 3 ? *numbers[2] : 0;
    if (!platform::testing::feedLocation(*numbers[0], *numbers[1], age))
        out_ << "location: no location manager is locating (location has settled or is refused)\n";
}

void CommandInterpreter::push(const std::string& payload)
{
    if (payload.empty()) {
        out_ << "push: give the message text, e.g. push news/9.html#type=1&title=A&id=9\n";
        return;
    }
    if (!platform::testing::deliverPush(payload))
        out_ << "push: the push client is not running\n";
}

void CommandInterpreter::deviceToken(const std::string& argument)
{
    auto& app = platform::Application::shared();
    if (argument == "fail") {
        app.failRemoteRegistration("no valid push entitlement");
        return;
    }
    bool hex = !argument.empty() && argument.size() % 2 == 0 &&
               std::all_of(argument.begin(), argument.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    if (!hex) {
        out_ << "devicetoken: give the token as hex digits, or fail\n";
        return;
    }
    app.deliverDeviceToken(platform::text::toLower(argument));
}

void CommandInterpreter::login()
{
    // The login screen would open behind the alert or sheet in front.
    if (overlayInTheWay("login"))
        return;
    // The login screen comes the way an action that needs a session brings it:
    // pushed on the navigation stack of the visible screen.
    auto top = driver_.topScreen();
    auto stack = top ? top->navigationController() : nullptr;
    if (!stack) {
        out_ << "login: the visible screen has no navigation stack\n";
        return;
    }
    stack->pushViewController(std::make_shared<LoginViewController>(), true);
}

void CommandInterpreter::open(const std::string& className)
{
    if (className.empty()) {
        out_ << "open: give the class of a screen that opens by name, e.g. open BaoliaoViewController (the news tip form)\n";
        return;
    }
    // The screen comes as the app's own buttons bring it: made by its class
    // name and pushed on the navigation stack of the visible screen.
    auto top = driver_.topScreen();
    auto stack = top ? top->navigationController() : nullptr;
    if (!stack) {
        out_ << "open: the visible screen has no navigation stack\n";
        return;
    }
    std::shared_ptr<platform::ViewController> screen;
    try {
        screen = ScreenFactory::make(className);
    } catch (const std::logic_error&) {
        out_ << "open: no screen of the class \"" << className << "\" opens by name\n";
        return;
    }
    stack->pushViewController(screen, true);
}

void CommandInterpreter::photo(const std::string& file)
{
    if (file.empty()) {
        out_ << "photo: give a PNG or JPEG file, e.g. photo ~/Pictures/street.jpg\n";
        return;
    }
    auto image = platform::Image::contentsOfFile(file);
    if (!image) {
        out_ << "photo: \"" << file << "\" is not a readable PNG or JPEG picture\n";
        return;
    }
    if (!platform::testing::handInPhoto(image))
        out_ << "photo: no photo picker or camera is showing\n";
}

void CommandInterpreter::scan(const std::string& text)
{
    if (text.empty()) {
        out_ << "scan: give the text of the code, e.g. scan http://127.0.0.1/ui/page\n";
        return;
    }
    if (!platform::testing::showCodeToScanner(text))
        out_ << "scan: no code scanner is running\n";
}

void CommandInterpreter::received(const std::string& path)
{
    if (!server_) {
        out_ << "received: no stand-in server runs (the app talks to the servers of --settings)\n";
        return;
    }
    if (path.empty()) {
        out_ << "received: give a path, e.g. received Article/ApplyArticle\n";
        return;
    }
    // A path names the requests whose path is it or ends with it after a "/".
    std::size_t count = 0;
    for (const auto& request : server_->requests()) {
        const std::string& p = request.path;
        bool matches = p == path || (p.size() > path.size() && p.ends_with(path) &&
                                     (path.front() == '/' || p[p.size() - path.size() - 1] == '/'));
        if (!matches)
            continue;
        ++count;
        out_ << request.method << " " << request.path << (request.query.empty() ? "" : "?" + request.query) << "\n";
        // One line a field, however many lines its value holds.
        for (const auto& [key, value] : request.formFields)
            out_ << "  " << onOneLine(key) << "=" << onOneLine(value) << "\n";
        for (const auto& file : request.files)
            out_ << "  " << onOneLine(file.field) << ": file \"" << onOneLine(file.fileName) << "\" ("
                 << file.contentType << ", " << file.bytes.size() << " bytes)\n";
    }
    if (count == 0)
        out_ << "received: no request to \"" << path << "\" yet\n";
}

void CommandInterpreter::use(const std::string& order)
{
    using Result = devserver::SampleOrders::OrderUse::Result;
    if (!orderTaking_) {
        out_ << "use: no stand-in server runs (the app talks to the servers of --settings)\n";
        return;
    }
    if (order.empty()) {
        out_ << "use: give an order's number, id or voucher code, e.g. use QM20261210031001\n";
        return;
    }
    const auto taken = orderTaking_(order);
    if (taken.result == Result::Unknown)
        out_ << "use: no order \"" << order << "\"\n";
    else if (taken.result == Result::NotPaid)
        out_ << "use: order " << taken.orderNo << " (" << taken.name << ") is not a paid, unused one (state "
             << taken.state << "); nothing taken\n";
    else
        out_ << "use: the shop took order " << taken.orderNo << " (" << taken.name << "), now used (state "
             << taken.state << ")\n";
}

void CommandInterpreter::shot(const std::string& argument)
{
    constexpr double kDefaultScale = 2;
    constexpr double kLargestScale = 4;
    constexpr const char* kUsage = "e.g. shot home.png or shot home.png 2 (a scale above 0, at most 4)";
    // "FILE" or "FILE SCALE": a last word that is a number is the scale; a
    // file name may hold blanks, so another last word belongs to the name
    // when the whole ends as a picture's name does.
    std::string file = argument;
    double scale = kDefaultScale;
    if (auto blank = argument.rfind(' '); blank != std::string::npos && blank > 0) {
        const std::string last = argument.substr(blank + 1);
        if (auto number = decimalNumber(last)) {
            file = argument.substr(0, blank);
            scale = *number;
        } else if (!platform::text::toLower(argument).ends_with(".png")) {
            out_ << "shot: the scale \"" << last << "\" is not a number; " << kUsage << "\n";
            return;
        }
    }
    if (file.empty()) {
        out_ << "shot: give a file to write; " << kUsage << "\n";
        return;
    }
    if (!(scale > 0 && scale <= kLargestScale)) {
        out_ << "shot: the scale " << argument.substr(argument.rfind(' ') + 1) << " is out of range; " << kUsage << "\n";
        return;
    }
    auto image = platform::ViewRenderer::screen(scale);
    std::string png = image ? image->pngData(platform::PngCodec::Content::Drawn) : std::string();
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(png.data(), static_cast<std::streamsize>(png.size()));
    stream.close();
    if (png.empty() || !stream) {
        out_ << "shot: could not write " << file << "\n";
        return;
    }
    out_ << "shot: " << file << " (" << image->pixelWidth() << " x " << image->pixelHeight() << " pixels)\n";
}

void CommandInterpreter::share(const std::string& argument)
{
    char* end = nullptr;
    long code = std::strtol(argument.c_str(), &end, 10);
    if (argument.empty() || *end != '\0') {
        out_ << "share: give the share client's answer code, e.g. share 200 (shared), share 5052 (cancelled)\n";
        return;
    }
    if (!platform::ShareClient::shared().answer(static_cast<int>(code)))
        out_ << "share: no share is waiting for an answer\n";
}

void CommandInterpreter::openUrl(const std::string& argument)
{
    // "URL [SOURCEAPP]": another app (by default none named) opens the URL into this one.
    auto blank = argument.find(' ');
    std::string url = argument.substr(0, blank);
    std::string source = blank == std::string::npos ? "" : argument.substr(blank + 1);
    if (url.empty()) {
        out_ << "openurl: give the URL and the opening app, e.g. openurl wx7d2c4e6a8b0f1e3a://pay/?ret=0 com.tencent.xin\n";
        return;
    }
    if (!platform::Application::shared().handleOpenURL(url, source))
        out_ << "openurl: the app did not handle the URL\n";
    awaitConfirmation();
}

void CommandInterpreter::awaitConfirmation()
{
    // A payment result is confirmed with the server; its answer is waited for
    // here, so that what it prints comes under the command that led to it.
    platform::RunLoop::main().drain();
    platform::testing::waitForRequests(kWaitForRepliesSeconds);
}

void CommandInterpreter::link(const std::string& url)
{
    // The front-most web page of the visible screen takes the tap, and its
    // screen decides on the link as it would for a finger.
    auto pages = driver_.findAllByClass("WebView");
    if (url.empty() || pages.empty()) {
        out_ << (url.empty() ? "link: give the link's address, e.g. link http://vote/\n" : "link: no web page is showing\n");
        return;
    }
    std::static_pointer_cast<platform::WebView>(pages.back())->tapLink(url);
}

void CommandInterpreter::pay(const std::string& argument)
{
    // "wx ok|cancel|fail" or "zfb STATUS": the payment app answers the payment
    // it was handed, as the reader finishing or leaving it would.
    auto blank = argument.find(' ');
    const std::string app = argument.substr(0, blank);
    const std::string answer = blank == std::string::npos ? "" : argument.substr(blank + 1);
    bool answered = false;
    if (app == "wx" && (answer == "ok" || answer == "cancel" || answer == "fail")) {
        answered = platform::testing::answerWeChatPayment(answer == "ok" ? 0 : answer == "cancel" ? -2 : -1);
    } else if (app == "zfb" && !answer.empty()
               && answer.find_first_not_of("0123456789") == std::string::npos && answer.size() <= 6) {
        answered = platform::testing::answerAlipayPayment(std::stoi(answer));
    } else {
        out_ << "pay: answer the payment app, e.g. pay wx ok, pay wx cancel, pay zfb 9000 (paid), pay zfb 6001 (cancelled)\n";
        return;
    }
    if (!answered)
        out_ << "pay: no payment is waiting in " << (app == "wx" ? "WeChat" : "Alipay") << "\n";
    else
        awaitConfirmation();
}

} // namespace runner
