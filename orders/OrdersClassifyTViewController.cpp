/*
 * Shows the user's mall orders in one table split into four segments: all, unpaid, unused and
 * uncommented. Each segment is paged from Pay/QueryUserOrders by a PagedList whose delegate is
 * this controller; the list asks here for requests, reads pages here and calls back for redraws.
 * Pages of the "all" segment also carry the server's counts, which show or hide a red dot over
 * each of the other three segments. Row presses come to optionAction, which opens the payment
 * chooser or the comment screen. Payment and comment notifications, and reports from the order
 * detail, reload the first page of an affected segment when it is the one shown.
 */
#include "orders/OrdersClassifyTViewController.h"

#include <any>

#include "core/BaseViewController.h"
#include "core/CommonInstance.h"
#include "core/MallRequest.h"
#include "core/MessageTool.h"
#include "core/RQAppDelegate.h"
#include "core/ReloginPrompt.h"
#include "core/ReplyId.h"
#include "mall/DuzedudaZozaCommentViewController.h"
#include "orders/DuzedudaZozaOrdersDetailViewController.h"
#include "orders/DuzedudaZozaPayOKViewController.h"
#include "orders/OrderPayDetail.h"
#include "orders/OrderStatusCode.h"
#include "orders/OrdersClassifyCell.h"
#include "orders/OrdersClassifyModel.h"
#include "orders/OrdersListReply.h"
#include "orders/payView.h"
#include "platform/clients/AnalyticsClient.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace json = platform::json;

using Orders = OrdersClassifyTViewController;

namespace {

// Posted when a payment succeeds; payMoneySucceed reads the order detail JSON from its object.
constexpr const char* kOrdersPaySucceeded = "NotificationPayMoneySucceed";
// The server's filter code of each segment: all, unpaid, unused, to be commented.
constexpr const char* kOrdersSegmentTypes[] = {"0", "-1", "1", "2"};
// Titles follow the same order as the filter codes, so one index serves both arrays.
constexpr const char* kOrdersSegmentTitles[] = {"全部", "未付款", "未使用", "未评论"};
// Seconds after each pull before the refresh control ends.
constexpr double kOrdersPullEndDelay = 1.0;
// The table starts under the segment control, which spans y 67 to 102.
constexpr double kOrdersTableTop = 107;

} // namespace

Orders::~OrdersClassifyTViewController()
{
    // The chooser is added to the key window, not to this view, so it must be taken off
    // explicitly.
    if (payView_)
        payView_->removeFromSuperview();
}

int Orders::shownSegment() const
{
    // Before viewDidLoad creates the list, the first segment counts as shown.
    return list_ ? list_->shownSegment() : 0;
}

void Orders::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    const double width = platform::Device::screenSize().width;
    const double height = platform::Device::screenSize().height;
    view()->setBackgroundColor(platform::Color::white());
    view()->setFrame(platform::Device::screenBounds());

    // The table fills the screen below 107; on a 667-point screen it is 560 high.
    usingTableView = std::make_shared<platform::TableView>(platform::Rect{0, kOrdersTableTop, width, height - kOrdersTableTop});
    usingTableView->setBackgroundColor(platform::Color::white());
    usingTableView->setRowHeight(OrdersClassifyCell::kHeight);
    usingTableView->registerCellFactory(OrdersClassifyCell::kReuseIdentifier,
                                        [] { return std::make_shared<OrdersClassifyCell>(); });
    usingTableView->setDataSource(sharedAs<platform::TableViewDataSource>());
    usingTableView->setDelegate(sharedAs<platform::TableViewDelegate>());
    view()->addSubview(usingTableView);

    segment = std::make_shared<platform::SegmentedControl>(
        std::vector<std::string>(std::begin(kOrdersSegmentTitles), std::end(kOrdersSegmentTitles)));
    segment->setFrame({10, 67, width - 20, 35});
    segment->setTintColor(RQAppDelegate::getChooseColor());
    segment->setSelectedSegmentIndex(0);
    // Changing the segment loads that segment's first page.
    segment->addAction(platform::ControlEvent::ValueChanged, platform::weakCall(this, &Orders::segmentValueChanged));
    // The dots sit near the right end of the unpaid, unused and uncommented segments.
    const double quarter = (width - 20) / 4;
    for (int i = 0; i < 3; ++i) {
        // Dot i sits over segment i + 1, ending 4/15 of a quarter short of that segment's right
        // edge. On a 375-point screen a quarter is 88.75, so the unpaid dot starts at 177.5 − 23.7
        // ≈ 153.8. Tags start at kFirstDotTag, and setDot subtracts 1 from the segment index to
        // find its dot.
        auto dot = std::make_shared<platform::View>(platform::Rect{quarter * (i + 2) - 4 * quarter / 15, 3, 10, 10});
        dot->setBackgroundColor(platform::Color::red());
        dot->setCornerRadius(5);
        dot->setHidden(true);
        dot->setTag(kFirstDotTag + i);
        segment->addSubview(dot);
    }
    view()->addSubview(segment);

    auto title = std::make_shared<platform::Label>(platform::Rect{0, 0, 200, 44});
    title->setFont(platform::Font::system(18));
    title->setTextColor(platform::Color::rgb255(240, 240, 240));
    title->setTextAlignment(platform::TextAlignment::Center);
    title->setText("分类订单");
    navigationItem().setTitleView(title);
    backButton = std::make_shared<platform::Button>(platform::Rect{0, 0, 41, 29});
    backButton->setBackgroundImage(platform::Image::named("leftBack"));
    backButton->addAction(platform::ControlEvent::TouchUpInside, [weak = weak_from_this()](platform::Control&) {
        if (auto screen = weak.lock())
            if (auto stack = screen->navigationController())
                stack->popViewControllerAnimated(true);
    });
    navigationItem().setLeftBarButtonItem(std::make_shared<platform::BarButtonItem>(backButton));

    // The token is read again on each appearance, so a relogin in between is picked up.
    token = CommonInstance::instance().userBean.loginToken;
    newspaperGroupIdx = platform::Settings::value("NewspaperGroupIdx");

    // A failed or empty page, or one the server refused, stays counted; the
    // table is redrawn and the pull ends a second after each pull.
    ListState::Rules rules;
    rules.segments = kSegments;
    rules.emptyPageCounts = true;
    rules.refusedPageCounts = true;
    rules.pullEndsAfter = kOrdersPullEndDelay;
    rules.showsProgress = true;
    // Empty and refused pages count as loaded, so paging moves past them instead of asking again.
    list_ = PagedList<OrdersClassifyModel>::create(sharedAs<PagedListDelegate<OrdersClassifyModel>>(), rules);
    list_->install(*usingTableView);
}

