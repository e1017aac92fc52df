/*
 * Drives the flash-sale list. One PagedList on segment 0 fetches pages of "Merchant/GrabProducts"
 * for the tab in grapType, and readPage copies each reply's times onto the screen and records that
 * tab as shown. Each time the table asks for the section header, a fresh header is built, the
 * single countdown strip is moved into it and a one-second repeating timer is restarted; each tick
 * reads the target time of the shown tab. A tab button or an expired target stops the timer and
 * asks for page 1 again, and a failed page sets grapType back to the shown tab. Buying and row
 * taps push a screen only when the controller sits in a navigation stack.
 */
#include "mall/DuzedudaZozaPanicBuyingDetailViewController.h"

#include "core/GoodsOrderScreen.h"
#include "core/MallRequest.h"
#include "core/ScreenFactory.h"
#include "core/StringUtils.h"
#include "mall/DuzedudaZozaGoodsDetailViewController.h"
#include "mall/MallGoodsPage.h"
#include "mall/PanicBuyingDetailSectionHeaderView.h"
#include "mall/PanicBuyingDigitView.h"
#include "mall/PanicBuyingReply.h"
#include "mall/PanicBuyingTCell.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

namespace {

// The height returned for the section footer: a tenth of a point.
constexpr double kPanicBuyingFooterHeight = 0.1;
// Two digits each for days, hours, minutes and seconds; showDigits does nothing while the strip
// holds fewer cells.
constexpr int kCountdownDigitCells = 8;
// The share of the digit image's width that one digit takes.
constexpr double kCountdownDigitWindow = 0.1;

} // namespace

// Invalidates a timer that is still running, so it stops repeating once the screen is destroyed.
DuzedudaZozaPanicBuyingDetailViewController::~DuzedudaZozaPanicBuyingDetailViewController()
{
    stopTimer();
}

void DuzedudaZozaPanicBuyingDetailViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The table must exist before the cell factory is registered on it and the paging is installed
    // on it below.
    initializeProperties();
    setBackTitle("抢 城", true);
    tableView->registerCellFactory(PanicBuyingTCell::kLayoutName, [] { return PanicBuyingTCell::loadFromLayout(); });
    // Segment 0 carries both tabs; grapType picks the tab in each request.
    paging_ = PagedList<PanicBuyingModel>::create(sharedAs<PagedListDelegate<PanicBuyingModel>>(),
                                                  MallRequest::listRules(0));
    paging_->install(*tableView);
}

void DuzedudaZozaPanicBuyingDetailViewController::initializeProperties()
{
    // The running sale is the first tab asked for.
    grapType = kRunning;
    // Read once here and sent by every request as "NewspaperGroupIdx".
    newspaperGroupIdx = platform::Settings::value("NewspaperGroupIdx");
    tableView = std::make_shared<platform::TableView>(platform::Device::screenBounds(), platform::TableViewStyle::Plain);
    tableView->setBackgroundColor(platform::Color::rgb255(241, 241, 241));
    // This screen answers both the table's data and its delegate calls.
    tableView->setDataSource(sharedAs<platform::TableViewDataSource>());
    tableView->setDelegate(sharedAs<platform::TableViewDelegate>());
    view()->addSubview(tableView);
}

void DuzedudaZozaPanicBuyingDetailViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // Leaving the screen stops the countdown; it starts again only when a header is built.
    stopTimer();
}

void DuzedudaZozaPanicBuyingDetailViewController::stopTimer()
{
    // timer_ is weak, so the timer may already be gone; in that case only the reference is
    // cleared.
    if (auto timer = timer_.lock())
        timer->invalidate();
    timer_.reset();
}

bool DuzedudaZozaPanicBuyingDetailViewController::isCountingDown() const
{
    // Counting down means a timer still exists and has not been invalidated.
    auto timer = timer_.lock();
    return timer && timer->isValid();
}

const std::vector<std::shared_ptr<PanicBuyingModel>>& DuzedudaZozaPanicBuyingDetailViewController::shownModels() const
{
    return shownRows(paging_);
}

