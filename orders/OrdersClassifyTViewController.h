#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
// Every list request remembers the segment, page and load it asked for: a
// reply fills only that segment, and a reply of a load that a newer first page
// of its segment has replaced is dropped.
class OrdersClassifyTViewController : public platform::ViewController,
                                      public platform::TableViewDataSource,
                                      public platform::TableViewDelegate,
                                      public platform::AlertViewDelegate,
                                      public OrdersClassifyCellDelegate,
                                      public payDelegate,
                                      public DuzedudaZozaOrdersDetailViewControllerDelegate {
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
    void headerRefreshing();
    void footerRefreshing();
    void requestFinished(platform::FormRequest& request);
    void requestFailed(platform::FormRequest& request);
    void payMoneySucceed(const platform::Notification& notification);
    void commentSucceed(const platform::Notification& notification);

    // The list of a segment (0 to 3) and the page last asked for in it.
    std::vector<std::shared_ptr<OrdersClassifyModel>>& listOf(int segment);
    long& pageOf(int segment);

    long nonPayMentCount = 0;
    long unUsedCount = 0;
    long noCommentCount = 0;
    std::shared_ptr<payView> payView_;
    std::shared_ptr<platform::Hud> weakProgressHUD;
    std::shared_ptr<platform::TableView> usingTableView;
    std::vector<std::shared_ptr<OrdersClassifyModel>> dataSourceArray;
    std::vector<std::shared_ptr<OrdersClassifyModel>> nonPaymentArray;
    std::vector<std::shared_ptr<OrdersClassifyModel>> unUsedArray;
    std::vector<std::shared_ptr<OrdersClassifyModel>> noCommentArray;
    std::string token;
    std::string newspaperGroupIdx;
    std::shared_ptr<platform::Button> backButton;
    std::shared_ptr<platform::SegmentedControl> segment;
    platform::IndexPath indexPath;
    long allSelectedPage = 1;
    long nonPaymentPage = 1;
    long unUsedPage = 1;
    long noCommentPage = 1;
    bool isReLogin = false;
    nlohmann::json payWays = nlohmann::json::array();

private:
    int shownSegment() const;
    // Asks for the shown segment's first page again when it is one of `segments`.
    void reloadShownIf(std::initializer_list<int> segments);
    // Asks for the first page of `index` as a new load.
    void reloadSegment(int index);
    void requestPage(int index);
    void readReply(const nlohmann::json& reply, int index, long page);
    void setDot(int index, bool shown);
    void endPull(bool header);
    void observeComments();
    void hideProgress();
    payView& chooser();

    // One load a segment: a first page asked again starts a new one.
    std::array<int, kSegments> generation_{};
    // The order the user acted on last, kept as a record so that a list
    // reloaded meanwhile cannot put another order in its place.
    std::shared_ptr<OrdersClassifyModel> chosenOrder_;
    std::vector<std::shared_ptr<platform::FormRequest>> requests_;
    std::shared_ptr<platform::RefreshHeader> header_;
    std::shared_ptr<platform::RefreshFooter> footer_;
    platform::ObserverToken payObserver_;
    platform::ObserverToken commentObserver_;
};
