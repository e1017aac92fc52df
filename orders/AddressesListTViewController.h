#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orders/AddNewAdressSectionFooterViewDelegate.h"
#include "orders/AddressesListTCellDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

class AddressesListTModel;

namespace platform {
class FormRequest;
class Hud;
class RefreshFooter;
class RefreshHeader;
class TableView;
} // namespace platform

// "管理收货地址": the user's delivery addresses, twenty a page, with pull-down
// refresh and pull-up for the next page. A swipe deletes an address (the row
// goes at once), the edit button opens it in the edit form, and the footer's
// "新增收货地址" opens the form to create one. Page 1 is asked for again every
// time the screen comes into view, so a saved address shows on return.
//
// Replies apply only to the question they answer: every new page-1 query
// starts a new generation of the list, and a reply of an older one is dropped;
// a reply fills the page it asked for.
class AddressesListTViewController : public platform::ViewController,
                                     public platform::TableViewDataSource,
                                     public platform::TableViewDelegate,
                                     public AddressesListTCellDelegate,
                                     public AddNewAdressSectionFooterViewDelegate {
public:
    static constexpr const char* kClassName = "AddressesListTViewController";
    static constexpr int kPageSize = 20;

    ~AddressesListTViewController() override;
    std::string className() const override { return kClassName; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    void commitEditingStyle(platform::TableView& tableView, platform::TableViewCellEditingStyle style,
                            const platform::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    double heightForFooterInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::View> viewForFooterInSection(platform::TableView& tableView, int section) override;

    void handleEditAction(platform::Button& editButton, const platform::IndexPath& indexPath) override;
    void handleSaveAction(platform::Button& optionButton) override;

    void headerRereshing();
    void footerRereshing();

    std::shared_ptr<platform::TableView> tableView;
    std::vector<std::shared_ptr<AddressesListTModel>> addressModels;
    int currentPage = 1;
    int pageSize = kPageSize;
    std::string token;
    std::shared_ptr<platform::Hud> weakProgressHUD;

private:
    void requestAddresses(int page);
    void queryFinished(platform::FormRequest& request);
    void queryFailed(platform::FormRequest& request);
    void deleteAddress(const AddressesListTModel& address);
    void deleteFinished(platform::FormRequest& request);
    void deleteFailed(platform::FormRequest& request);
    void openEditForm(const std::string& title, const std::string& option,
                      std::shared_ptr<AddressesListTModel> address);
    bool isCurrent(const platform::FormRequest& request) const;
    // Drops the request from those the screen holds.
    void forget(const platform::FormRequest& request);
    void hideProgress();
    // Lets go of an answered query (and of the delete's overlay); whether the
    // query answers the list as it is now.
    bool settleQuery(const platform::FormRequest& request);

    std::shared_ptr<platform::RefreshHeader> header_;
    std::shared_ptr<platform::RefreshFooter> footer_;
    std::vector<std::shared_ptr<platform::FormRequest>> requests_;
    int generation_ = 0;
    // A later page is asked for only when no page of the current list is on its way.
    bool loadingPage_ = false;
};
