#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "local/ServiceLinkGroup.h"
#include "local/servicePageDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform {
class FormRequest;
class Hud;
class RefreshHeader;
class TableView;
} // namespace platform

// The services tab, the second tab: the outlet's groups of local service
// links, stacked as grids in one table row. A pull-down asks for the groups
// again; a tapped link opens its page, the login screen or its service list.
//
// The link request runs on while other screens cover the tab; only the reply
// to the latest pull-down is shown.
class ServiceClassifyViewController : public BaseViewController,
                                      public servicePageDelegate,
                                      public platform::TableViewDataSource,
                                      public platform::TableViewDelegate {
public:
    ~ServiceClassifyViewController() override;
    std::string className() const override { return "ServiceClassifyViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void pullDownRefresh();
    void headerRereshing();
    void getServiceLinkTypeListRequest();
    void requestServiceLinkTypeListFinished(platform::FormRequest& request);
    void requestServiceLinkTypeListFailed(platform::FormRequest& request);

    void serviceActiveActions(const std::shared_ptr<FoundClassifyVO>& link) override;

    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;

    // The groups of the last reply, in reply order.
    std::vector<ServiceLinkGroup> defaultModelArray;
    const std::shared_ptr<platform::TableView>& serviceTableView() const { return serviceTableView_; }

private:
    // Ends the request's overlay and the header; the request leaves the screen's hold.
    void endRequest(platform::FormRequest& request);

    std::shared_ptr<platform::TableView> serviceTableView_;
    std::shared_ptr<platform::RefreshHeader> header_;
    std::weak_ptr<platform::Hud> weakProgressHUD;
    std::shared_ptr<platform::FormRequest> linkRequest_;
};
