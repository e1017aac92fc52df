/*
 * Creates a new delivery address from an order form. It builds the field table with a save footer,
 * rereads the login token each time it appears, and checks the four fields in label order on save.
 * A passing form is POSTed to User/Address/create. A normal reply then tells the delegate and pops
 * the form.
 */
#include "orders/DuzedudaZozaAddNewAddressViewController.h"

#include "core/CommonInstance.h"
#include "core/MallReplyCheck.h"
#include "core/MallRequest.h"
#include "orders/AddNewAdressSectionFooterView.h"
#include "orders/DuzedudaZozaAddNewAddressViewControllerDelegate.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"

using Form = DuzedudaZozaAddNewAddressViewController;

void Form::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle("新增收货信息", true);
    makeFieldTable();
}

void Form::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Reread on each appearance, so a login made meanwhile is used for the save.
    token = CommonInstance::instance().userBean.loginToken;
}

std::shared_ptr<platform::View> Form::makeFooterView()
{
    auto footer = std::make_shared<AddNewAdressSectionFooterView>();
    footer->optionButton->setTitle("保存");
    footer->delegate = sharedAs<AddNewAdressSectionFooterViewDelegate>();
    return footer;
}

std::string Form::validationMessage(const std::array<std::string, 4>& fieldValues)
{
    // The labels go in the same order as fieldValues, and the first field that fails yields its
    // message.
    return AddressFieldCheck::messageFor(fieldValues, {"收货人姓名：", "电话号码：", "邮政编码：", "详细地址："});
}

void Form::handleSaveAction(platform::Button&)
{
    // An empty message means every field passed. Otherwise an alert with one confirm button shows
    // and nothing is sent.
    if (auto message = validationMessage(fieldValues()); !message.empty()) {
        std::make_shared<platform::AlertView>("提示", message, std::weak_ptr<platform::AlertViewDelegate>{}, "确认")
            ->show();
        return;
    }
    uploadDataToServerWithUrlStr(MallRequest::urlWithPath("User/Address/create", {{"Token", token}}));
}

void Form::uploadDataToServerWithUrlStr(const std::string& urlStr)
{
    const auto& values = fieldValues();
    auto request = platform::FormRequest::create(urlStr);
    request->setRequestMethod("POST");
    // The values go as typed, untrimmed.
    request->addPostValue("Name", values[0]);
    request->addPostValue("PhoneNum", values[1]);
    request->addPostValue("ZipCode", values[2]);
    request->addPostValue("Address", values[3]);
    // Every address created here is non-default.
    request->addPostValue("IsDefault", "false");
    startSave(request);
}

void Form::parserDataWithResponseInfo(const nlohmann::json& info)
{
    if (MallReplyCheck::responseDataIsNormalWithInfo(info, shared_from_this()) != "0")
        return;
    // If the order form has gone, nothing is told and the form stays open.
    auto owner = delegate.lock();
    if (!owner)
        return;
    // The "vc" key carrying this class name is what makes the order form fetch its addresses
    // again.
    owner->passInformationsToPreInterface({{"vc", kClassName}});
    if (auto stack = navigationController())
        stack->popViewControllerAnimated(true);
}
