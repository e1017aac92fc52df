#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/BaseViewController.h"
#include "news/ScreenRequests.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "user/MyCenterDelegate.h"

class FoundUpViewController;
class MyCenterCell;

namespace platform {
class FormRequest;
class RefreshHeader;
class TableView;
} // namespace platform

// The coin centre "vu中心" of a signed-in reader: today's coins and the total
// coins ("User/GetUserToDayIntegral"), the daily sign-in ("User/SignIn"), and
// rows to the coin store, the coin rules page and the exchange records. Today's
// coins open the tasks page and the total coins the coin details page. The
// opener sets the reader's balance and user id before the push.
//
// Until the first good reply the total is the opener's balance and today's
// coins are "0". A good reply replaces only the counts it carries, and the
// sign-in row shows either look explicitly, so a reused row never keeps the
// other one. Only the reply to the latest request for today's coins is applied.
class MyCenterViewController : public BaseViewController,
                               public platform::TableViewDataSource,
                               public platform::TableViewDelegate,
                               public MyCenterDelegate {
public:
    enum Row { kSignInRow = 0, kStoreRow = 1, kRulesRow = 2, kRecordsRow = 3 };

    std::string className() const override { return "MyCenterViewController"; }

    void viewDidLoad() override;

    void pullDownRefresh();
    void headerRereshing();
    void getUserToDayIntegralRequest();
    void getMySignInActionRequest();
    // Pushes a new coin store.
    void orangeCoinStore();

    void mySignInAction() override;
    void mytaskAction() override;
    void myAllIntegralAction() override;

    // The titled page of the reader's coins: "Activity/UserCoinDetails/ID"
    // under CmsUiBaseUrl with "?type=" and `type` ("day" for the tasks, "all"
    // for the coin details). None when the user id is not a number, which
    // could otherwise change the page's address.
    static std::shared_ptr<FoundUpViewController> coinDetailsPage(const std::string& userIdx, const std::string& type,
                                                                  const std::string& title);

    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                   const platform::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

    const std::shared_ptr<platform::TableView>& myCenterTableView() const { return myCenterTableView_; }
    const std::shared_ptr<platform::RefreshHeader>& header() const { return header_; }

    // The total and today's coins as the server gave them.
    nlohmann::json AllIntegral;
    nlohmann::json ToDayIntegral;
    bool IsSignIn = false;
    // Set by the opener: the reader's coin balance and user id.
    std::string integralStr;
    std::string userIdx;

private:
    void todayFinished(platform::FormRequest& request);
    void todayFailed(platform::FormRequest& request);
    void signInFinished(platform::FormRequest& request);
    void signInFailed(platform::FormRequest& request);
    bool isLatestToday(const platform::FormRequest& request) const;
    std::shared_ptr<platform::FormRequest> accountRequest(const std::string& path);
    void showSignInLook(MyCenterCell& cell) const;
    void push(const std::shared_ptr<platform::ViewController>& screen);

    std::shared_ptr<platform::TableView> myCenterTableView_;
    std::shared_ptr<platform::RefreshHeader> header_;
    // Raised by every request for today's coins.
    int todaySerial_ = 0;
    bool signInRuns_ = false;
    ScreenRequests requests_;
};
