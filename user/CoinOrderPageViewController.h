#pragma once

#include <memory>
#include <string>

#include "core/BaseViewController.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "user/CoinOrderDetailReply.h"

namespace platform {
class FormRequest;
class Hud;
class TableView;
} // namespace platform

// What the exchange-success page and the coin order detail share: one coin
// order, fetched when the view loads for the order id the opener set, with
// the session token taken again each time the page is about to show, and a
// table that shows it once a good reply came. The request ends with the page.
class CoinOrderPageViewController : public BaseViewController,
                                    public platform::TableViewDataSource,
                                    public platform::TableViewDelegate {
public:
    ~CoinOrderPageViewController() override;

    void viewWillAppear(bool animated) override;

    void requestFinished(platform::FormRequest& request);
    void requestFailed(platform::FormRequest& request);

    // Set by the opener before the push.
    std::string orderId;
    std::string token;
    CoinOrderDetailReply order;
    std::shared_ptr<platform::TableView> tableView;
    std::shared_ptr<platform::Hud> weakProgressHUD;

protected:
    // Makes the table in the style given and takes the token; the page then
    // registers its rows and loads the order.
    void makeTable(bool grouped);
    // Connects the table and asks for the order, under the progress overlay
    // when `withProgress`.
    void loadOrder(bool withProgress);
    // A good reply has filled `order`.
    virtual void orderArrived();

private:
    void hideProgress();

    std::shared_ptr<platform::FormRequest> request_;
};