void Orders::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    if (auto stack = navigationController()) {
        auto bar = stack->navigationBar();
        bar->setTranslucent(true);
        bar->setBarTintColor(RQAppDelegate::getChooseColor());
    }
    platform::Application::shared().setStatusBarStyle(platform::StatusBarStyle::Default);
    token = CommonInstance::instance().userBean.loginToken;
    // Redraws rows whose records may have changed while another screen was shown.
    usingTableView->reloadData();
    // Payments are heard only while the screen is shown; viewWillDisappear removes the observer,
    // and the next appearance adds it again.
    payObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        kOrdersPaySucceeded, platform::weakCall(this, &Orders::payMoneySucceed));
    observeComments();
    // Set when the relogin prompt was answered; the shown segment is reloaded once with the new
    // token.
    if (isReLogin) {
        isReLogin = false;
        segmentValueChanged();
    }
    platform::AnalyticsClient::beginPage(BaseViewController::analyticsPageName(className()));
}

void Orders::viewWillDisappear(bool animated)
{
    // The chooser lies on the window, so it is hidden before another screen comes up.
    if (payView_)
        payView_->setHidden(true);
    payObserver_.remove();
    platform::ViewController::viewWillDisappear(animated);
    platform::AnalyticsClient::endPage(BaseViewController::analyticsPageName(className()));
}

void Orders::observeComments()
{
    // One observation at a time, however often the screen comes back into view.
    if (commentObserver_.active())
        return;
    // Unlike the payment observer, this one stays while other screens are shown; only opening the
    // detail removes it.
    commentObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        DuzedudaZozaCommentViewController::kCommentSucceedNotification,
        platform::weakCall(this, &Orders::commentSucceed));
}

// --- Loading --------------------------------------------------------------------------------

void Orders::segmentValueChanged()
{
    // A value out of range, such as −1 when nothing is chosen, falls back to the "all" segment.
    const int chosen = segment->selectedSegmentIndex();
    const int index = chosen >= 0 && chosen < kSegments ? chosen : 0;
    // Opening a segment clears its dot; segment 0 has none.
    if (index > 0)
        setDot(index, false);
    // The segment's own rows show at once, so no row of another segment stays
    // under this segment's taps while its first page loads.
    list_->showSegment(index);
    list_->loadFirstPage(index);
}

void Orders::reloadShownIf(std::initializer_list<int> segments)
{
    // A segment that is not shown is left alone; it loads its first page again when it is chosen.
    const int index = shownSegment();
    for (int candidate : segments)
        if (candidate == index) {
            list_->loadFirstPage(index);
            return;
        }
}

