/*
 * The coin centre screen: a table of the four MyCenterCell rows showing today's coins, the total
 * coins and whether the reader has signed in today. Loading attaches a pull-to-refresh header and
 * starts it, which asks the server for today's counts. Each reply updates AllIntegral,
 * ToDayIntegral and IsSignIn, then reloads the table, which repaints row 0 from them. A sign-in
 * sends a one-off request and, on success, fetches the counts again. Every request carries the
 * login token, is tracked by requests_, and shows progress while it runs.
 */
#include "user/MyCenterViewController.h"

#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/MessageTool.h"
#include "core/ReplyCode.h"
#include "core/RQAppDelegate.h"
#include "core/UIImage_Tint.h"
#include "core/UrlValue.h"
#include "local/FoundUpViewController.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/net/FormRequest.h"
#include "platform/net/RequestError.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "user/MyCenterCell.h"
#include "user/MyRecordViewController.h"
#include "user/OrangeCoinStoreViewController.h"

namespace json = platform::json;

namespace {

constexpr const char* kMyCenterFailure = "请求失败，请稍后再试!";
constexpr const char* kMyCenterSignedInHint = "已经签到啦,明天再来吧!";

} // namespace

void MyCenterViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle("vu中心", true);
    // Until the first reply, the total shows integralStr and today's count shows 0.
    AllIntegral = integralStr;
    ToDayIntegral = "0";
    IsSignIn = false;

    const platform::Size screen = platform::Device::screenSize();
    myCenterTableView_ = std::make_shared<platform::TableView>(platform::Rect{0, 0, screen.width, screen.height});
    myCenterTableView_->setDataSource(sharedAs<platform::TableViewDataSource>());
    myCenterTableView_->setDelegate(sharedAs<platform::TableViewDelegate>());
    myCenterTableView_->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    view()->addSubview(myCenterTableView_);
    // The refresh begins at once, so the first fetch runs on load.
    pullDownRefresh();
}

void MyCenterViewController::pullDownRefresh()
{
    header_ = platform::RefreshHeader::attach(*myCenterTableView_,
                                              platform::weakCall(this, &MyCenterViewController::headerRereshing));
    header_->beginRefreshing();
}

void MyCenterViewController::headerRereshing()
{
    getUserToDayIntegralRequest();
}

std::shared_ptr<platform::FormRequest> MyCenterViewController::accountRequest(const std::string& path)
{
    // For example, the path "User/SignIn" becomes CmsApiBaseUrl + "User/SignIn?Token=" + the token
    // escaped for a query.
    const std::string url = platform::Settings::value("CmsApiBaseUrl") + path +
                            "?Token=" + UrlValue::inQuery(CommonInstance::instance().userBean.loginToken);
    auto request = ConnectionManager::getFormDataRequestOfEscapedUrl(url);
    request->setRequestMethod("GET");
    requests_.add(request);
    return request;
}

void MyCenterViewController::getUserToDayIntegralRequest()
{
    requests_.showProgress();
    auto request = accountRequest("User/GetUserToDayIntegral");
    // Each fetch takes a new serial. If a second pull starts before the first reply (serials 1 and
    // 2), the reply stamped 1 is dropped by isLatestToday.
    request->userInfo = ++todaySerial_;
    request->onFinished = platform::weakCall(this, &MyCenterViewController::todayFinished);
    request->onFailed = platform::weakCall(this, &MyCenterViewController::todayFailed);
    request->startAsynchronous();
}

bool MyCenterViewController::isLatestToday(const platform::FormRequest& request) const
{
    return json::intValue(request.userInfo) == todaySerial_;
}

