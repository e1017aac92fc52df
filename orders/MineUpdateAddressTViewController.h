#pragma once

#include <array>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "orders/AddressFormViewController.h"
#include "orders/MineUpdateAddressSectionFooterViewDelegate.h"

class AddressesListTModel;

// The address edit form of the address list, in one of two modes: "update"
// changes the address it was given, "create" adds one. Either of its two
// buttons checks the four fields and saves; "设为默认" saves the address as the
// default one. On success the server's message flashes and the form returns to
// the list, which reloads.
class MineUpdateAddressTViewController : public AddressFormViewController,
                                         public MineUpdateAddressSectionFooterViewDelegate {
public:
    static constexpr const char* kClassName = "MineUpdateAddressTViewController";

    std::string className() const override { return kClassName; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void uploadDataToServerWithOption(platform::Button& option) override;
    void uploadDataWithUrlStr(const std::string& urlStr);
    void parserDataWithResponseInfo(const nlohmann::json& info) override;

    // Set by the opener before the push. A form opened with nothing set
    // creates a new address.
    std::string navigationBarTitle = "新增收货地址";
    std::string option = "create";
    std::shared_ptr<AddressesListTModel> addTModel;

    const std::array<std::string, 4> texts{"收货人姓名", "电话号码", "邮政编码", "详细地址"};
    std::array<std::string, 4> textDataArr;
    std::string optionType;
    std::string token;

protected:
    std::shared_ptr<platform::View> makeFooterView() override;

private:
    bool updating() const;
};