std::shared_ptr<platform::FormRequest> Orders::pageRequest(int index, int page)
{
    // index must be 0 to 3, since it indexes the filter codes directly.
    return MallRequest::requestWithUrlStr(MallRequest::urlWithPath(
        "Pay/QueryUserOrders", {{"Token", token},
                                {"NewspaperGroupIdx", newspaperGroupIdx},
                                {"Type", kOrdersSegmentTypes[index]},
                                {"Page", std::to_string(page)},
                                {"PageSize", kPageSize}}));
}

void Orders::pageFailed(int, int, platform::FormRequest&)
{
    // One alert serves every failed page of every segment.
    MallRequest::showFailureAlert();
}

ListPage<OrdersClassifyModel> Orders::readPage(int index, int, platform::FormRequest& request)
{
    OrdersListReply reply = OrdersListReply::read(MallRequest::replyObject(request));
    switch (reply.outcome) {
    case OrdersListReply::Outcome::Unreadable:
        return ListPage<OrdersClassifyModel>::unreadable();
    case OrdersListReply::Outcome::Refused:
        return ListPage<OrdersClassifyModel>::refused();
    case OrdersListReply::Outcome::SessionEnded:
        // An ended session asks for a relogin; the page counts as refused.
        ReloginPrompt::show(ReloginPrompt::kOtherDeviceMessage, sharedAs<platform::AlertViewDelegate>(),
                            kReloginPromptTag);
        return ListPage<OrdersClassifyModel>::refused();
    case OrdersListReply::Outcome::NoData:
        // A reply with no data means there are no orders, so every count is zeroed and every dot
        // hidden.
        nonPayMentCount = unUsedCount = noCommentCount = 0;
        for (int i = 1; i < kSegments; ++i)
            setDot(i, false);
        return ListPage<OrdersClassifyModel>::refused();
    case OrdersListReply::Outcome::Page:
        break;
    }
    // The latest page's pay ways are kept for the next pay press in optionAction.
    payWays = reply.payWays;
    // The counts are the server's over all orders, given with the 全部 list.
    if (index == 0) {
        nonPayMentCount = reply.unpaidCount;
        unUsedCount = reply.notUsedCount;
        noCommentCount = reply.unCommentCount;
        // For example, an unpaid count of 2 shows the dot over the unpaid segment, and 0 hides it.
        setDot(1, nonPayMentCount != 0);
        setDot(2, unUsedCount != 0);
        setDot(3, noCommentCount != 0);
    }
    return ListPage<OrdersClassifyModel>::of(std::move(reply.orders));
}

void Orders::reloadRows()
{
    usingTableView->reloadData();
}

void Orders::pageShown(int index, int page, ListState::Outcome outcome)
{
    // Scrolls back to the top after the shown segment's first page loads; an empty list is
    // skipped, since it has no row 0.
    if (index == shownSegment() && page == 1 && outcome == ListState::Outcome::Page && !listOf(index).empty())
        usingTableView->scrollToRowAtIndexPath({0, 0}, platform::TableViewScrollPosition::Top, false);
}

void Orders::setDot(int index, bool shown)
{
    // Segments 1 to 3 map to tags kFirstDotTag to kFirstDotTag + 2; a tag with no view does
    // nothing.
    if (auto dot = segment->viewWithTag(kFirstDotTag + index - 1))
        dot->setHidden(!shown);
}

// --- Rows -----------------------------------------------------------------------------------

int Orders::numberOfRowsInSection(platform::TableView&, int)
{
    return static_cast<int>(shownRows(list_).size());
}

std::shared_ptr<platform::TableViewCell> Orders::cellForRowAtIndexPath(platform::TableView& table,
                                                                       const platform::IndexPath& at)
{
    auto cell = std::static_pointer_cast<OrdersClassifyCell>(table.dequeueReusableCell(OrdersClassifyCell::kReuseIdentifier, at));
    // A row with no record returns the dequeued cell unfilled.
    auto order = list_->recordAt(at.row);
    if (!order)
        return cell;
    // The record keeps its row so that the cell's press can report it back to optionAction.
    order->indexPath = at;
    cell->delegate = sharedAs<OrdersClassifyCellDelegate>();
    cell->setModel(order);
    return cell;
}

double Orders::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&)
{
    return OrdersClassifyCell::kHeight;
}

double Orders::heightForFooterInSection(platform::TableView&, int)
{
    // Together with the empty view below, a 1-point footer ends the section.
    return 1;
}

std::shared_ptr<platform::View> Orders::viewForFooterInSection(platform::TableView&, int)
{
    return std::make_shared<platform::View>();
}

