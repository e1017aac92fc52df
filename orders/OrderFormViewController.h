#pragma once

#include <memory>
#include <string>

#include "core/BaseViewController.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform {
class Hud;
class TableView;
} // namespace platform

// What the order and address forms share: a grey grouped table over the whole
// screen that moves up while a lower field is edited and comes back when the
// table is dragged or a touch ends on the screen, and the progress overlay of
// the form's running request.
class OrderFormViewController : public BaseViewController,
                                public platform::TableViewDataSource,
                                public platform::TableViewDelegate {
public:
    ~OrderFormViewController() override;

    void loadView() override;
    void scrollViewWillBeginDragging(platform::ScrollView& scrollView) override;

    std::shared_ptr<platform::TableView> tableView;
    platform::Rect tableViewOrignFrame;
    std::shared_ptr<platform::Hud> weakProgressHUD;

protected:
    // Makes the table; the form registers its rows and then connects it.
    void makeTable();
    // Makes this form the table's data source and delegate.
    void connectTable();
    // Moves the table to the vertical position y in a 0.3 s animation.
    void moveTableTo(double y);
    // Ends editing and puts the table back at once.
    void restoreTable();
    void showProgress();
    void hideProgress();
};
