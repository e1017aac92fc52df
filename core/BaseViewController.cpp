#include "core/BaseViewController.h"

#include <cstdio>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "core/CommonInstance.h"
#include "core/MessageTool.h"
#include "core/ReloginPrompt.h"
#include "core/ReplyCode.h"
#include "core/StringUtils.h"
#include "core/UINavigationItem_margin.h"
#include "platform/clients/AnalyticsClient.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/Image.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

// Page names carry the product name before the screen's class name.
constexpr const char* kPagePrefix = "霁川";

// The date of a publication time. A list fills its visible rows again at every
// page it appends and every scroll, with the same few texts each time, and
// reading a text with the date formatter was the dearest part of a row; so each
// text is read once and its date remembered, while the time zone stays, for a
// bounded number of texts.
std::optional<double> publicationDate(const std::string& dateTime)
{
    static constexpr std::size_t kRememberedTexts = 1024;
    static std::mutex mutex;
    static std::unordered_map<std::string, std::optional<double>> dates;
    static unsigned zone = 0;
    std::lock_guard lock(mutex);
    const unsigned currentZone = platform::DateFormatter::timeZoneGeneration();
    if (zone != currentZone || dates.size() >= kRememberedTexts) {
        dates.clear();
        zone = currentZone;
    }
    auto [entry, added] = dates.try_emplace(dateTime);
    if (added)
        entry->second = StringUtils::getFullDateFormatter().dateFromString(dateTime);
    return entry->second;
}

// A quotient written with six decimals and cut at the point: 29.9 gives "29",
// -0.5 gives "-0".
std::string wholePartAtPoint(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    std::string out = text;
    return out.substr(0, out.find('.'));
}

// The pieces of a text between any of the separator characters.
std::vector<std::string> piecesBetween(const std::string& text, const std::string& separators)
{
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (separators.find(c) != std::string::npos)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

} // namespace

BaseViewController::~BaseViewController()
{
    cancelRequests();
}

void BaseViewController::setTitleLabel(const std::string& title)
{
    auto label = std::make_shared<platform::Label>(platform::Rect{0, 0, 200, 44});
    label->setBackgroundColor(platform::Color::clear());
    label->setFont(platform::Font::boldSystem(18));
    label->setTextColor(platform::Color::white());
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setText(title);
    navigationItem().setTitleView(label);
}

void BaseViewController::setBackButton(const std::string& imageName)
{
    auto button = std::make_shared<platform::Button>(platform::Rect{0, 0, 41, 29});
    button->setBackgroundImage(platform::Image::named(imageName));
    button->setShowsTouchWhenHighlighted(true);
    std::weak_ptr<BaseViewController> weak = std::static_pointer_cast<BaseViewController>(shared_from_this());
    button->addAction(platform::ControlEvent::TouchUpInside, [weak](platform::Control&) {
        if (auto screen = weak.lock())
            screen->baseBack();
    });
    UINavigationItem_margin::setLeftBarButtonItem(navigationItem(), std::make_shared<platform::BarButtonItem>(button));
}

void BaseViewController::setBackTitle(const std::string& title, bool showImage)
{
    setTitleLabel(title);
    if (showImage)
        setBackButton("leftBack");
    else
        navigationItem().setHidesBackButton(true);
}

void BaseViewController::setBackRootTitle(const std::string& title, bool showImage)
{
    setTitleLabel(title);
    if (showImage)
        setBackButton("backHomeImg");
}

void BaseViewController::customTitleView(const std::string& title)
{
    setTitleLabel(title);
}

void BaseViewController::baseBack()
{
    if (auto stack = navigationController())
        stack->popViewControllerAnimated(true);
}

void BaseViewController::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    platform::AnalyticsClient::beginPage(analyticsPageName(className()));
}

void BaseViewController::viewWillDisappear(bool animated)
{
    cancelRequests();
    platform::ViewController::viewWillDisappear(animated);
    platform::AnalyticsClient::endPage(analyticsPageName(className()));
}

std::string BaseViewController::analyticsPageName(const std::string& className)
{
    return kPagePrefix + className;
}

void BaseViewController::cancelRequests()
{
    for (const auto& request : requestArray)
        if (request)
            request->clearDelegatesAndCancel();
}

void BaseViewController::CodeEncipherChoice(const nlohmann::json& code, const std::string& message)
{
    // An unreadable code asks for neither a message nor a new login.
    const long long value = ReplyCode::read(code).value_or(0);
    if (value >= 10000 && value <= 19999) {
        MessageTool::showMessage(message, true);
    } else if (value >= 40000 && value <= 49999) {
        ReloginPrompt::show(message, sharedAs<platform::AlertViewDelegate>(), kReloginPromptTag);
        // The stored credentials stay, so the next launch signs in again.
        auto& common = CommonInstance::instance();
        common.userBean.loginToken.clear();
        common.isLogin = false;
    }
}

std::optional<long long> BaseViewController::takeReplyCode(const nlohmann::json& reply)
{
    CodeEncipherChoice(platform::json::member(reply, "Code"), platform::json::textValue(platform::json::member(reply, "Message")));
    return ReplyCode::of(reply);
}

void BaseViewController::alertViewClickedButtonAtIndex(platform::AlertView&, int buttonIndex)
{
    ReloginPrompt::answer(buttonIndex, shared_from_this());
}

std::string BaseViewController::intervalSinceNow(const std::string& dateTime)
{
    // A text that is not a time counts as the start of the epoch, far too old to show.
    const double published = publicationDate(dateTime).value_or(0);
    const double age = platform::Clock::now() - published;
    if (age < 1800)
        return wholePartAtPoint(age / 60) + "分钟前";
    if (age < 3600)
        return "半小时前";
    if (age < 43200)
        return wholePartAtPoint(age / 3600) + "小时前";
    if (age < 86400)
        return "12小时前";
    if (age < 1296000 && platform::text::utf16Length(dateTime) >= 10)
        return platform::text::utf16Substring(dateTime, 5, 5);
    return "";
}

std::string BaseViewController::livePreviewInterval(const std::string& dateTime)
{
    const auto start = StringUtils::getFullDateFormatter().dateFromString(dateTime);
    if (!start)
        return "";
    const std::string today = StringUtils::getDateFormatter().stringFromDate(platform::Clock::now());
    const auto endOfToday = StringUtils::getFullDateFormatter().dateFromString(today + " 23:59:59");
    if (!endOfToday)
        return "";
    const double offset = *start - *endOfToday;

    const auto blank = dateTime.find(' ');
    const auto parts = piecesBetween(dateTime, "-:");
    const auto clock = piecesBetween(dateTime.substr(blank == std::string::npos ? 0 : blank + 1), ":");
    // The strict reader only accepts texts with the blank and both colons; the
    // check keeps a looser reader from indexing past the pieces.
    if (blank == std::string::npos || parts.size() < 4 || clock.size() < 2)
        return "";
    const std::string clockText = clock[0] + ":" + clock[1];
    if (offset < 0)
        return "今天 " + clockText;
    if (offset > 0 && offset < 86400)
        return "明天 " + clockText;
    if (offset > 86400)
        return parts[1] + "-" + parts[2] + ":" + parts[3];
    return "";
}
