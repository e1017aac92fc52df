/*
 * Shows a shop's web page with a comment field that floats just below the end of the page. setPage
 * must run before the view loads, because viewDidLoad passes the shop id and address to openPage.
 * openPage gets fetchPage as its callback; the fetched HTML goes to the web view, and once it has
 * loaded, didFinishLoad measures the body and places the field under it. Scrolling and the field's
 * own callbacks move the field, tapping it pushes the comment form, and links go through
 * PageLinkCommand.
 */
#include "mall/DuzedudaZozaShopsDetailViewController.h"

#include "core/ContentTypeValue.h"
#include "mall/DuzedudaZozaCommentViewController.h"
#include "mall/DuzedudaZozaGoodsDetailViewController.h"
#include "news/PageLinkCommand.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Device.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WebView.h"

using Kind = PageLinkCommand::Kind;

DuzedudaZozaShopsDetailViewController::~DuzedudaZozaShopsDetailViewController()
{
    if (pageRequest_)
        pageRequest_->clearDelegatesAndCancel();
}

// Only stores the values; nothing is loaded until viewDidLoad.
void DuzedudaZozaShopsDetailViewController::setPage(const std::string& pageUrl, const std::string& id,
                                                    const std::string& title, const std::string& imageUrl)
{
    h5_urlStr = pageUrl;
    shopsId = id;
    shopsName = title;
    shopsImg = imageUrl;
}

void DuzedudaZozaShopsDetailViewController::viewDidLoad()
{
    MallDetailPage::viewDidLoad();
    Content content;
    content.event = "MerchantRead";
    content.id = shopsId;
    content.typeValue = ContentTypeValue::Shop;
    content.scalesPageToFit = false;
    webView()->scrollView()->setDelegate(sharedAs<platform::ScrollViewDelegate>());
    // openPage's return value replaces the stored address. The callback receives an address and
    // fetches it.
    h5_urlStr = openPage(content, h5_urlStr, [this](const std::string& tokened) { fetchPage(tokened); });
}

void DuzedudaZozaShopsDetailViewController::fetchPage(const std::string& address)
{
    // The page's HTML is fetched whole and handed to the web view with its
    // own address as the base, once the fetch has ended; a failed fetch
    // leaves the web view empty.
    pageRequest_ = platform::FormRequest::create(address);
    pageRequest_->onFinished = platform::weakCall(this, &DuzedudaZozaShopsDetailViewController::pageFetched);
    pageRequest_->startAsynchronous();
}

void DuzedudaZozaShopsDetailViewController::pageFetched(platform::FormRequest& request)
{
    // Using the request's own URL as the base lets relative links and resources in the HTML
    // resolve against the shop page.
    webView()->loadHTMLString(request.responseString(), request.url());
}

void DuzedudaZozaShopsDetailViewController::didFinishLoad(platform::WebView& page)
{
    // The body height is read from the page's script, so the field's resting y is that height plus
    // kFieldGap. For example, a 1200-point body puts it at 1200 + kFieldGap.
    h5_height = platform::json::doubleValue(page.evaluateScript("document.body.offsetHeight;"));
    restingY = h5_height + kFieldGap;
    placeField(restingY);
    view()->addSubview(commentTextField());
}

const std::shared_ptr<platform::TextField>& DuzedudaZozaShopsDetailViewController::commentTextField()
{
    // The field is made on first use, at whatever restingY is at that moment, and is then reused.
    if (!commentTextField_) {
        const double width = platform::Device::screenSize().width;
        commentTextField_ = std::make_shared<platform::TextField>(platform::Rect{10, restingY, width - 20, 30});
        commentTextField_->setPlaceholder("输入评论的内容");
        commentTextField_->setBackgroundColor(platform::Color::white());
        commentTextField_->setTextAlignment(platform::TextAlignment::Center);
        commentTextField_->setCornerRadius(3);
        commentTextField_->setClipsToBounds(true);
        commentTextField_->setDelegate(sharedAs<platform::TextFieldDelegate>());
    }
    return commentTextField_;
}

void DuzedudaZozaShopsDetailViewController::placeField(double y)
{
    // Calling the accessor makes sure the field exists before commentTextField_ is used directly
    // on the next lines.
    auto frame = commentTextField()->frame();
    frame.y = y;
    commentTextField_->setFrame(frame);
}

// The field moves up by the scroll offset. For example, restingY 1210 and offset 400 put it at 810
// in the view.
void DuzedudaZozaShopsDetailViewController::scrollViewDidScroll(platform::ScrollView& scrollView)
{
    // The field travels with the end of the page.
    placeField(restingY - scrollView.contentOffset().y);
}

void DuzedudaZozaShopsDetailViewController::scrollViewWillBeginDragging(platform::ScrollView& scrollView)
{
    (void)scrollView;
    // Starting to drag closes the keyboard of any field in the view.
    view()->endEditing(true);
}

// Moves the field up from its resting place by the given distance.
void DuzedudaZozaShopsDetailViewController::textField(platform::TextField& field, double removePlaceWithDistance)
{
    (void)field;
    placeField(restingY - removePlaceWithDistance);
}

bool DuzedudaZozaShopsDetailViewController::textFieldShouldBeginEditing(platform::TextField& field)
{
    (void)field;
    // Editing never starts in this field. The tap opens a comment form for this shop, and
    // returning false keeps the keyboard from showing.
    auto form = DuzedudaZozaCommentViewController::loadFromLayout();
    form->commentID = shopsId;
    form->commentType = std::to_string(ContentTypeValue::Shop);
    form->shopsName = shopsName;
    push(form);
    return false;
}

bool DuzedudaZozaShopsDetailViewController::htmlClicked(const std::string& link)
{
    // Only the listed kinds are looked for. Goods links open a native goods page, and every other
    // kind goes to carryOut.
    const Kind kind = PageLinkCommand::match(link, {Kind::CallTelephone, Kind::Map, Kind::SnapUp, Kind::MoreComments,
                                                    Kind::GoodsDetail, Kind::MerchantIntroduce, Kind::MerchantImages});
    if (kind == Kind::GoodsDetail) {
        openGoods(link);
        return true;
    }
    // A shop sells through the mall's own order form; its own pages
    // ("Merchant/DetailRead/") load in place.
    return carryOut(kind, link, false).value_or(true);
}

void DuzedudaZozaShopsDetailViewController::openGoods(const std::string& link)
{
    auto goods = PageLinkCommand::goodsDetail(link);
    // A link that does not parse as goods opens nothing.
    if (!goods)
        return;
    auto page = std::make_shared<DuzedudaZozaGoodsDetailViewController>();
    page->h5_urlStr = goods->url;
    page->isCollect = goods->favourite;
    page->goodsId = goods->goodsId;
    page->goodsTitle = goods->title;
    page->goodsImg = goods->image;
    // The goods page is told it was opened from a mall list.
    page->sourceType = GoodsDetailSourceType::kMallList;
    push(page);
}