void MyCenterViewController::todayFinished(platform::FormRequest& request)
{
    if (!isLatestToday(request))
        return;
    requests_.hideProgress();
    const auto reply = json::parse(request.responseString()).value_or(nullptr);
    const auto code = ReplyCode::of(reply);
    // Only code 0 counts as success. A reply that fails to parse or has no code falls to the else
    // branch.
    if (code && *code == 0) {
        // A count the reply leaves out keeps what shows.
        const nlohmann::json& data = json::member(reply, "Data");
        if (const auto& all = json::member(data, "AllIntegral"); !all.is_null())
            AllIntegral = all;
        if (const auto& today = json::member(data, "ToDayIntegral"); !today.is_null())
            ToDayIntegral = today;
        if (const auto& signedIn = json::member(data, "IsSignIn"); !signedIn.is_null())
            IsSignIn = json::boolValue(signedIn);
    } else {
        // The reply's code and message go to CodeEncipherChoice, and the counts keep their old
        // values.
        CodeEncipherChoice(json::member(reply, "Code"), json::textValue(json::member(reply, "Message")));
    }
    // The table reloads and the refresh ends whether the reply succeeded or not.
    myCenterTableView_->reloadData();
    header_->endRefreshing();
}

void MyCenterViewController::todayFailed(platform::FormRequest& request)
{
    if (!isLatestToday(request))
        return;
    header_->endRefreshing();
    // A request that could not be built ends quietly; any other error shows the general failure
    // text.
    if (request.error().code != platform::RequestError::kUnableToBuild)
        MessageTool::showMessage(kMyCenterFailure, true);
    requests_.hideProgress();
}

void MyCenterViewController::getMySignInActionRequest()
{
    // One sign-in at a time: a second tap while it runs would only be refused.
    if (signInRuns_)
        return;
    signInRuns_ = true;
    requests_.showProgress();
    auto request = accountRequest("User/SignIn");
    // The sign-in earns today's coins on the server: it is sent once.
    request->setChangesServerState(true);
    request->onFinished = platform::weakCall(this, &MyCenterViewController::signInFinished);
    request->onFailed = platform::weakCall(this, &MyCenterViewController::signInFailed);
    request->startAsynchronous();
}

// No serial check is needed here, since signInRuns_ lets only one sign-in run at a time.
void MyCenterViewController::signInFinished(platform::FormRequest& request)
{
    signInRuns_ = false;
    requests_.hideProgress();
    const auto reply = json::parse(request.responseString()).value_or(nullptr);
    const auto code = ReplyCode::of(reply);
    if (code && *code == 0) {
        // The new counts and the signed-in look come with today's coins.
        getUserToDayIntegralRequest();
        return;
    }
    CodeEncipherChoice(json::member(reply, "Code"), json::textValue(json::member(reply, "Message")));
}

void MyCenterViewController::signInFailed(platform::FormRequest& request)
{
    signInRuns_ = false;
    if (request.error().code != platform::RequestError::kUnableToBuild)
        MessageTool::showMessage(kMyCenterFailure, true);
    requests_.hideProgress();
}

void MyCenterViewController::mySignInAction()
{
    getMySignInActionRequest();
}

std::shared_ptr<FoundUpViewController> MyCenterViewController::coinDetailsPage(const std::string& userIdx,
                                                                               const std::string& type,
                                                                               const std::string& title)
{
    // When the id cannot be put in a path, no page is made, and push ignores the null, so the tap
    // does nothing.
    const auto id = UrlValue::inPath(userIdx);
    if (!id)
        return nullptr;
    auto page = std::make_shared<FoundUpViewController>();
    // For example, type "day" gives CmsUiBaseUrl + "Activity/UserCoinDetails/" + id + "?type=day".
    page->urlStr = platform::Settings::value("CmsUiBaseUrl") + "Activity/UserCoinDetails/" + *id + "?type=" + type;
    page->titleStr = title;
    return page;
}

void MyCenterViewController::mytaskAction()
{
    push(coinDetailsPage(userIdx, "day", "我的任务"));
}

void MyCenterViewController::myAllIntegralAction()
{
    push(coinDetailsPage(userIdx, "all", "vu明细"));
}

void MyCenterViewController::orangeCoinStore()
{
    push(std::make_shared<OrangeCoinStoreViewController>());
}