std::string DuzedudaZozaPanicBuyingDetailViewController::requestUrlForPage(int page)
{
    // Example: page 3 of the coming tab sends Page 3 and GrapType 1, with the mall's page size.
    return MallRequest::urlWithPath("Merchant/GrabProducts", {{"NewspaperGroupIdx", newspaperGroupIdx},
                                                              {"Page", std::to_string(page)},
                                                              {"PageSize", std::to_string(MallRequest::kPageSize)},
                                                              {"GrapType", std::to_string(grapType)}});
}

std::shared_ptr<platform::FormRequest> DuzedudaZozaPanicBuyingDetailViewController::pageRequest(int, int page)
{
    return MallRequest::requestWithUrlStr(requestUrlForPage(page));
}

ListPage<PanicBuyingModel> DuzedudaZozaPanicBuyingDetailViewController::readPage(int, int,
                                                                                 platform::FormRequest& request)
{
    // The reply is about to replace the targets, so the running countdown stops. It restarts only
    // when the table builds a header for the new rows.
    stopTimer();
    PanicBuyingReply read = PanicBuyingReply::read(MallRequest::replyObject(request));
    startTime = std::move(read.startTime);
    timeStamp = std::move(read.timeStamp);
    anotherStartTime = std::move(read.anotherStartTime);
    endTime = std::move(read.endTime);
    // Only a newer first page replaces a running request, so this reply
    // answers the tab asked for last; its rows show in the same step.
    shownGrapType_ = grapType;
    return ListPage<PanicBuyingModel>::of(std::move(read.goods));
}

void DuzedudaZozaPanicBuyingDetailViewController::reloadRows()
{
    tableView->reloadData();
}

void DuzedudaZozaPanicBuyingDetailViewController::pageFailed(int, int, platform::FormRequest&)
{
    // A tab whose first page never came was not switched to.
    grapType = shownGrapType_;
    // The alert comes after grapType is restored, so a later reload asks for the tab on screen.
    MallRequest::showFailureAlert();
}

int DuzedudaZozaPanicBuyingDetailViewController::numberOfRowsInSection(platform::TableView&, int)
{
    return static_cast<int>(shownModels().size());
}

std::shared_ptr<platform::TableViewCell> DuzedudaZozaPanicBuyingDetailViewController::cellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<PanicBuyingTCell>(
        table.dequeueReusableCell(PanicBuyingTCell::kLayoutName, indexPath));
    // A dequeue that yields no PanicBuyingTCell falls back to a cell built from its layout.
    if (!cell)
        cell = PanicBuyingTCell::loadFromLayout();
    const auto& models = shownModels();
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A row past the shown records gets the cell without a model.
    if (row >= models.size())
        return cell;
    const auto& record = models[row];
    // The record takes the shown tab so the cell draws it as running or coming. Only running
    // records get this screen as buy delegate and keep their index path.
    record->grapType = shownGrapType_;
    if (shownGrapType_ == kRunning) {
        cell->setDelegate(sharedAs<PanicBuyingTCellDelegate>());
        record->indexPath = indexPath;
    } else {
        // A reused running-tab row must not buy for a coming-tab record.
        cell->setDelegate({});
    }
    cell->setModel(record);
    return cell;
}

double DuzedudaZozaPanicBuyingDetailViewController::heightForRowAtIndexPath(platform::TableView&,
                                                                           const platform::IndexPath&)
{
    return kRowHeight;
}

double DuzedudaZozaPanicBuyingDetailViewController::heightForHeaderInSection(platform::TableView&, int)
{
    return PanicBuyingDetailSectionHeaderView::kHeight;
}

double DuzedudaZozaPanicBuyingDetailViewController::heightForFooterInSection(platform::TableView&, int)
{
    return kPanicBuyingFooterHeight;
}

std::shared_ptr<platform::View> DuzedudaZozaPanicBuyingDetailViewController::viewForHeaderInSection(
    platform::TableView&, int)
{
    // A new header is built on every call and kept in headerView. On its first call, countdownView
    // sizes the strip from this header.
    headerView = PanicBuyingDetailSectionHeaderView::loadFromLayout();
    headerView->grapType = shownGrapType_;
    headerView->setDelegate(sharedAs<PanicBuyingDetailSectionHeaderViewDelegate>());
    auto another = std::make_shared<PanicBuyingModel>();
    // Only AnotherStartTime reaches the header, carried in an otherwise empty model.
    another->AnotherStartTime = anotherStartTime;
    headerView->setModel(another);
    headerView->configureSubview();
    // On the coming tab the strip goes into the will-start image, otherwise into the did-start
    // image; adding it takes it out of the earlier header.
    auto holder = shownGrapType_ == kComing ? headerView->willStartImage() : headerView->didStartImage();
    holder->addSubview(countdownView());
    // Resets the digit cells and restarts the timer for this header.
    setDigitViews();
    return headerView;
}

