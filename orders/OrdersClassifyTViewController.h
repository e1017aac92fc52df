#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/PagedList.h"
#include "orders/DuzedudaZozaOrdersDetailViewControllerDelegate.h"
#include "orders/OrdersClassifyCellDelegate.h"
#include "orders/payDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

class OrdersClassifyModel;
class payView;

namespace platform {
class Button;
class FormRequest;
class Hud;
class RefreshFooter;
class RefreshHeader;
class SegmentedControl;
class TableView;
} // namespace platform

// The screen "分类订单": the signed-in user's mall orders in four segments
// (all, unpaid, unused, to be commented), each a list paged 20 at a time,
// with red dots on the last three while the server counts orders there. A row
// pays an unpaid order through the payment chooser, comments a used one, or
// opens the order's detail, whose changes reload the segments they touch.
//
// The four segments are the segments of one paged list: a reply fills only
// the segment that asked, a reply of a load that a newer first page of its
// segment has replaced is dropped, and the rows drawn, and what a row's tap or
// its pay or comment button acts on, are always the shown segment's own.
class OrdersClassifyTViewController : public platform::ViewController,
                                      public platform::TableViewDataSource,
                                      public platform::TableViewDelegate,
                                      public platform::AlertViewDelegate,
                                      public OrdersClassifyCellDelegate,
                                      public payDelegate,
                                      public DuzedudaZozaOrdersDetailViewControllerDelegate,
                                      public PagedListDelegate<OrdersClassifyModel> {
public:
    static constexpr int kSegments = 4;
    static constexpr int kFirstDotTag = 1010;
    static constexpr int kReloginPromptTag = 7200;
    static constexpr const char* kPageSize = "20";

    ~OrdersClassifyTViewController() override;
    std::string className() const override { return "OrdersClassifyTViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    double heightForFooterInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::View> viewForFooterInSection(platform::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

    void optionAction(int orderStatus, const platform::IndexPath& indexPath) override;
    void PayMoneyAction(const std::string& payWay) override;
    void clickAlertViewAction() override;
    void passTheStateOfPayment(bool paid, bool commented, const std::shared_ptr<OrdersClassifyModel>& model) override;
    void passTheStateOfNonPaymentStateChanged(bool closed) override;
    void passTheStateOfUnusedStateChanged(bool refundAsked) override;
    void alertViewClickedButtonAtIndex(platform::AlertView& alert, int buttonIndex) override;

    void segmentValueChanged();
    void payMoneySucceed(const platform::Notification& notification);
    void commentSucceed(const platform::Notification& notification);

    std::shared_ptr<platform::FormRequest> pageRequest(int segment, int page) override;
    ListPage<OrdersClassifyModel> readPage(int segment, int page, platform::FormRequest& reply) override;
    void reloadRows() override;
    // A first page that brought orders scrolls the table to its first row.
    void pageShown(int segment, int page, ListState::Outcome outcome) override;
    void pageFailed(int segment, int page, platform::FormRequest& request) override;

    // The orders of a segment (0 to 3), and the segments' paging.
    const std::vector<std::shared_ptr<OrdersClassifyModel>>& listOf(int segment) const { return list_->rows(segment); }
    const std::shared_ptr<PagedList<OrdersClassifyModel>>& paging() const { return list_; }

    long nonPayMentCount = 0;
    long unUsedCount = 0;
    long noCommentCount = 0;
    std::shared_ptr<payView> payView_;
    std::shared_ptr<platform::TableView> usingTableView;
    std::string token;
    std::string newspaperGroupIdx;
    std::shared_ptr<platform::Button> backButton;
    std::shared_ptr<platform::SegmentedControl> segment;
    platform::IndexPath indexPath;
    bool isReLogin = false;
    nlohmann::json payWays = nlohmann::json::array();

private:
    int shownSegment() const;
    // Asks for the shown segment's first page again when it is one of `segments`.
    void reloadShownIf(std::initializer_list<int> segments);
    void setDot(int index, bool shown);
    void observeComments();
    payView& chooser();

    std::shared_ptr<PagedList<OrdersClassifyModel>> list_;
    // The order the user acted on last, kept as a record so that a list
    // reloaded meanwhile cannot put another order in its place.
    std::shared_ptr<OrdersClassifyModel> chosenOrder_;
    platform::ObserverToken payObserver_;
    platform::ObserverToken commentObserver_;
};
