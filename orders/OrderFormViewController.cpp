/*
 * Builds the forms' root view and grouped table, and keeps the table's first frame so the table
 * can be moved up and put back. makeTable records that frame after adding the table; moveTableTo
 * animates from it, and restoreTable returns to it on a drag or a touch ending on the root.
 * showProgress hides any earlier overlay first, so at most one progress HUD is held.
 */
#include "orders/OrderFormViewController.h"

#include "core/MessageTool.h"
#include "orders/OrderFormRootView.h"
#include "orders/OrderFormViews.h"
#include "platform/foundation/WeakCall.h"
#include "platform/ui/Device.h"
#include "platform/ui/Hud.h"
#include "platform/ui/TableView.h"

OrderFormViewController::~OrderFormViewController()
{
    // An overlay still up when the form goes away is hidden without animation.
    if (weakProgressHUD)
        weakProgressHUD->hide(false);
}

void OrderFormViewController::loadView()
{
    auto root = std::make_shared<OrderFormRootView>(platform::Device::screenBounds());
    root->setBackgroundColor(OrderFormViews::tableGrey());
    // A touch that ends on the root view outside the table's controls ends editing and restores
    // the table.
    root->onTouchesEnded = platform::weakCall(this, &OrderFormViewController::restoreTable);
    setView(root);
}

void OrderFormViewController::makeTable()
{
    tableView = std::make_shared<platform::TableView>(platform::Device::screenBounds(), platform::TableViewStyle::Grouped);
    tableView->setBackgroundColor(OrderFormViews::tableGrey());
    tableView->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    view()->addSubview(tableView);
    // makeTable must run before moveTableTo or restoreTable, since both start from this frame.
    tableViewOrignFrame = tableView->frame();
}

void OrderFormViewController::connectTable()
{
    tableView->setDataSource(sharedAs<platform::TableViewDataSource>());
    tableView->setDelegate(sharedAs<platform::TableViewDelegate>());
}

void OrderFormViewController::scrollViewWillBeginDragging(platform::ScrollView&)
{
    restoreTable();
}

void OrderFormViewController::moveTableTo(double y)
{
    auto table = tableView;
    // Only y changes; x, width and height stay those of the recorded frame.
    auto frame = tableViewOrignFrame;
    frame.y = y;
    platform::View::animate(0.3, [table, frame] { table->setFrame(frame); });
}

void OrderFormViewController::restoreTable()
{
    view()->endEditing(true);
    tableView->setFrame(tableViewOrignFrame);
}

void OrderFormViewController::showProgress()
{
    // Hiding first keeps a second call from leaving the first overlay on screen.
    hideProgress();
    weakProgressHUD = MessageTool::showProcessMessage("努力加载中...");
}

void OrderFormViewController::hideProgress()
{
    if (weakProgressHUD) {
        weakProgressHUD->hide(true);
        // Reset so a later hideProgress or the destructor finds nothing to hide.
        weakProgressHUD.reset();
    }
}
