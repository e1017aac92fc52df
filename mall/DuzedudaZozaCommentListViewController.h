#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "core/PagedList.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

class DuzedudaZozaCommentListTCell;
class DuzedudaZozaCommentListTModel;

namespace platform {
class TableView;
}

// The reviews of one shop or goods item, page by page ("Merchant/QueryComments"),
// made from its layout "DuzedudaZozaCommentListViewController". The opener
// sets the reviewed object's id and its content type before the push; the
// first page loads when the screen opens. Replies are read whatever their
// code: the list has no reply check.
class DuzedudaZozaCommentListViewController : public BaseViewController,
                                              public platform::TableViewDataSource,
                                              public platform::TableViewDelegate,
                                              public PagedListDelegate<DuzedudaZozaCommentListTModel> {
public:
    static constexpr const char* kLayoutName = "DuzedudaZozaCommentListViewController";

    // A new screen from its layout.
    static std::shared_ptr<DuzedudaZozaCommentListViewController> loadFromLayout();

    // The content types that have reviews: "1" a shop, "2" a goods item.
    static bool isReviewedType(const std::string& type);

    std::string className() const override { return "DuzedudaZozaCommentListViewController"; }
    void loadView() override;
    void viewDidLoad() override;

    std::shared_ptr<platform::FormRequest> pageRequest(int segment, int page) override;
    ListPage<DuzedudaZozaCommentListTModel> readPage(int segment, int page, platform::FormRequest& reply) override;
    void reloadRows() override;
    void pageFailed(int segment, int page, platform::FormRequest& request) override;

    int numberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath) override;
    double heightForFooterInSection(platform::TableView& table, int section) override;

    int currentPage() const;
    const std::shared_ptr<PagedList<DuzedudaZozaCommentListTModel>>& paging() const { return paging_; }
    // The reviews of every page shown, the table's rows.
    const std::vector<std::shared_ptr<DuzedudaZozaCommentListTModel>>& commentContents() const { return shownRows(paging_); }

    // The reviewed object's id (sent as "Id") and content type (as "Type").
    std::string saleId;
    std::string type;
    std::shared_ptr<platform::TableView> tableView;

private:
    std::shared_ptr<PagedList<DuzedudaZozaCommentListTModel>> paging_;
    // Measures rows: a cell of the same layout, filled like the row.
    std::shared_ptr<DuzedudaZozaCommentListTCell> templateCell_;
};
