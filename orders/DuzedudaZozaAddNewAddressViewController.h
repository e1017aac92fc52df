#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orders/AddNewAdressSectionFooterViewDelegate.h"
#include "orders/AddNewAdressTCellDelegate.h"
#include "orders/OrderFormViewController.h"

class AddNewAdressModel;
class DuzedudaZozaAddNewAddressViewControllerDelegate;

namespace platform {
class FormRequest;
class Hud;
class TableView;
} // namespace platform

// The form "新增收货信息" that adds a delivery address from an order form:
// consignee name, phone number, postal code and detailed address, checked in
// that order, then created on the account server as a non-default address. On
// success it tells the order form and closes.
class DuzedudaZozaAddNewAddressViewController : public OrderFormViewController,
                                                public AddNewAdressSectionFooterViewDelegate,
                                                public AddNewAdressTCellDelegate {
public:
    static constexpr const char* kClassName = "DuzedudaZozaAddNewAddressViewController";

    ~DuzedudaZozaAddNewAddressViewController() override;
    std::string className() const override { return kClassName; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    int numberOfSectionsInTableView(platform::TableView& tableView) override;
    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    double heightForHeaderInSection(platform::TableView& tableView, int section) override;
    double heightForFooterInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::View> viewForFooterInSection(platform::TableView& tableView, int section) override;

    void handleSaveAction(platform::Button& optionButton) override;
    void willShowKeyboard(platform::TextField& textField) override;

    // The first field that fails the check, as the message of its alert; none
    // when every field passes.
    static std::string validationMessage(const std::array<std::string, 4>& fieldValues);

    void uploadDataToServerWithUrlStr(const std::string& urlStr);
    void requestFinished(platform::FormRequest& request);
    void requestFailed(platform::FormRequest& request);
    void parserDataWithResponseInfo(const nlohmann::json& info);

    std::weak_ptr<DuzedudaZozaAddNewAddressViewControllerDelegate> delegate;
    std::vector<std::shared_ptr<AddNewAdressModel>> models;
    const std::array<std::string, 4> texts{"收货人姓名：", "电话号码：", "邮政编码：", "详细地址："};
    std::string token;

private:
    std::shared_ptr<platform::FormRequest> request_;
};
