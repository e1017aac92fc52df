/*
 * Answers the table's questions for the address forms: four sections of one row each, with every
 * row filled from the single model in models. Only the last section gets a footer, made by the
 * concrete form. startSave keeps one save request at a time. Either reply drops the stored request
 * and hides the overlay, then goes on to parserDataWithResponseInfo or to the failure alert.
 */
#include "orders/AddressFormViewController.h"

#include "core/MallRequest.h"
#include "orders/AddNewAdressModel.h"
#include "orders/AddNewAdressSectionFooterView.h"
#include "orders/AddNewAdressTCell.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/TableView.h"

using AddressForm = AddressFormViewController;

AddressForm::~AddressFormViewController()
{
    // No reply reaches a form that has gone.
    if (request_)
        request_->clearDelegatesAndCancel();
}

void AddressForm::makeFieldTable()
{
    // With one model, the four rows read and write the same fieldValues array. fieldValues reads
    // models.front(), so this must run before it.
    models = {std::make_shared<AddNewAdressModel>()};
    makeTable();
    tableView->registerCellFactory(AddNewAdressTCell::kReuseIdentifier, [] { return AddNewAdressTCell::create(); });
    connectTable();
}

const AddressFieldCheck::Fields& AddressForm::fieldValues() const
{
    return models.front()->fieldValues;
}

int AddressForm::numberOfSectionsInTableView(platform::TableView&)
{
    return static_cast<int>(AddNewAdressModel::kFieldCount);
}

int AddressForm::numberOfRowsInSection(platform::TableView&, int)
{
    return 1;
}

std::shared_ptr<platform::TableViewCell> AddressForm::cellForRowAtIndexPath(platform::TableView& table,
                                                                            const platform::IndexPath& indexPath)
{
    auto cell = std::static_pointer_cast<AddNewAdressTCell>(
        table.dequeueReusableCell(AddNewAdressTCell::kReuseIdentifier, indexPath));
    // Only the detailed address moves the table when it is edited.
    cell->delegate = indexPath.section == kAddressSection ? sharedAs<AddNewAdressTCellDelegate>()
                                                          : std::shared_ptr<AddNewAdressTCellDelegate>();
    auto& model = models.front();
    // The model is pointed at this row just before setModel reads its section, which is why each
    // row keeps its own field index.
    model->indexPath = indexPath;
    cell->setModel(model);
    return cell;
}

double AddressForm::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&)
{
    return 40;
}

double AddressForm::heightForHeaderInSection(platform::TableView&, int)
{
    return 10;
}

double AddressForm::heightForFooterInSection(platform::TableView&, int section)
{
    return section == kAddressSection ? AddNewAdressSectionFooterView::kHeight : 0.1;
}

std::shared_ptr<platform::View> AddressForm::viewForFooterInSection(platform::TableView&, int section)
{
    return section == kAddressSection ? makeFooterView() : nullptr;
}

void AddressForm::willShowKeyboard(platform::TextField&)
{
    moveTableTo(-100);
}

void AddressForm::startSave(const std::shared_ptr<platform::FormRequest>& request)
{
    showProgress();
    request->onFinished = platform::weakCall(this, &AddressForm::requestFinished);
    request->onFailed = platform::weakCall(this, &AddressForm::requestFailed);
    // The earlier request is cancelled after the new one's callbacks are set and before the new
    // one is stored, so only the newest reply reaches the form.
    if (request_)
        request_->clearDelegatesAndCancel();
    request_ = request;
    request->startAsynchronous();
}

void AddressForm::requestFinished(platform::FormRequest& request)
{
    // keep holds the request alive while request_ is reset, since request_ may be its last owner.
    auto keep = request.shared_from_this();
    if (request_.get() == &request)
        request_.reset();
    hideProgress();
    auto info = MallRequest::replyObject(request);
    view()->endEditing(true);
    parserDataWithResponseInfo(info);
}

void AddressForm::requestFailed(platform::FormRequest& request)
{
    auto keep = request.shared_from_this();
    if (request_.get() == &request)
        request_.reset();
    hideProgress();
    MallRequest::showFailureAlert();
}
