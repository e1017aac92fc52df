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
#include "platform/foundation/NotificationCenter.h"

class SubmitOrdersContactsModel;
class SubmitOrdersGoodsDetailModel;
class SubmitOrdersMessageBoardTCell;

namespace platform {
class Button;
class FormRequest;
class RequestQueue;
class TableView;
} // namespace platform

// What the two order forms (the mall's and the coin store's) share: one goods
// item, whose id the opener sets, loaded together with the reader's addresses;
// the consignee at the head of the form with the list of addresses to choose
// from and the entry to add a new one; the quantity stepper, the remark and
// the confirm button. Each form lays out its own table, sends its own order
// and reads its own order reply.
class ConsigneeFormViewController : public OrderFormViewController,
                                    public GoodsOrderScreen,
                                    public SubmitOrdersContactsTCellDelegate,
                                    public SubmitOrdersAddNewAddressTCellDelegate,
                                    public DuzedudaZozaAddNewAddressViewControllerDelegate,
                                    public SubmitOrdersMessageBoardTCellDelegate,
                                    public SubmitOrdersConfirmThePaymentTCellDelegate,
                                    public PurchaseCountTCellDelegate {
public:
    static constexpr int kGoodsTag = 300;
    static constexpr int kAddressesTag = 301;
    static constexpr int kAddressesAgainTag = 500;

    ~ConsigneeFormViewController() override;

    void setGoodsId(const std::string& goodsId) override { goodsId_ = goodsId; }
    const std::string& goodsId() const override { return goodsId_; }

    void viewWillDisappear(bool animated) override;
    // With the address list open (the consignee in section 0, the add-address
    // row in section 1, the addresses in section 2), the head row closes the list, a listed
    // address becomes the consignee and closes it, and the add-address row
    // opens the new-address form; any other tap only reloads.
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

    void handleAction(platform::Button& moreButton) override;
    void handleAddAction(platform::Button& addButton) override;
    void addPurchaseCountAction(platform::Label& purchaseCountLabel) override;
    void reducePurchaseCountAction(platform::Label& purchaseCountLabel) override;
    void willShowKeyboard(platform::TextView& textView) override;
    void passInformationsToPreInterface(const nlohmann::json& informations) override;

    // Every reply of the form's requests: the goods and the addresses here,
    // the form's own requests through parseOwnReply; then the table reloads.
    void requestFinished(platform::FormRequest& request);
    void requestFailed(platform::FormRequest& request);
    // The load's queue has no request left.
    void queueFinished(platform::RequestQueue& queue);
    void loginSuccess(const platform::Notification& notification);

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
    std::string orderId;

protected:
    static constexpr const char* kPlainCell = "UITableViewCell";

    // Makes the table and the start state, observes logins, sets the title
    // and registers the shared rows; the form then registers its own rows and
    // connects the table.
    void prepareForm();
    // Loads the goods (the form's own request) and the addresses together in
    // the queue; the first failure cancels the other.
    void loadGoodsAndAddresses(const std::shared_ptr<platform::FormRequest>& goodsRequest);
    // A reply to a request of the form's own (the order and what follows it).
    virtual void parseOwnReply(platform::FormRequest& request, const nlohmann::json& reply) = 0;

    // Starts a request of the form's own, which is cancelled with the form.
    void startOwn(const std::shared_ptr<platform::FormRequest>& request);
    // Sets the form's reply callbacks on a request.
    void answerTo(platform::FormRequest& request);

    // The shared rows, filled for their index path.
    std::shared_ptr<platform::TableViewCell> consigneeCell(platform::TableView& table,
                                                           const platform::IndexPath& indexPath);
    std::shared_ptr<platform::TableViewCell> listedConsigneeCell(platform::TableView& table,
                                                                 const platform::IndexPath& indexPath);
    std::shared_ptr<platform::TableViewCell> addAddressCell(platform::TableView& table,
                                                            const platform::IndexPath& indexPath);
    std::shared_ptr<platform::TableViewCell> countCell(platform::TableView& table, const platform::IndexPath& indexPath);
    std::shared_ptr<platform::TableViewCell> messageCell(platform::TableView& table,
                                                         const platform::IndexPath& indexPath);
    std::shared_ptr<platform::TableViewCell> confirmCell(platform::TableView& table, const platform::IndexPath& indexPath,
                                                         const std::string& title);


    // Whether a consignee was chosen (the empty record stands for none).
    bool hasConsignee() const;
    // The remark typed for goods delivered to an address; "" for a voucher.
    std::string leaveWord() const;
    const std::string& token() const { return token_; }

private:
    enum class ListRow { Head, Listed, AddAddress, Other };
    ListRow listRowAt(const platform::IndexPath& indexPath) const;

    std::shared_ptr<platform::FormRequest> addressesRequest(int tag);
    void fetchAddressesAgain();
    void forget(platform::FormRequest& request);
    void parseGoods(const nlohmann::json& reply);
    void parseAddresses(const nlohmann::json& reply, const platform::FormRequest& request);

    std::string goodsId_;
    std::string token_;
    // Address replies of an older fetch (before a new login or a new address)
    // are not applied: each address request carries the generation it belongs to.
    int addressGeneration_ = 0;
    std::weak_ptr<SubmitOrdersMessageBoardTCell> messageBoard_;
    std::vector<std::shared_ptr<platform::FormRequest>> requests_;
    platform::ObserverToken loginObserver_;
};
