#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "local/FoundListVO.h"
#include "platform/ui/ActionSheetDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform {
class TableView;
class View;
} // namespace platform

// The page of one entry of the local service directory: its picture and name
// above three rows, the address (a tap shows it on the map), the telephone (a
// tap offers to call) and the description. The opener sets the entry before
// the push; the page asks the server for nothing and reports its reading.
class FoundDetaViewController : public BaseViewController,
                                public platform::ActionSheetDelegate,
                                public platform::TableViewDataSource,
                                public platform::TableViewDelegate {
public:
    static constexpr double kHeaderHeight = 190;

    std::string className() const override { return "FoundDetaViewController"; }

    void viewDidLoad() override;

    void setFoundListVO(std::shared_ptr<FoundListVO> entry) { foundListVO_ = std::move(entry); }
    const std::shared_ptr<FoundListVO>& foundListVO() const { return foundListVO_; }
    const std::shared_ptr<platform::TableView>& foundDetaTableView() const { return foundDetaTableView_; }

    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

    // "是" of the call alert dials the chosen number; "否" does nothing.
    void alertViewClickedButtonAtIndex(platform::AlertView& alert, int buttonIndex) override;
    // A number of the sheet is chosen to call; "取消" closes the sheet.
    void actionSheetClickedButtonAtIndex(platform::ActionSheet& sheet, int buttonIndex) override;

    // The number to call, and the entry's numbers of the last tap on the telephone row.
    std::string selectedTel;
    std::vector<std::string> telArr;

private:
    void buildHeader();
    // Shows the entry's place on the map, with its routes.
    void showMap();
    void offerCall();
    void showCallAlert();

    std::shared_ptr<FoundListVO> foundListVO_;
    std::shared_ptr<platform::View> headerView_;
    std::shared_ptr<platform::TableView> foundDetaTableView_;
};
