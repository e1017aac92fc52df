#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BaseViewController.h"
#include "orders/OrdersDetailSectionHeaderViewDelegate.h"
#include "orders/payDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

class DuzedudaZozaOrdersDetailViewControllerDelegate;
class OrdersClassifyModel;
class SubmitOrdersContactsModel;
class payView;

namespace platform {
class FormRequest;
class TableView;
} // namespace platform

// The screen "订单详情" of one mall order. It asks the server for the order and
// shows it in three sections whose rows follow the kind of goods (delivered
// to an address, or a voucher used in the shop) and the order's state; the
// header of the last section carries what the state allows: pay an unpaid
// order, ask for a refund of an unused voucher, or comment a used order. The
// goods and shop rows open their pages. The opener (the order list) hears of
// a payment or a comment when the detail is left, and of a closing or a
// refund request at once. A refund is sent once: when its answer is lost, the
// failure shows and the detail and the list ask the server for the order again.
class DuzedudaZozaOrdersDetailViewController : public BaseViewController,
                                               public platform::TableViewDataSource,
                                               public platform::TableViewDelegate,
                                               public OrdersDetailSectionHeaderViewDelegate,
                                               public payDelegate {
public:
    static constexpr int kDetailTag = 7100;
    static constexpr int kRefundTag = 7101;
    // The order asked again after a refund's answer was lost.
    static constexpr int kDetailAfterRefundTag = 7103;
    // The refund question, the one alert of this screen that it answers itself.
    static constexpr int kRefundAlertTag = 7102;

    ~DuzedudaZozaOrdersDetailViewController() override;
    std::string className() const override { return "DuzedudaZozaOrdersDetailViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int numberOfSectionsInTableView(platform::TableView& tableView) override;
    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    double heightForHeaderInSection(platform::TableView& tableView, int section) override;
    double heightForFooterInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::View> viewForHeaderInSection(platform::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

    // The state button of the last section.
    void pay() override;
    void PayMoneyAction(const std::string& payWay) override;
    void clickAlertViewAction() override;
    void alertViewClickedButtonAtIndex(platform::AlertView& alert, int buttonIndex) override;

    void requestFinished(platform::FormRequest& request);
    void requestFailed(platform::FormRequest& request);
    void orderDetailPayOK(const platform::Notification& notification);
    void updateCommentOrderState(const platform::Notification& notification);

    // The state index of an order state: what drives sections, rows and the
    // header; a state without one leaves `current` as it is.
    static unsigned stateIndexOf(int orderStatus, unsigned current);

    std::string orderId;
    std::shared_ptr<OrdersClassifyModel> model;
    unsigned orderTransactionStatus = 0;
    std::weak_ptr<DuzedudaZozaOrdersDetailViewControllerDelegate> delegate;
    bool paymentState = false;
    bool isCommentSucceed = false;
    bool isNonPaymentStateChanged = false;
    bool isRequestRefund = false;
    std::shared_ptr<platform::TableView> tableView;
    std::string newspaperGroupIdx;
    std::string token;
    std::shared_ptr<SubmitOrdersContactsModel> contactModel;
    // -1 until the order arrives, then 1 for goods delivered to an address and
    // any other value for a voucher.
    int goodsType = -1;
    std::shared_ptr<payView> payView_;
    nlohmann::json payWays = nlohmann::json::array();

private:
    // Section 0's row kinds.
    enum class Row { Goods, Consignee, Remark, Amount };
    bool isPhysical() const { return goodsType == 1; }
    // Whether section 1 shows a voucher's code and validity above its number.
    bool showsVoucherCode() const;
    // Starts a request of this screen; a request that changes the order is
    // sent once, whatever becomes of its answer.
    void start(const std::string& url, int tag);
    void askForOrder(int tag);
    void parseDetail(const nlohmann::json& reply);
    void parseRefund(const nlohmann::json& reply);
    void changeState(const char* orderStatus);
    void openGoodsPage();
    void openShopPage();
    void askForRefund();
    std::shared_ptr<platform::View> gapView() const;

    std::vector<std::shared_ptr<platform::FormRequest>> requests_;
    platform::ObserverToken payObserver_;
    platform::ObserverToken commentObserver_;
};
