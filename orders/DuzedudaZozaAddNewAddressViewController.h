#pragma once

#include <array>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "orders/AddNewAdressSectionFooterViewDelegate.h"
#include "orders/AddressFormViewController.h"

class DuzedudaZozaAddNewAddressViewControllerDelegate;

// The form "新增收货信息" that adds a delivery address from an order form:
// consignee name, phone number, postal code and detailed address, checked in
// that order, then created on the account server as a non-default address. On
// success it tells the order form and closes.
class DuzedudaZozaAddNewAddressViewController : public AddressFormViewController,
                                                public AddNewAdressSectionFooterViewDelegate {
public:
    static constexpr const char* kClassName = "DuzedudaZozaAddNewAddressViewController";

    std::string className() const override { return kClassName; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void handleSaveAction(platform::Button& optionButton) override;

    // The first field that fails the check, as the message of its alert; none
    // when every field passes.
    static std::string validationMessage(const std::array<std::string, 4>& fieldValues);

    void uploadDataToServerWithUrlStr(const std::string& urlStr);
    void parserDataWithResponseInfo(const nlohmann::json& info) override;

    std::weak_ptr<DuzedudaZozaAddNewAddressViewControllerDelegate> delegate;
    const std::array<std::string, 4> texts{"收货人姓名：", "电话号码：", "邮政编码：", "详细地址："};
    std::string token;

protected:
    std::shared_ptr<platform::View> makeFooterView() override;
};
