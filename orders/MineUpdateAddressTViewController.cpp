/*
 * Edits or creates one address of the address book. viewDidLoad builds the four-field table and,
 * when updating, fills it from the given record. The footer's buttons call
 * uploadDataToServerWithOption, which checks the fields, takes IsDefault from the pressed button's
 * title and posts to the update or create call. parserDataWithResponseInfo handles the save reply
 * by flashing the server's message and popping the form. The session token is read again in each
 * viewWillAppear, before any button can be pressed.
 */
#include "orders/MineUpdateAddressTViewController.h"

#include "core/CommonInstance.h"
#include "core/MallReplyCheck.h"
#include "core/MallRequest.h"
#include "orders/AddNewAdressModel.h"
#include "orders/AddressesListTModel.h"
#include "orders/MineUpdateAddressSectionFooterView.h"
#include "platform/foundation/Json.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"

using EditForm = MineUpdateAddressTViewController;

bool EditForm::updating() const
{
    // Update mode needs both the "update" option and a record. "update" with no record falls back
    // to creating an address.
    return option == "update" && addTModel;
}

void EditForm::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The field table must exist before the record's texts go into its first model.
    makeFieldTable();
    if (updating()) {
        namespace json = platform::json;
        // The order name, phone, zip, address matches the labels in texts and the four values
        // posted as values[0] to values[3].
        textDataArr = {json::textValue(addTModel->Name), json::textValue(addTModel->PhoneNum),
                       json::textValue(addTModel->ZipCode), json::textValue(addTModel->Address)};
        // The fields start with the address's texts and are checked and sent
        // from the form's own values from then on.
        models.front()->fieldValues = textDataArr;
    }
    setBackTitle(navigationBarTitle, true);
}

void EditForm::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    token = CommonInstance::instance().userBean.loginToken;
}

std::shared_ptr<platform::View> EditForm::makeFooterView()
{
    auto footer = std::make_shared<MineUpdateAddressSectionFooterView>();
    footer->delegate = sharedAs<MineUpdateAddressSectionFooterViewDelegate>();
    return footer;
}

void EditForm::uploadDataToServerWithOption(platform::Button& pressed)
{
    // A non-empty message from the check means a field failed. The message is shown and nothing is
    // sent.
    if (auto message = AddressFieldCheck::messageFor(fieldValues(), texts); !message.empty()) {
        std::make_shared<platform::AlertView>("提示", message, std::weak_ptr<platform::AlertViewDelegate>{}, "确认")
            ->show();
        return;
    }
    // IsDefault is "true" only when the pressed button is titled 设为默认; the save button sends
    // "false".
    optionType = pressed.currentTitle() == MineUpdateAddressSectionFooterView::kDefaultTitle ? "true" : "false";
    // Only the two calls of the address book can be reached from here.
    const std::string call = updating() ? "update" : "create";
    uploadDataWithUrlStr(MallRequest::urlWithPath("User/Address/" + call, {{"Token", token}}));
}

void EditForm::uploadDataWithUrlStr(const std::string& urlStr)
{
    const auto& values = fieldValues();
    auto request = platform::FormRequest::create(urlStr);
    request->setRequestMethod("POST");
    // Only an update names the address to change, by its ID.
    if (updating())
        request->addPostValue("ID", platform::json::textValue(addTModel->ID));
    // The values go as typed, untrimmed.
    request->addPostValue("Name", values[0]);
    request->addPostValue("PhoneNum", values[1]);
    request->addPostValue("ZipCode", values[2]);
    request->addPostValue("Address", values[3]);
    request->addPostValue("IsDefault", optionType);
    startSave(request);
}

void EditForm::parserDataWithResponseInfo(const nlohmann::json& info)
{
    if (MallReplyCheck::responseDataIsNormalWithInfo(info, shared_from_this()) != "0")
        return;
    // The server's word flashes: an alert without title or buttons, closed at once.
    auto flash = std::make_shared<platform::AlertView>(
        "", platform::json::textValue(platform::json::member(info, "Message")), std::weak_ptr<platform::AlertViewDelegate>{});
    flash->show();
    flash->dismissWithClickedButtonIndex(platform::AlertView::kNoButton, true);
    // Only a "0" status gets here, so the form stays open after a failed save.
    if (auto stack = navigationController())
        stack->popViewControllerAnimated(true);
}
