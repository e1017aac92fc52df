/*
 * Carries the work both mall page screens share: the web view built on first use, the opening that
 * tokens the address and lays the top bar over the page, the share sheet, and the link commands.
 * Only openPage sets shareDic_ and shareLink_, so a share before it carries an empty link and a
 * null record. A tapped link reaches the page's own htmlClicked through shouldStartLoad, and that
 * can hand a known command to carryOut. Each command reads the link through PageLinkCommand and
 * pushes its screen on the navigation stack.
 */
#include "mall/MallDetailPage.h"

#include "core/ActionSheetView.h"
#include "core/ContentRefDic.h"
#include "core/GoodsOrderScreen.h"
#include "core/LoginViewController.h"
#include "core/ScreenFactory.h"
#include "core/SessionTokenUrl.h"
#include "core/ShareImage.h"
#include "local/FoundUpViewController.h"
#include "local/MapViewController.h"
#include "mall/DuzedudaZozaCommentListViewController.h"
#include "news/NavigationView.h"
#include "news/PageLinkCommand.h"
#include "platform/clients/AnalyticsClient.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

MallDetailPage::~MallDetailPage() = default;

const std::shared_ptr<platform::WebView>& MallDetailPage::webView()
{
    // Built once, 44 points down and 44 shorter than the screen; on a 375 by 667 screen its frame
    // is 0, 44, 375, 623. The page is its delegate.
    if (!webView_) {
        const auto screen = platform::Device::screenSize();
        webView_ = std::make_shared<platform::WebView>(platform::Rect{0, 44, screen.width, screen.height - 44});
        webView_->setDelegate(sharedAs<platform::WebViewDelegate>());
        webView_->setBackgroundColor(platform::Color::rgb255(241, 241, 241));
    }
    return webView_;
}

std::string MallDetailPage::openPage(const Content& content, const std::string& address,
                                     const std::function<void(const std::string& tokened)>& load)
{
    platform::AnalyticsClient::event(content.event, {{content.event, content.id}}, true);
    setBackTitle("", true);
    // The type value goes as decimal text, so a type of 3 is sent as "3".
    shareDic_ = std::make_shared<nlohmann::json>(ContentRefDic::make(content.id, std::to_string(content.typeValue)));
    walksBackOnLeave_ = content.walksBackOnLeave;
    webView()->setScalesPageToFit(content.scalesPageToFit);
    // The call on the line above has built webView_, so it is set here.
    view()->addSubview(webView_);
    // The token goes only to the outlet's own pages; the share always hands
    // on the page as the opener gave it.
    shareLink_ = address;
    std::string tokened = SessionTokenUrl::appendingToken(address);
    load(tokened);
    // Added after the web view, so it lies over it; its frame is 320 wide on any screen.
    navigationView_ = NavigationView::create({0, 0, 320, 64}, *shareDic_, false, content.showsShare);
    navigationView_->setDelegate(std::dynamic_pointer_cast<NavDelegate>(shared_from_this()));
    view()->addSubview(navigationView_);
    return tokened;
}

void MallDetailPage::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The page draws its own bar, so the stack's bar hides while the page shows and comes back for
    // the next screen.
    if (auto stack = navigationController())
        stack->setNavigationBarHidden(true);
}

void MallDetailPage::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    if (auto stack = navigationController())
        stack->setNavigationBarHidden(false);
    // Runs on every disappearance, a pushed screen included, and steps back one page only when the
    // web view has history.
    if (walksBackOnLeave_ && webView_ && webView_->canGoBack())
        webView_->goBack();
}

void MallDetailPage::backAction()
{
    if (auto stack = navigationController())
        stack->popViewControllerAnimated(true);
}

void MallDetailPage::loginAction()
{
    push(std::make_shared<LoginViewController>());
}

void MallDetailPage::shareAction()
{
    // Kept so shareWithTitle can reach the sheet; each share makes a new sheet in place of the
    // last.
    actionSheet_ = ActionSheetView::create("分享至", 0, false);
    // The sheet's callback holds the page weakly, so it does not keep the page alive, and a tap
    // after the page is gone does nothing.
    std::weak_ptr<platform::ViewController> weak = weak_from_this();
    actionSheet_->btnClick = [weak](int index) {
        if (auto page = std::static_pointer_cast<MallDetailPage>(weak.lock()))
            page->shareWithTitle(index);
    };
    if (auto window = platform::Application::shared().keyWindow())
        window->addSubview(actionSheet_);
}

void MallDetailPage::shareWithTitle(int index)
{
    if (!actionSheet_)
        return;
    // An empty address or a failed download leaves the sheet's own picture.
    auto image = ShareImage::download(shareImage());
    actionSheet_->shareToSocialPlatform(index, shareTitle(), "", image, shareLink_, shared_from_this(), shareDic_);
}