const std::shared_ptr<platform::View>& DuzedudaZozaPanicBuyingDetailViewController::countdownView()
{
    if (countdownView_)
        return countdownView_;
    // The width is fixed on the first call only: the did-start button's width less 20, or half the
    // screen less 20 when no header exists yet. A 180-point button gives 160.
    const double width = (headerView ? headerView->didStartButton->frame().width : platform::Device::screenSize().width / 2) - 20;
    countdownView_ = std::make_shared<platform::View>(platform::Rect{10, 20, width, 20});
    // The strip has eight slots of an eighth each, alternating value and unit. With width 160 a
    // slot is 20 wide: value i sits at 40 × i and its unit at 40 × i + 20, and each slot is 15
    // high.
    const double cellWidth = width * 0.125;
    const double cellHeight = 20 - 5;
    const char* units[] = {"天", "时", "分", "秒"};
    for (int i = 0; i < 4; ++i) {
        auto value = std::make_shared<platform::View>(platform::Rect{cellWidth * 2 * i, 2.5, cellWidth, cellHeight});
        value->setCornerRadius(2);
        value->setClipsToBounds(true);
        for (int d = 0; d < 2; ++d) {
            // Each value slot holds two cells, tens at 0 and units at half the slot. digitViews_
            // therefore runs days tens, days units, hours tens and so on.
            auto digit = std::make_shared<PanicBuyingDigitView>(platform::Rect{cellWidth / 2 * d, 0, cellWidth / 2, cellHeight});
            value->addSubview(digit);
            digitViews_.push_back(digit);
        }
        countdownView_->addSubview(value);
        valueViews_.push_back(value);
        auto unit = std::make_shared<platform::Label>(platform::Rect{cellWidth * (2 * i + 1), 2.5, cellWidth, cellHeight});
        unit->setFont(platform::Font::system(10));
        unit->setTextColor(platform::Color::white());
        unit->setTextAlignment(platform::TextAlignment::Center);
        unit->setText(units[i]);
        countdownView_->addSubview(unit);
    }
    return countdownView_;
}

const std::vector<std::shared_ptr<platform::View>>& DuzedudaZozaPanicBuyingDetailViewController::digitViews()
{
    countdownView();
    return digitViews_;
}

void DuzedudaZozaPanicBuyingDetailViewController::setDigit(int digit, platform::View& cell)
{
    // Selects the digit's slice of the layer contents at full height: digit 3 shows 0.3 to 0.4 of
    // the image's width.
    cell.setContentsRect({digit * kCountdownDigitWindow, 0, kCountdownDigitWindow, 1});
}

void DuzedudaZozaPanicBuyingDetailViewController::setDigitViews()
{
    // Loaded once and shared by all eight cells.
    if (!digitImage_)
        digitImage_ = platform::Image::named("digit_normal");
    const auto& cells = digitViews();
    // Each cell first shows its own position, 0 to 7; the tick at the end overwrites this at once.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i]->setLayerContents(digitImage_);
        setDigit(static_cast<int>(i), *cells[i]);
    }
    // One timer at a time, whoever asked for the header.
    stopTimer();
    // Repeats every kTickInterval, with weakCall handed this screen and tick. The immediate tick
    // below fills the strip without waiting a second.
    timer_ = platform::Timer::scheduled(kTickInterval, true, platform::weakCall(this, &DuzedudaZozaPanicBuyingDetailViewController::tick),
                                        platform::TimerMode::Default);
    tick();
}

std::optional<double> DuzedudaZozaPanicBuyingDetailViewController::dateWithDateString(const std::string& text)
{
    // Parsing is left to the shared full-date formatter; text it cannot read yields nothing.
    return StringUtils::getFullDateFormatter().dateFromString(text);
}

