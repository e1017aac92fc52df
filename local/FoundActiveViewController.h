#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BaseViewController.h"
#include "local/FoundActiveDelegate.h"
#include "local/FoundActiveVO.h"
#include "local/ListPages.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

class ColTubView;

namespace platform {
class FormRequest;
class Hud;
class RefreshFooter;
class RefreshHeader;
class TableView;
} // namespace platform

// "同城活动": the newspaper group's local activities page by page, each row
// with a like and a favourite button; a tapped row opens the activity's vote
// or sign-up page.
//
// A pull-down starts the list anew and drops the answers of earlier requests;
// a page that is refused or does not come is asked for again by the next pull-up.
class FoundActiveViewController : public BaseViewController,
                                  public FoundActiveDelegate,
                                  public platform::TableViewDataSource,
                                  public platform::TableViewDelegate {
public:
    static constexpr int kPageSize = 15;

    ~FoundActiveViewController() override;
    std::string className() const override { return "FoundActiveViewController"; }

    void viewDidLoad() override;

    void headerRereshing();
    void footerRereshing();
    void getFoundActiveRequest();
    void getFoundActiveRequestFinished(platform::FormRequest& request);
    void getFoundActiveRequestFailed(platform::FormRequest& request);

    void ActiveThumbUpActions(const std::shared_ptr<FoundActiveVO>& activity) override;
    void ActiveCollectionActions(const std::shared_ptr<FoundActiveVO>& activity) override;

    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

    // The rows, in server order.
    std::vector<std::shared_ptr<FoundActiveVO>> foundActiveArray;
    // The page of the next or running request, from 1.
    int allPage = 1;
    // The reference of the row last liked or favourited: "TypeValue" "12" and its "TypeIndex".
    nlohmann::json dicData;
    const std::shared_ptr<platform::TableView>& activeTableView() const { return activeTableView_; }

private:
    // Sends the like or favourite of the activity, or opens the login screen without a session.
    void sendUserAction(const std::shared_ptr<FoundActiveVO>& activity, const std::string& path);
    void endRequest();

    std::weak_ptr<platform::Hud> weakProgressHUD;
    std::shared_ptr<ColTubView> colTubView;
    std::shared_ptr<platform::TableView> activeTableView_;
    std::shared_ptr<platform::RefreshHeader> header_;
    std::shared_ptr<platform::RefreshFooter> footer_;
    ListPages pages_{allPage};
};