void MallDetailPage::didFinishShare(const platform::ShareResponse& response)
{
    // With no record, from a page never opened, the result is not reported.
    if (shareDic_)
        ActionSheetView::finishShare(response, *shareDic_, std::nullopt);
}

bool MallDetailPage::shouldStartLoad(platform::WebView& webView, const std::string& url,
                                     platform::WebNavigationType type)
{
    // Only the current page's address decides: a tap on an outlet page goes to htmlClicked, while
    // a redirect, or a tap on any other page, loads as it is.
    if (type != platform::WebNavigationType::LinkClicked || !SessionTokenUrl::isOutletPage(webView.url()))
        return true;
    return htmlClicked(url);
}

std::optional<bool> MallDetailPage::carryOut(PageLinkCommand::Kind kind, const std::string& link, bool coinExchange)
{
    using Kind = PageLinkCommand::Kind;
    // Phone, map, buying and reviews act beside the web view and let it go on with the link; the
    // introduction and photo wall open their own screen, so the web view stops. Any other kind
    // answers nothing and stays the page's own.
    switch (kind) {
    case Kind::CallTelephone:
        callTelephone(link);
        return true;
    case Kind::Map:
        showMap(link);
        return true;
    case Kind::SnapUp:
        snapUp(link, coinExchange);
        return true;
    case Kind::MoreComments:
        moreComments(link);
        return true;
    case Kind::MerchantIntroduce:
        openTitledPage(link, "简  介");
        return false;
    case Kind::MerchantImages:
        openTitledPage(link, "照 片 墙");
        return false;
    default:
        return std::nullopt;
    }
}

void MallDetailPage::callTelephone(const std::string& link)
{
    telephoneNumbers_ = PageLinkCommand::telephoneNumbers(link);
    // A link with no number shows no sheet.
    if (telephoneNumbers_.empty())
        return;
    auto sheet = std::make_shared<platform::ActionSheet>("", sharedAs<platform::ActionSheetDelegate>(), "", "",
                                                         telephoneNumbers_);
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle("取消"));
    sheet->showInView(view());
}

void MallDetailPage::actionSheetClickedButtonAtIndex(platform::ActionSheet& sheet, int buttonIndex)
{
    (void)sheet;
    // The sheet's buttons are matched by index against the numbers, so the cancel button, added
    // after them, and any index past the list call nobody.
    if (buttonIndex >= 0 && static_cast<std::size_t>(buttonIndex) < telephoneNumbers_.size())
        callTelephoneWithTeleNumber(telephoneNumbers_[static_cast<std::size_t>(buttonIndex)]);
}

void MallDetailPage::callTelephoneWithTeleNumber(const std::string& number)
{
    platform::Application::shared().openURL("tel:" + number);
}

void MallDetailPage::showMap(const std::string& link)
{
    auto place = PageLinkCommand::mapPlace(link);
    if (!place)
        return;
    auto map = std::make_shared<MapViewController>();
    // A value that is no number places the map at 0.
    map->currentCoordinate = {platform::json::doubleValue(place->latitude),
                              platform::json::doubleValue(place->longitude)};
    map->shopTitle = place->title;
    map->shopAddr = place->address;
    push(map);
}

void MallDetailPage::snapUp(const std::string& link, bool coinExchange)
{
    auto goodsId = PageLinkCommand::snapUpGoodsId(link);
    if (!goodsId)
        return;
    // The buying form follows coinExchange: the coin exchange form for the coin store, the mall
    // order form otherwise.
    const char* formClass = coinExchange ? "OrangeCoinSubmitOrdersViewController"
                                         : "DuzedudaZozaSubmitOrdersViewController";
    // The order forms belong to libraries above the mall's, which register them.
    if (!ScreenFactory::isRegistered(formClass))
        return;
    auto form = ScreenFactory::make(formClass);
    // A registered screen that is no GoodsOrderScreen is not pushed.
    if (auto order = std::dynamic_pointer_cast<GoodsOrderScreen>(form)) {
        order->setGoodsId(*goodsId);
        push(form);
    }
}

void MallDetailPage::moreComments(const std::string& link)
{
    auto target = PageLinkCommand::moreComments(link);
    if (!target)
        return;
    auto list = DuzedudaZozaCommentListViewController::loadFromLayout();
    list->saleId = target->objectId;
    list->type = target->typeValue;
    push(list);
}

void MallDetailPage::openTitledPage(const std::string& link, const std::string& title)
{
    auto page = std::make_shared<FoundUpViewController>();
    page->titleStr = title;
    // The introduction or photo wall address is read out of the link by PageLinkCommand.
    page->urlStr = PageLinkCommand::mallPage(link);
    push(page);
}

void MallDetailPage::push(const std::shared_ptr<platform::ViewController>& screen)
{
    // A page outside a navigation stack pushes nothing.
    if (auto stack = navigationController())
        stack->pushViewController(screen, true);
}
