/*
 * Shows one comment's thread. viewDidLoad builds the table, the reply button and a header drawn
 * from comListVO, then hands the table to a PagedList. The list calls back into pageRequest,
 * readPage, reloadRows and pageFailed here to fetch and parse reply pages, and the table's rows
 * come from the records it currently shows. The reply button leads either to login or to a
 * ReplyView, whose send answer, replyBackAction, posts the text. A post that returns a result
 * reloads the first page. viewDidLoad must run first, because the refresh, table and post
 * callbacks all reach list_ or the table.
 */
#include "news/PerComViewController.h"

#include "core/CommonInstance.h"
#include "core/LoginViewController.h"
#include "core/MessageTool.h"
#include "core/RQAppDelegate.h"
#include "core/UIImageView_WebCache.h"
#include "core/UserActionReply.h"
#include "news/ComListBO.h"
#include "news/ComListViewController.h"
#include "news/CommentPostForm.h"
#include "news/PerComCell.h"
#include "news/ReplyView.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/TextMeasure.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"

using platform::Color;
using platform::Font;
using platform::Rect;

namespace {

// A reply page is shown this long after it arrives.
constexpr double kReplyShowDelay = 1.0;

// Frame, font and colour are what the header's labels share; each caller sets the rest.
std::shared_ptr<platform::Label> makeThreadHeaderLabel(const Rect& frame, const Font& font, const Color& color)
{
    auto label = std::make_shared<platform::Label>(frame);
    label->setFont(font);
    label->setTextColor(color);
    return label;
}

} // namespace

void PerComViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle("", true);
    if (auto tabs = tabBarController())
        tabs->tabBar()->setHidden(true);
    // An opener that set no comment gets an empty one, so the header and the page requests can
    // read its fields without a null check.
    if (!comListVO)
        comListVO = std::make_shared<ComListVO>();

    const platform::Size screen = platform::Device::screenSize();
    // The table stops 60 points above the bottom, leaving a strip for the reply button: on a
    // 568-point screen the table is 508 high and the button spans 518 to 558.
    perComTableView_ = std::make_shared<platform::TableView>(Rect{0, 0, screen.width, screen.height - 60});
    perComTableView_->setDataSource(sharedAs<platform::TableViewDataSource>());
    perComTableView_->setDelegate(sharedAs<platform::TableViewDelegate>());
    perComTableView_->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    perComTableView_->setAllowsSelection(false);
    view()->addSubview(perComTableView_);
    replyButton_ = std::make_shared<platform::Button>(Rect{10, screen.height - 50, 300, 40});
    replyButton_->setBackgroundImage(platform::Image::named("InPutCom"));
    // The button's action holds the screen weakly because the screen owns the button; a strong
    // capture would keep both alive.
    std::weak_ptr<PerComViewController> weak = std::static_pointer_cast<PerComViewController>(shared_from_this());
    replyButton_->addAction(platform::ControlEvent::TouchUpInside, [weak](platform::Control&) {
        if (auto self = weak.lock())
            self->CommentsAction();
    });
    view()->addSubview(replyButton_);

    perComTableView_->setTableHeaderView(makeHeader());
    ListState::Rules rules;
    // A page past the end adds nothing and stays counted.
    rules.emptyPageCounts = true;
    rules.showDelay = kReplyShowDelay;
    rules.showsProgress = true;
    // The screen is its own page delegate, so the list's page requests, parsing, reloads and
    // failures come back to the methods below.
    list_ = PagedList<ComListVO>::create(sharedAs<PagedListDelegate<ComListVO>>(), rules);
    list_->install(*perComTableView_);
}

std::shared_ptr<platform::View> PerComViewController::makeHeader()
{
    const double width = view()->bounds().width;
    const Color grey = Color::rgb255(105, 105, 105);
    auto header = std::make_shared<platform::View>();

    auto avatar = std::make_shared<platform::ImageView>(Rect{15, 10, 30, 30});
    avatar->setCornerRadius(15);
    avatar->setClipsToBounds(true);
    UIImageView_WebCache::setImageWithURL(avatar, comListVO->ComUserUrl, platform::Image::named("userImg"));
    header->addSubview(avatar);

    auto name = makeThreadHeaderLabel({avatar->frame().x + 40, 10, 60, 21}, Font::system(12), Color::rgb255(85, 120, 0));
    name->setText(comListVO->ComUserName);
    header->addSubview(name);

    // The 115-point date label ends 20 points from the right edge; on a 320-point view it starts
    // at 185.
    auto date = makeThreadHeaderLabel({width - 135, 10, 115, 21}, Font::system(15), grey);
    date->setNumberOfLines(1);
    date->setTextAlignment(platform::TextAlignment::Right);
    date->setText(comListVO->ComPostDate);
    header->addSubview(date);

    // The height is measured with the same 245-point width and 15-point font the label uses, so
    // with unlimited lines the whole text shows.
    const double textHeight = platform::TextMeasure::size(comListVO->ComDetail, Font::system(15), 245).height;
    auto text = makeThreadHeaderLabel({name->frame().x, avatar->frame().maxY() + 2, 245, textHeight}, Font::system(15), grey);
    text->setNumberOfLines(0);
    text->setText(comListVO->ComDetail);
    header->addSubview(text);

    // A title the reply lacked (or left empty) reads as the placeholder in the one-point line.
    if (comListVO->ComArticleTitle.empty())
        comListVO->ComArticleTitle = kNoTitle;
    auto title = makeThreadHeaderLabel({text->frame().x, text->frame().maxY() + 5, 245, 1}, Font::system(15),
                           RQAppDelegate::getChooseColor());
    title->setBackgroundColor(Color::rgb255(241, 241, 241));
    title->setText(comListVO->ComArticleTitle);
    header->addSubview(title);

    auto latest = makeThreadHeaderLabel({title->frame().x, title->frame().maxY() + 8, 245, 23}, Font::system(18), Color::black());
    latest->setText("最新评论");
    header->addSubview(latest);

    header->setFrame({0, 0, width, latest->frame().maxY() + 3});
    return header;
}

