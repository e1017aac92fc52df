#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GoodsOrderScreen.h"
#include "orders/DuzedudaZozaAddNewAddressViewControllerDelegate.h"
#include "orders/OrderFormViewController.h"
#include "orders/PurchaseCountTCellDelegate.h"
#include "orders/SubmitOrdersAddNewAddressTCellDelegate.h"
#include "orders/SubmitOrdersConfirmThePaymentTCellDelegate.h"
#include "orders/SubmitOrdersContactsTCellDelegate.h"
#include "orders/SubmitOrdersMessageBoardTCellDelegate.h"
#include "orders/payDelegate.h"
#include "platform/foundation/NotificationCenter.h"

class SubmitOrdersContactsModel;
class SubmitOrdersGoodsDetailModel;
class SubmitOrdersMessageBoardTCell;
class payView;

namespace platform {
class Button;
class FormRequest;
class Hud;
class RequestQueue;
class TableView;
} // namespace platform

// The mall's order form "提交订单" for one goods item, whose id the opener sets
// before the push. It loads the goods and the user's addresses together, shows
// the goods with quantity, freight, subtotal and order total, a consignee to
// choose and a message for the shop (goods delivered to an address only),
// creates the order, and then pays it through the payment chooser or, for an
// order that costs nothing, goes straight to the payment-success page.
class DuzedudaZozaSubmitOrdersViewController : public OrderFormViewController,
                                               public GoodsOrderScreen,
                                               public SubmitOrdersContactsTCellDelegate,
                                               public SubmitOrdersAddNewAddressTCellDelegate,
                                               public DuzedudaZozaAddNewAddressViewControllerDelegate,
                                               public SubmitOrdersMessageBoardTCellDelegate,
                                               public SubmitOrdersConfirmThePaymentTCellDelegate,
                                               public PurchaseCountTCellDelegate,
                                               public payDelegate {
public:
    static constexpr int kGoodsTag = 300;
    static constexpr int kAddressesTag = 301;
    static constexpr int kAddressesAgainTag = 500;
    static constexpr int kFreeOrderTag = 3000;

    ~DuzedudaZozaSubmitOrdersViewController() override;
    std::string className() const override { return "DuzedudaZozaSubmitOrdersViewController"; }

    void setGoodsId(const std::string& goodsId) override { goodsId_ = goodsId; }
    const std::string& goodsId() const override { return goodsId_; }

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
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

    void handleAction(platform::Button& moreButton) override;
    void handleAddAction(platform::Button& addButton) override;
    void addPurchaseCountAction(platform::Label& purchaseCountLabel) override;
    void reducePurchaseCountAction(platform::Label& purchaseCountLabel) override;
    void willShowKeyboard(platform::TextView& textView) override;
    void handleConfirmPaymentAction(platform::Button& confirmButton) override;
    void passInformationsToPreInterface(const nlohmann::json& informations) override;
    void PayMoneyAction(const std::string& payWay) override;

    void requestFinished(platform::FormRequest& request);
    void requestFailed(platform::FormRequest& request);
    // The load's queue has no request left.
    void queueFinished(platform::RequestQueue& queue);
    void loginSuccess(const platform::Notification& notification);
    void payOK(const platform::Notification& notification);

    std::shared_ptr<SubmitOrdersGoodsDetailModel> goodsModel;
    std::vector<std::shared_ptr<SubmitOrdersContactsModel>> contactsModels;
    std::shared_ptr<SubmitOrdersContactsModel> contactModel;
    int isDefaultInformation = 1;
    bool isMaterial = false;
    bool isEditingAddress = false;
    long currentPage = 1;
    long pageSize = 20;
    std::shared_ptr<platform::Button> arrowButton;
    std::shared_ptr<platform::RequestQueue> networkQueue;
    std::shared_ptr<payView> payView_;
    nlohmann::json payWays = nlohmann::json::array();
    std::string orderId;

private:
    // What a row of the table shows.
    enum class Row { Empty, HeadConsignee, AddAddress, ListedConsignee, Goods, Quantity, Money, Coupon, Message, Confirm };
    Row rowAt(const platform::IndexPath& indexPath) const;
    // The section of the closed physical-goods table that a section stands for.
    int closedSection(int section) const;

    std::shared_ptr<platform::FormRequest> addressesRequest(int tag);
    void fetchAddressesAgain();
    void closeAddressList();
    void startOwn(const std::shared_ptr<platform::FormRequest>& request);
    void forget(platform::FormRequest& request);
    void parseGoods(const nlohmann::json& reply);
    void parseAddresses(const nlohmann::json& reply, const platform::FormRequest& request);
    void parseOrder(const nlohmann::json& reply);
    void parseFreeOrder(const nlohmann::json& reply);
    void systemError();
    std::string leaveWord() const;
    bool hasConsignee() const;

    std::string goodsId_;
    std::string token_;
    // Address replies of an older fetch (before a new login or a new address)
    // are not applied: each address request carries the generation it belongs to.
    int addressGeneration_ = 0;
    std::weak_ptr<SubmitOrdersMessageBoardTCell> messageBoard_;
    std::vector<std::shared_ptr<platform::FormRequest>> requests_;
    platform::ObserverToken loginObserver_;
    platform::ObserverToken payObserver_;
};
