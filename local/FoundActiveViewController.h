#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BaseViewController.h"
#include "local/FoundActiveDelegate.h"
#include "local/FoundActiveVO.h"
#include "core/PagedList.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

class ColTubView;

namespace platform {
class FormRequest;
class TableView;
} // namespace platform

// "同城活动": the newspaper group's local activities page by page, each row
// with a like and a favourite button; a tapped row opens the activity's vote
// or sign-up page.
//
// A paged list (PagedList): a pull-down starts the list anew and drops the
// answers of earlier requests; a page that is refused or does not come is
// asked for again by the next pull-up, an empty one stays counted. A reply's
// rows show a second after it, the records a tap acts on with them.
class FoundActiveViewController : public BaseViewController,
                                  public FoundActiveDelegate,
                                  public platform::TableViewDataSource,
                                  public platform::TableViewDelegate,
                                  public PagedListDelegate<FoundActiveVO> {
public:
    static constexpr int kPageSize = 15;

    std::string className() const override { return "FoundActiveViewController"; }

    void viewDidLoad() override;

    std::shared_ptr<platform::FormRequest> pageRequest(int segment, int page) override;
    ListPage<FoundActiveVO> readPage(int segment, int page, platform::FormRequest& reply) override;
    void reloadRows() override;
    void pageFailed(int segment, int page, platform::FormRequest& request) override;

    void ActiveThumbUpActions(const std::shared_ptr<FoundActiveVO>& activity) override;
    void ActiveCollectionActions(const std::shared_ptr<FoundActiveVO>& activity) override;

    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

    // The rows, in server order.
    const std::vector<std::shared_ptr<FoundActiveVO>>& foundActiveArray() const { return shownRows(list_); }
    const std::shared_ptr<PagedList<FoundActiveVO>>& paging() const { return list_; }
    // The reference of the row last liked or favourited: "TypeValue" "12" and its "TypeIndex".
    nlohmann::json dicData;
    const std::shared_ptr<platform::TableView>& activeTableView() const { return activeTableView_; }

private:
    // Sends the like or favourite of the activity, or opens the login screen without a session.
    void sendUserAction(const std::shared_ptr<FoundActiveVO>& activity, const std::string& path);

    std::shared_ptr<ColTubView> colTubView;
    std::shared_ptr<platform::TableView> activeTableView_;
    std::shared_ptr<PagedList<FoundActiveVO>> list_;
};
