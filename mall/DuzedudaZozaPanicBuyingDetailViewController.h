#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BaseViewController.h"
#include "core/PagedList.h"
#include "mall/PanicBuyingDetailSectionHeaderViewDelegate.h"
#include "mall/PanicBuyingModel.h"
#include "mall/PanicBuyingTCellDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

class PanicBuyingDetailSectionHeaderView;

namespace platform {
class Image;
class Label;
class TableView;
class Timer;
class View;
} // namespace platform

// The flash sale "抢 城": goods sold at a reduced price for a limited time, in
// two tabs, the running sale ("已开抢", buyable while stock is left) and the
// coming one ("即将开抢"). The section header counts down, digit by digit, to
// the end of the running sale or the start of the coming one; one second after
// that moment the tab shown is loaded again, once.
//
// The list ("Merchant/GrabProducts") pages by the mall's list rules: one list
// whose rows are those of one tab at a time. A tab switch and the countdown's
// reload ask for page 1 again, which drops whatever page was still on its way,
// so a reply always answers the tab asked for last. The rows and the header
// show the tab of the last reply applied, until the reply of a newly chosen
// tab arrives.
class DuzedudaZozaPanicBuyingDetailViewController : public BaseViewController,
                                                    public platform::TableViewDataSource,
                                                    public platform::TableViewDelegate,
                                                    public PanicBuyingDetailSectionHeaderViewDelegate,
                                                    public PanicBuyingTCellDelegate,
                                                    public PagedListDelegate<PanicBuyingModel> {
public:
    static constexpr int kRunning = 0;
    static constexpr int kComing = 1;
    static constexpr double kRowHeight = 85;
    static constexpr double kTickInterval = 1.0;

    DuzedudaZozaPanicBuyingDetailViewController() = default;
    ~DuzedudaZozaPanicBuyingDetailViewController() override;
    std::string className() const override { return "DuzedudaZozaPanicBuyingDetailViewController"; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // One countdown step: the strip shows days, hours, minutes and seconds to
    // the target of the tab shown; past the target the timer stops, and exactly
    // one second past it page 1 is loaded again.
    void tick();
    // A time "yyyy-MM-dd HH:mm:ss" in the phone's time zone; nothing for any
    // other text.
    static std::optional<double> dateWithDateString(const std::string& text);
    // Shows digit `digit` (0 to 9) in a digit cell of the strip.
    void setDigit(int digit, platform::View& cell);
    // Prepares the digit cells and starts the countdown afresh.
    void setDigitViews();
    bool isCountingDown() const;

    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    double heightForHeaderInSection(platform::TableView& tableView, int section) override;
    double heightForFooterInSection(platform::TableView& tableView, int section) override;
    // Builds a new header for the tab shown and starts the countdown in it.
    std::shared_ptr<platform::View> viewForHeaderInSection(platform::TableView& tableView, int section) override;
    // A row opens its goods page.
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

    // The header's tab buttons: page 1 of the coming or the running sale.
    void handleWillStartAction(platform::Button& button) override;
    void handleDidStartAction(platform::Button& button) override;
    // A running-tab row's buy button opens the order form for its goods.
    void handlePurchaseAction(platform::Button& button) override;

    std::string requestUrlForPage(int page);
    std::shared_ptr<platform::FormRequest> pageRequest(int segment, int page) override;
    // The code is not read: whatever "Data" a reply holds is shown, with its times.
    ListPage<PanicBuyingModel> readPage(int segment, int page, platform::FormRequest& reply) override;
    void reloadRows() override;
    void pageFailed(int segment, int page, platform::FormRequest& request) override;

    // The tab whose list the rows show: that of the last reply applied.
    int shownGrapType() const { return shownGrapType_; }
    // The records the rows show.
    const std::vector<std::shared_ptr<PanicBuyingModel>>& shownModels() const;
    const std::shared_ptr<PagedList<PanicBuyingModel>>& paging() const { return paging_; }
    // The countdown strip and its eight digit cells (days, hours, minutes,
    // seconds, tens before units), made once and moved from header to header.
    const std::shared_ptr<platform::View>& countdownView();
    const std::vector<std::shared_ptr<platform::View>>& digitViews();

    // The tab asked for last (also sent as "GrapType"): 0 running, 1 coming.
    int grapType = kRunning;
    std::string newspaperGroupIdx;
    // The last reply's times, as shown ("yyyy-MM-dd HH:mm:ss"); empty when the
    // reply had none.
    std::string startTime;
    std::string anotherStartTime;
    std::string endTime;
    nlohmann::json timeStamp;
    std::shared_ptr<PanicBuyingDetailSectionHeaderView> headerView;
    std::shared_ptr<platform::TableView> tableView;

private:
    void initializeProperties();
    void stopTimer();
    void switchToTab(int tab);
    void showDigits(const int (&digits)[8]);
    void push(const std::shared_ptr<platform::ViewController>& screen);

    std::shared_ptr<PagedList<PanicBuyingModel>> paging_;
    int shownGrapType_ = kRunning;
    std::weak_ptr<platform::Timer> timer_;
    // The tab and target whose expiry has already loaded the list again, so a
    // reply that brings the same target back does not load it once more.
    std::string reloadedTarget_;
    std::shared_ptr<platform::View> countdownView_;
    std::vector<std::shared_ptr<platform::View>> valueViews_;
    std::vector<std::shared_ptr<platform::View>> digitViews_;
    std::shared_ptr<platform::Image> digitImage_;
};