void DuzedudaZozaPanicBuyingDetailViewController::showDigits(const int (&digits)[8])
{
    const auto& cells = digitViews();
    // Guards against a strip that has fewer than eight cells.
    if (cells.size() < kCountdownDigitCells)
        return;
    for (int i = 0; i < kCountdownDigitCells; ++i)
        setDigit(digits[i], *cells[static_cast<std::size_t>(i)]);
}

void DuzedudaZozaPanicBuyingDetailViewController::tick()
{
    static constexpr int kZeros[8] = {};
    // The coming tab counts to its start, the running tab to its end.
    const std::string& target = shownGrapType_ == kComing ? startTime : endTime;
    auto date = dateWithDateString(target);
    if (!date) {
        // Nothing to count down to: the strip shows a difference of zero.
        stopTimer();
        showDigits(kZeros);
        return;
    }
    // left holds calendar fields from now to the target; any negative field means the target has
    // passed.
    const auto left = platform::Calendar::difference(platform::Clock::now(), *date);
    // Example: 1 day, 2 h, 3 min and 45 s left shows 0 1 0 2 0 3 4 5. Years and months take no
    // digits.
    if (left.year >= 0 && left.month >= 0 && left.day >= 0 && left.hour >= 0 && left.minute >= 0 && left.second >= 0) {
        const int digits[8] = {left.day / 10, left.day % 10, left.hour / 10, left.hour % 10,
                               left.minute / 10, left.minute % 10, left.second / 10, left.second % 10};
        showDigits(digits);
        return;
    }
    stopTimer();
    // The key pairs the shown tab with its target text, so the same target on the other tab still
    // counts as new.
    const std::string reloadKey = std::to_string(shownGrapType_) + " " + target;
    // Only a tick that lands exactly one second past the target reloads, and only once per key. A
    // tick that first sees the target later falls through and shows zeros.
    if (left.year == 0 && left.month == 0 && left.day == 0 && left.hour == 0 && left.minute == 0 && left.second == -1
        && reloadKey != reloadedTarget_) {
        reloadedTarget_ = reloadKey;
        // The reload asks for the tab on screen.
        grapType = shownGrapType_;
        paging_->loadFirstPage(0);
        return;
    }
    showDigits(kZeros);
}

void DuzedudaZozaPanicBuyingDetailViewController::switchToTab(int tab)
{
    // Stopping first keeps the old tab's countdown from running while the new tab's page is on its
    // way.
    stopTimer();
    grapType = tab;
    paging_->loadFirstPage(0);
}

void DuzedudaZozaPanicBuyingDetailViewController::handleWillStartAction(platform::Button&)
{
    // The will-start button shows the coming sale.
    switchToTab(kComing);
}

void DuzedudaZozaPanicBuyingDetailViewController::handleDidStartAction(platform::Button&)
{
    // The did-start button shows the running sale.
    switchToTab(kRunning);
}

void DuzedudaZozaPanicBuyingDetailViewController::didSelectRowAtIndexPath(platform::TableView&,
                                                                          const platform::IndexPath& indexPath)
{
    const auto& models = shownModels();
    const auto row = static_cast<std::size_t>(indexPath.row);
    // Rows past the shown records do nothing.
    if (row >= models.size())
        return;
    push(MallGoodsPage::forRecord(*models[row]));
}

void DuzedudaZozaPanicBuyingDetailViewController::handlePurchaseAction(platform::Button& button)
{
    // Only running-tab rows buy, and only while the running tab is shown.
    if (shownGrapType_ != kRunning)
        return;
    // The buy button's tag carries its row offset by kPurchaseTagBase; recordAt gives nothing for
    // a row the list does not hold.
    const int row = button.tag() - PanicBuyingTCell::kPurchaseTagBase;
    auto record = paging_->recordAt(row);
    if (!record)
        return;
    // The order screen comes from the factory by name. Its goods id is set only when it offers
    // GoodsOrderScreen.
    auto screen = ScreenFactory::make("DuzedudaZozaSubmitOrdersViewController");
    if (auto form = std::dynamic_pointer_cast<GoodsOrderScreen>(screen))
        form->setGoodsId(platform::json::textValue(record->ProductId));
    push(screen);
}

void DuzedudaZozaPanicBuyingDetailViewController::push(const std::shared_ptr<platform::ViewController>& screen)
{
    // Without a navigation stack nothing is pushed.
    if (auto stack = navigationController())
        stack->pushViewController(screen, true);
}