void Orders::didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& at)
{
    table.deselectRowAtIndexPath(at, true);
    auto order = list_->recordAt(at.row);
    if (!order)
        return;
    indexPath = at;
    chosenOrder_ = order;
    // The detail hears of a comment itself and reports it when it is left.
    commentObserver_.remove();
    // The pushed screen's back button carries no title.
    navigationItem().setBackBarButtonItem(std::make_shared<platform::BarButtonItem>("", nullptr));
    auto detail = std::make_shared<DuzedudaZozaOrdersDetailViewController>();
    detail->delegate = sharedAs<DuzedudaZozaOrdersDetailViewControllerDelegate>();
    detail->model = chosenOrder_;
    detail->orderId = json::textValue(chosenOrder_->OrderID);
    if (auto stack = navigationController())
        stack->pushViewController(detail, true);
}

// --- Paying and commenting from a row ---------------------------------------------------------

payView& Orders::chooser()
{
    if (!payView_) {
        payView_ = std::make_shared<payView>(platform::Device::screenBounds());
        // Made once, on first use, and kept hidden until an unpaid order's button is pressed.
        payView_->setDelegate(sharedAs<payDelegate>());
        payView_->setHidden(true);
    }
    // Added again each time, which brings it to the front of the window.
    if (auto window = platform::Application::shared().keyWindow())
        window->addSubview(payView_);
    return *payView_;
}

void Orders::optionAction(int orderStatus, const platform::IndexPath& at)
{
    auto order = list_->recordAt(at.row);
    if (!order)
        return;
    indexPath = at;
    chosenOrder_ = order;
    if (orderStatus == OrderStatusCode::Unpaid) {
        // The payment confirmation reads the order to confirm from here.
        platform::UserDefaults::standard().setString("OrderId", ReplyId::read(chosenOrder_->OrderID).value_or(""));
        CommonInstance::instance().payWayArray = payWays;
        // Each chooser() call adds the view to the window again; it is still the same view.
        chooser().getPayMent(payWays);
        chooser().setHidden(false);
    } else if (orderStatus == OrderStatusCode::UsedNotCommented) {
        auto comment = DuzedudaZozaCommentViewController::loadFromLayout();
        comment->commentID = json::textValue(chosenOrder_->SalesIdx);
        comment->commentType = "2";
        comment->shopsName = json::textValue(chosenOrder_->OrderName);
        comment->orderID = json::textValue(chosenOrder_->OrderID);
        if (auto stack = navigationController())
            stack->pushViewController(comment, true);
    }
}

void Orders::PayMoneyAction(const std::string& payWay)
{
    // The chooser is hidden before the payment starts; with no chosen order, nothing is paid.
    chooser().setHidden(true);
    if (chosenOrder_)
        chooser().Pay(payWay, json::textValue(chosenOrder_->OrderID));
}

void Orders::clickAlertViewAction()
{
    // The "all" and unpaid lists reload, whichever of them is shown.
    reloadShownIf({0, 1});
}

void Orders::payMoneySucceed(const platform::Notification& notification)
{
    // If the object holds no JSON, an empty detail is used, which gives an empty record.
    const auto* detail = std::any_cast<nlohmann::json>(&notification.object);
    auto page = std::make_shared<DuzedudaZozaPayOKViewController>();
    page->ordersModel = OrderPayDetail::paidOrderRecord(detail ? *detail : nlohmann::json());
    // The goods type comes from the chosen order if there is one, otherwise from the detail's
    // OrderType.
    page->goodsType = json::intValue(chosenOrder_ ? chosenOrder_->OrderType
                                                  : json::member(detail ? *detail : nlohmann::json(), "OrderType"));
    if (auto stack = navigationController())
        stack->pushViewController(page, true);
    usingTableView->reloadData();
}

void Orders::commentSucceed(const platform::Notification&)
{
    // The shown segment's first page reloads if it is "all" or uncommented, and the table is
    // redrawn straight away.
    reloadShownIf({0, 3});
    usingTableView->reloadData();
}

// --- What the detail reports -----------------------------------------------------------------

void Orders::passTheStateOfPayment(bool paid, bool commented, const std::shared_ptr<OrdersClassifyModel>&)
{
    // A paid report takes precedence; a comment is only considered when the order was not paid.
    if (paid)
        reloadShownIf({0, 1});
    else if (commented)
        reloadShownIf({0, 3});
}

void Orders::passTheStateOfNonPaymentStateChanged(bool closed)
{
    if (closed)
        reloadShownIf({0, 1});
}

void Orders::passTheStateOfUnusedStateChanged(bool refundAsked)
{
    // A refund request changes the "all" and unused lists.
    if (refundAsked)
        reloadShownIf({0, 2});
}

void Orders::alertViewClickedButtonAtIndex(platform::AlertView& alert, int buttonIndex)
{
    // Only the relogin prompt's tag is handled here.
    if (alert.tag() != kReloginPromptTag)
        return;
    // When ReloginPrompt reports a relogin, the next appearance reloads the shown segment.
    if (ReloginPrompt::answer(buttonIndex, shared_from_this()))
        isReLogin = true;
}
