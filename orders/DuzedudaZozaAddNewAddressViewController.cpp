#include "orders/DuzedudaZozaAddNewAddressViewController.h"

#include "core/CommonInstance.h"
#include "core/MallReplyCheck.h"
#include "core/MallRequest.h"
#include "core/NSString_CreateNewString.h"
#include "orders/AddNewAdressModel.h"
#include "orders/AddNewAdressSectionFooterView.h"
#include "orders/AddNewAdressTCell.h"
#include "orders/DuzedudaZozaAddNewAddressViewControllerDelegate.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

using Form = DuzedudaZozaAddNewAddressViewController;

namespace {

constexpr int kAddressSection = 3;
constexpr std::size_t kPhoneField = 1;
constexpr std::size_t kPhoneLength = 11;

} // namespace

Form::~DuzedudaZozaAddNewAddressViewController()
{
    // No reply reaches a form that has gone.
    if (request_)
        request_->clearDelegatesAndCancel();
}

void Form::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle("新增收货信息", true);
    models = {std::make_shared<AddNewAdressModel>()};
    makeTable();
    tableView->registerCellFactory(AddNewAdressTCell::kReuseIdentifier, [] { return AddNewAdressTCell::create(); });
    connectTable();
}

void Form::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    token = CommonInstance::instance().userBean.loginToken;
}

int Form::numberOfSectionsInTableView(platform::TableView&)
{
    return static_cast<int>(AddNewAdressModel::kFieldCount);
}

int Form::numberOfRowsInSection(platform::TableView&, int)
{
    return 1;
}

std::shared_ptr<platform::TableViewCell> Form::cellForRowAtIndexPath(platform::TableView& table,
                                                                     const platform::IndexPath& indexPath)
{
    auto cell = std::static_pointer_cast<AddNewAdressTCell>(
        table.dequeueReusableCell(AddNewAdressTCell::kReuseIdentifier, indexPath));
    // Only the detailed address moves the table when it is edited.
    cell->delegate = indexPath.section == kAddressSection ? sharedAs<AddNewAdressTCellDelegate>()
                                                          : std::shared_ptr<AddNewAdressTCellDelegate>();
    auto& model = models.front();
    model->indexPath = indexPath;
    cell->setModel(model);
    return cell;
}

double Form::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&)
{
    return 40;
}

double Form::heightForHeaderInSection(platform::TableView&, int)
{
    return 10;
}

double Form::heightForFooterInSection(platform::TableView&, int section)
{
    return section == kAddressSection ? AddNewAdressSectionFooterView::kHeight : 0.1;
}

std::shared_ptr<platform::View> Form::viewForFooterInSection(platform::TableView&, int section)
{
    if (section != kAddressSection)
        return nullptr;
    auto footer = std::make_shared<AddNewAdressSectionFooterView>();
    footer->optionButton->setTitle("保存");
    footer->delegate = sharedAs<AddNewAdressSectionFooterViewDelegate>();
    return footer;
}

void Form::willShowKeyboard(platform::TextField&)
{
    moveTableTo(-100);
}

std::string Form::validationMessage(const std::array<std::string, 4>& fieldValues)
{
    const std::array<std::string, 4> labels{"收货人姓名：", "电话号码：", "邮政编码：", "详细地址："};
    for (std::size_t i = 0; i < fieldValues.size(); ++i) {
        const std::string& value = fieldValues[i];
        const bool blank = NSString_CreateNewString::judgeIsBlankStringWithString(value);
        if (i == kPhoneField && !value.empty() && (blank || platform::text::utf16Length(value) != kPhoneLength))
            return labels[i] + "应为11位数字, 请正确填写后再提交！";
        if (blank)
            return labels[i] + "不能为空, 请正确填写后再提交！";
    }
    return {};
}

void Form::handleSaveAction(platform::Button&)
{
    const auto& values = models.front()->fieldValues;
    if (auto message = validationMessage(values); !message.empty()) {
        std::make_shared<platform::AlertView>("提示", message, std::weak_ptr<platform::AlertViewDelegate>{}, "确认")
            ->show();
        return;
    }
    uploadDataToServerWithUrlStr(MallRequest::urlWithPath("User/Address/create", {{"Token", token}}));
}

void Form::uploadDataToServerWithUrlStr(const std::string& urlStr)
{
    showProgress();
    const auto& values = models.front()->fieldValues;
    auto request = platform::FormRequest::create(urlStr);
    request->setRequestMethod("POST");
    // The values go as typed, untrimmed.
    request->addPostValue("Name", values[0]);
    request->addPostValue("PhoneNum", values[1]);
    request->addPostValue("ZipCode", values[2]);
    request->addPostValue("Address", values[3]);
    request->addPostValue("IsDefault", "false");
    request->onFinished = platform::weakCall(this, &Form::requestFinished);
    request->onFailed = platform::weakCall(this, &Form::requestFailed);
    if (request_)
        request_->clearDelegatesAndCancel();
    request_ = request;
    request->startAsynchronous();
}

void Form::requestFinished(platform::FormRequest& request)
{
    if (request_.get() == &request)
        request_.reset();
    hideProgress();
    auto info = MallRequest::replyObject(request);
    view()->endEditing(true);
    parserDataWithResponseInfo(info);
}

void Form::requestFailed(platform::FormRequest& request)
{
    if (request_.get() == &request)
        request_.reset();
    hideProgress();
    MallRequest::showFailureAlert();
}

void Form::parserDataWithResponseInfo(const nlohmann::json& info)
{
    if (MallReplyCheck::responseDataIsNormalWithInfo(info, shared_from_this()) != "0")
        return;
    auto owner = delegate.lock();
    if (!owner)
        return;
    owner->passInformationsToPreInterface({{"vc", kClassName}});
    if (auto stack = navigationController())
        stack->popViewControllerAnimated(true);
}
