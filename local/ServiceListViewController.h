#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "local/FoundClassifyVO.h"
#include "platform/ui/ScrollViewDelegate.h"

class ListBar;
class NewsClassesViewController;

namespace platform {
class FormRequest;
class ScrollView;
} // namespace platform

// One service of the services tab or of the government window: the service's
// tabs in a channel bar over a pager of their pages, each a native article
// list or a web page. The opener sets the tag and the tapped link before the
// push; the tabs are asked for, blocking, while the view loads, and the screen
// is built once from them. The tabs are this screen's own: the news channels
// are not touched.
class ServiceListViewController : public BaseViewController, public platform::ScrollViewDelegate {
public:
    // The opener's tag of the government window; any other tag lists the local services.
    static constexpr const char* kGovWindowTag = "ServicePush";

    std::string className() const override { return "ServiceListViewController"; }

    void viewDidLoad() override;

    void getServiceClassifyListRequest();
    void requestServiceClassifyFinished(platform::FormRequest& request);
    void requestServiceClassifyFailed(platform::FormRequest& request);
    void creatScrollView();
    void addDefaultViewController(const std::string& firstId);
    void addSubViewController(const std::vector<std::string>& ids);
    void makeContent();

    // Either pager coming to rest selects the bar's title of its page.
    void scrollViewDidEndDecelerating(platform::ScrollView& scrollView) override;

    // The list address of a native tab, up to and including "PageIndex=".
    std::string listUrl(const std::string& tabId) const;

    // Set by the opener.
    std::string pushTag;
    std::shared_ptr<FoundClassifyVO> foundClassifyVO;

    // "10" for the government window, "7" for the local services.
    std::string TypeIdStr;
    // The tabs' ids, titles and addresses ("" for a native list), in tab order.
    std::vector<std::string> classifiyArr;
    std::shared_ptr<std::vector<std::string>> listTop;
    std::vector<std::string> listUrlArr;

    std::shared_ptr<NewsClassesViewController> classesVC;
    std::shared_ptr<platform::ScrollView> scrollView;
    std::shared_ptr<ListBar> listBar;
    // A hidden pager below every view, whose width measures the pages.
    std::shared_ptr<platform::ScrollView> mainScroller;

private:
    // Adds a tab's page to the pager at position `index` with the tag 100 + index.
    void addPage(const std::shared_ptr<platform::ViewController>& page, std::size_t index);
    // The web page of a tab with an address.
    std::shared_ptr<platform::ViewController> webPage(const std::string& url) const;
};
