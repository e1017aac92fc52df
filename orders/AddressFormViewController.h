#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "orders/AddNewAdressTCellDelegate.h"
#include "orders/AddressFieldCheck.h"
#include "orders/OrderFormViewController.h"

class AddNewAdressModel;

namespace platform {
class FormRequest;
}

// What the two address forms share: four sections of one field row each
// (consignee name, phone number, postal code, detailed address), 40 pt rows
// under 10 pt headers, the form's buttons in the 70 pt footer of the last
// section, the table moving up while the detailed address is edited, and one
// running save request whose reply reaches the form only while it lives.
//
// What the user types is kept in the one shared field model, so a form reads
// and checks its own values, also of rows the table has not built.
class AddressFormViewController : public OrderFormViewController, public AddNewAdressTCellDelegate {
public:
    static constexpr int kAddressSection = 3;

    ~AddressFormViewController() override;

    int numberOfSectionsInTableView(platform::TableView& tableView) override;
    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    double heightForHeaderInSection(platform::TableView& tableView, int section) override;
    double heightForFooterInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::View> viewForFooterInSection(platform::TableView& tableView, int section) override;

    void willShowKeyboard(platform::TextField& textField) override;

    void requestFinished(platform::FormRequest& request);
    void requestFailed(platform::FormRequest& request);
    // The reply to the save, read as JSON (null when it is not JSON).
    virtual void parserDataWithResponseInfo(const nlohmann::json& info) = 0;

    // One model shared by the four rows; it holds the typed values.
    std::vector<std::shared_ptr<AddNewAdressModel>> models;

protected:
    // Makes the table with its four field rows.
    void makeFieldTable();
    const AddressFieldCheck::Fields& fieldValues() const;
    // The view of the last section's footer, holding the form's buttons.
    virtual std::shared_ptr<platform::View> makeFooterView() = 0;
    // Shows the progress overlay and starts the save, in place of any earlier one.
    void startSave(const std::shared_ptr<platform::FormRequest>& request);

private:
    std::shared_ptr<platform::FormRequest> request_;
};