void PerComViewController::headerRereshing()
{
    // Pull-to-refresh and load-more are handed straight to the paged list.
    list_->pullDown();
}

void PerComViewController::footerRereshing()
{
    list_->pullUp();
}

std::shared_ptr<platform::FormRequest> PerComViewController::pageRequest(int, int page)
{
    // The segment is ignored: every page asks for the replies to comListVO's comment, by its
    // ComIdx, at the given page number.
    return ComListViewController::commentsRequest(comListVO->ComIdx, CommentPostForm::kReplyType, page, false);
}

ListPage<ComListVO> PerComViewController::readPage(int, int, platform::FormRequest& request)
{
    return ComListBO::pageOf(request.responseString());
}

void PerComViewController::reloadRows()
{
    perComTableView_->reloadData();
}

void PerComViewController::pageFailed(int, int, platform::FormRequest& request)
{
    // Only a request that could not be built reads as "系统错误"; every other failure shows "操作失败".
    MessageTool::showMessage(request.error().code == platform::RequestError::kUnableToBuild ? "系统错误" : "操作失败", true);
}

void PerComViewController::CommentsAction()
{
    // Without a session, the login screen is pushed instead (when there is a navigation stack),
    // and no panel opens.
    if (!CommonInstance::instance().isLogin) {
        if (auto stack = navigationController())
            stack->pushViewController(std::make_shared<LoginViewController>(), true);
        return;
    }
    const Color theme = RQAppDelegate::getChooseColor();
    // The title and both buttons take the chosen theme colour.
    ReplyView::show(sharedAs<ReplyDelegate>(), "评 论", theme, theme, theme);
}

void PerComViewController::replyBackAction(platform::Button& sendButton)
{
    // On an empty text nothing is posted and the panel stays open; any other text arrives with the
    // panel already closed.
    auto text = ReplyView::takeText(sendButton);
    if (!text)
        return;
    // The post is a reply to comListVO's comment, started with requests_, the holder that ends the
    // screen's requests with it.
    CommentPostForm::start(requests_, comListVO->ComIdx, CommentPostForm::kReplyType, *text, platform::weakCall(this, &PerComViewController::requestPostFinished),
                           platform::weakCall(this, &PerComViewController::requestPostFailed));
}

void PerComViewController::requestPostFinished(platform::FormRequest& request)
{
    // An answer that readAnswer cannot use ends here, with no message.
    auto reply = CommentPostForm::readAnswer(requests_, request);
    if (!reply)
        return;
    // Only an answer with a result reloads from the first page of segment 0; its message shows
    // either way.
    if (reply->hasResult)
        list_->loadFirstPage(0);
    MessageTool::showMessage(reply->message, true);
}

void PerComViewController::requestPostFailed(platform::FormRequest& request)
{
    // The progress indicator is hidden before the failure text shows.
    requests_.hideProgress();
    MessageTool::showMessage(CommentPostForm::failureText(request), true);
}

// Rows are the records the paged list currently shows, so the count matches what the cells read.
int PerComViewController::numberOfRowsInSection(platform::TableView&, int) { return static_cast<int>(replies().size()); }

std::shared_ptr<platform::TableViewCell> PerComViewController::cellForRowAtIndexPath(platform::TableView& tableView,
                                                                                     const platform::IndexPath& indexPath)
{
    auto cell = PerComCell::dequeue(tableView);
    auto reply = list_->recordAt(indexPath.row);
    // A row the list no longer holds is returned as dequeued, without showReply.
    if (!reply)
        return cell;
    // Before the cell shows the reply, the record's stored post date is replaced by its day form
    // from ComListBO.
    reply->ComPostDate = ComListBO::dayOf(reply->ComPostDate);
    cell->showReply(*reply);
    return cell;
}

double PerComViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath)
{
    auto reply = list_->recordAt(indexPath.row);
    // A missing record is measured as empty text.
    return PerComCell::heightForMessageString(reply ? reply->ComDetail : "");
}
