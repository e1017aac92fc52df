#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/PagedList.h"
#include "orders/AddNewAdressSectionFooterViewDelegate.h"
#include "orders/AddressesListTCellDelegate.h"
#include "orders/AddressesListTModel.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform {
class FormRequest;
class Hud;
class TableView;
} // namespace platform

// "管理收货地址": the user's delivery addresses, twenty a page, with pull-down
// refresh and pull-up for the next page. A swipe deletes an address (the row
// goes at once), the edit button opens it in the edit form, and the footer's
// "新增收货地址" opens the form to create one. Page 1 is asked for again every
// time the screen comes into view, so a saved address shows on return.
//
// The addresses are a paged list (PagedList): a reply applies only to the
// question it answers (a new page-1 query supersedes what is still on its
// way) and fills the page it asked for.
class AddressesListTViewController : public platform::ViewController,
                                     public platform::TableViewDataSource,
                                     public platform::TableViewDelegate,
                                     public AddressesListTCellDelegate,
                                     public AddNewAdressSectionFooterViewDelegate,
                                     public PagedListDelegate<AddressesListTModel> {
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

    std::shared_ptr<platform::FormRequest> pageRequest(int segment, int page) override;
    // A refused or unreadable page changes no row; a later one is asked for again.
    ListPage<AddressesListTModel> readPage(int segment, int page, platform::FormRequest& reply) override;
    void reloadRows() override;
    void pageFailed(int segment, int page, platform::FormRequest& request) override;

    const std::vector<std::shared_ptr<AddressesListTModel>>& addressModels() const { return shownRows(list_); }
    // The pages of addresses the list counts, or the page it asks for now.
    int currentPage() const { return list_->pageNumber(); }
    const std::shared_ptr<PagedList<AddressesListTModel>>& paging() const { return list_; }

    std::shared_ptr<platform::TableView> tableView;
    int pageSize = kPageSize;
    std::string token;
    std::shared_ptr<platform::Hud> weakProgressHUD;

private:
    void deleteAddress(const AddressesListTModel& address);
    void deleteFinished(platform::FormRequest& request);
    void deleteFailed(platform::FormRequest& request);
    void openEditForm(const std::string& title, const std::string& option,
                      std::shared_ptr<AddressesListTModel> address);
    // Drops the request from those the screen holds.
    void forget(const platform::FormRequest& request);
    void hideProgress();

    std::shared_ptr<PagedList<AddressesListTModel>> list_;
    // The deletes on their way.
    std::vector<std::shared_ptr<platform::FormRequest>> requests_;
};