void MyCenterViewController::push(const std::shared_ptr<platform::ViewController>& screen)
{
    // Nothing is pushed for a null screen or when the controller has no navigation stack.
    if (!screen)
        return;
    if (auto stack = navigationController())
        stack->pushViewController(screen, true);
}

int MyCenterViewController::numberOfRowsInSection(platform::TableView&, int)
{
    return MyCenterCell::kRows;
}

void MyCenterViewController::showSignInLook(MyCenterCell& cell) const
{
    // A plain fallback cell has no parts and is left as it is.
    if (!cell.MySignBtn || !cell.MyPromptLab || !cell.MyProSignLab)
        return;
    const platform::Color theme = RQAppDelegate::getChooseColor();
    // Both branches set every part, so a reused cell never keeps the look of an earlier state.
    if (IsSignIn) {
        cell.MySignBtn->setImage(UIImage_Tint::imageWithTintColor(platform::Image::named("MySignInImg"), theme));
        cell.MySignBtn->setTitle("");
        cell.MySignBtn->setUserInteractionEnabled(false);
        cell.MyPromptLab->setHidden(false);
        cell.MyProSignLab->setText(kMyCenterSignedInHint);
    } else {
        cell.MySignBtn->setImage(
            UIImage_Tint::imageWithTintColor(platform::Image::named(MyCenterCell::kSignInImage), theme));
        cell.MySignBtn->setTitle(MyCenterCell::kSignInTitle);
        cell.MySignBtn->setUserInteractionEnabled(true);
        cell.MyPromptLab->setHidden(true);
        cell.MyProSignLab->setText(MyCenterCell::kSignInHint);
    }
}

std::shared_ptr<platform::TableViewCell> MyCenterViewController::cellForRowAtIndexPath(platform::TableView& tableView,
                                                                                       const platform::IndexPath& indexPath)
{
    // Dequeuing by the row's own identifier means a reused cell has this row's parts;
    // loadFromLayout makes one otherwise.
    auto cell = std::dynamic_pointer_cast<MyCenterCell>(
        tableView.dequeueReusableCell(MyCenterCell::reuseIdentifierForRow(indexPath.row)));
    if (!cell)
        cell = MyCenterCell::loadFromLayout(indexPath.row);
    cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    // The delegate is set again on every pass, so dequeued and new cells alike report to this
    // controller.
    cell->setDelegate(sharedAs<MyCenterDelegate>());
    // Only row 0 shows values, and only when it has its labels.
    if (indexPath.row == kSignInRow && cell->MyDayIntegralLab && cell->MyAllIntegralLab) {
        const platform::Color theme = RQAppDelegate::getChooseColor();
        cell->MyDayIntegralLab->setText(json::textValue(ToDayIntegral));
        cell->MyDayIntegralLab->setTextColor(theme);
        cell->MyAllIntegralLab->setText(json::textValue(AllIntegral));
        cell->MyAllIntegralLab->setTextColor(theme);
        showSignInLook(*cell);
    }
    return cell;
}

double MyCenterViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath)
{
    // The heights match the frames that MyCenterCell builds: 235 pt for row 0 and 50 pt for the
    // caption rows.
    return indexPath.row == kSignInRow ? MyCenterCell::kSignInRowHeight : MyCenterCell::kRowHeight;
}

void MyCenterViewController::didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, false);
    switch (indexPath.row) {
    case kStoreRow:
        orangeCoinStore();
        break;
    case kRulesRow: {
        auto rules = std::make_shared<FoundUpViewController>();
        // The rules page is CmsUiBaseUrl + "Activity/rules/" + the NewspaperGroupIdx setting.
        rules->urlStr = platform::Settings::value("CmsUiBaseUrl") + "Activity/rules/" +
                        platform::Settings::value("NewspaperGroupIdx");
        rules->titleStr = "活动规则";
        push(rules);
        break;
    }
    case kRecordsRow:
        push(std::make_shared<MyRecordViewController>());
        break;
    // Row 0 does nothing when selected; its actions come only from its buttons.
    default:
        break;
    }
}
