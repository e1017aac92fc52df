/*
 * Runs the comment screen of an article or an activity. viewDidLoad picks the target and mode,
 * builds the table and the input button, and hands paging to a PagedList whose segments are the
 * hot and the latest comments. The list asks pageRequest for each page, parses it with readPage
 * and calls reloadRows, and the table callbacks map sections onto those segments through rowsOf.
 * Likes and new posts go through CommentPostForm and ScreenRequests; a taken like or an accepted
 * post reloads the lists from their first page. Without a session, a like, a thread or a post
 * pushes the login screen instead.
 */
#include "news/ComListViewController.h"

#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/ContentRefDic.h"
#include "core/LoginViewController.h"
#include "core/MessageTool.h"
#include "core/RQAppDelegate.h"
#include "core/UrlValue.h"
#include "core/UserActionForm.h"
#include "core/UserActionReply.h"
#include "news/ComListBO.h"
#include "news/ComListCell.h"
#include "news/CommentPostForm.h"
#include "news/PerComViewController.h"
#include "news/ReplyView.h"
#include "platform/clients/AnalyticsClient.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

namespace {

// Empty rows at a fixed address, returned by reference wherever no list applies, so callers never
// hold a reference to a temporary.
const std::vector<std::shared_ptr<ComListVO>> kNoComments;

} // namespace

void ComListViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle("", true);
    // The mode sets the segment count, the cell variant and the header titles below. An activity
    // posts under kActivityType with tagID as its id; with neither the tag nor an article record
    // the target stays empty.
    activityMode_ = pushTag == kActivityTag;
    if (activityMode_) {
        targetId_ = tagID;
        targetType_ = CommentPostForm::kActivityType;
    } else if (newsListVO) {
        targetId_ = newsListVO->newsID;
        targetType_ = newsListVO->newsTypeValue;
    }

    const platform::Size screen = platform::Device::screenSize();
    // The table stops 60 points above the bottom to leave room for the input button, which starts
    // 50 above the bottom and is 40 high. On a 568-point screen the table ends at 508 and the
    // button spans 518 to 558.
    tableView_ = std::make_shared<platform::TableView>(platform::Rect{0, 0, screen.width, screen.height - 60});
    tableView_->setDataSource(sharedAs<platform::TableViewDataSource>());
    tableView_->setDelegate(sharedAs<platform::TableViewDelegate>());
    tableView_->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    tableView_->setAllowsSelection(false);
    view()->addSubview(tableView_);

    inputButton_ = std::make_shared<platform::Button>(platform::Rect{10, screen.height - 50, 300, 40});
    inputButton_->setBackgroundImage(platform::Image::named("InPutCom"));
    // The button's action holds the screen weakly, so the button, kept by the screen's view, does
    // not keep the screen alive.
    std::weak_ptr<ComListViewController> weak = std::static_pointer_cast<ComListViewController>(shared_from_this());
    inputButton_->addAction(platform::ControlEvent::TouchUpInside, [weak](platform::Control&) {
        if (auto screen = weak.lock())
            screen->CommentsAction();
    });
    view()->addSubview(inputButton_);

    ListState::Rules rules;
    // An activity has only the latest segment, numbered 0 like kHot; an article has the hot
    // comments as 0 and the latest as 1.
    rules.segments = activityMode_ ? 1 : 2;
    rules.pullsEverySegment = true;
    // The first of the two lists to answer ends the pull: the hot comments
    // show without waiting for the latest.
    rules.pullEndsAtEachAnswer = true;
    // A page past the end adds nothing and stays counted.
    rules.emptyPageCounts = true;
    rules.showsProgress = true;
    list_ = PagedList<ComListVO>::create(sharedAs<PagedListDelegate<ComListVO>>(), rules);
    list_->install(*tableView_);
}

void ComListViewController::headerRereshing()
{
    list_->pullDown();
}

void ComListViewController::footerRereshing()
{
    list_->pullUp();
}

void ComListViewController::refreshAll()
{
    // An activity skips kHot because its only segment, 0, is the latest one, which the next line
    // reloads.
    if (!activityMode_)
        list_->loadFirstPage(kHot);
    list_->loadFirstPage(latestSegment());
}

const std::vector<std::shared_ptr<ComListVO>>& ComListViewController::hotList() const
{
    // In activity mode segment 0 holds the latest comments, so it must not be reported as hot. The
    // empty constant also answers before viewDidLoad has made the list.
    return activityMode_ || !list_ ? kNoComments : list_->rows(kHot);
}

const std::vector<std::shared_ptr<ComListVO>>& ComListViewController::latestList() const
{
    return list_ ? list_->rows(latestSegment()) : kNoComments;
}

std::shared_ptr<platform::FormRequest> ComListViewController::commentsRequest(const std::string& id, const std::string& type,
                                                                              int page, bool hot)
{
    // An id goes into the path only when it is digits; any other makes no request.
    auto idInPath = UrlValue::inPath(id);
    // The toast is shown here and null is returned, so the caller gets no request to start.
    if (!idInPath) {
        MessageTool::showMessage("系统错误", true);
        return nullptr;
    }
    // For id 42, page 2 and hot, this builds
    // .../CommentApi/GetComments/42?TypeValue=…&Page=2&PageSize=15&IsHot=1. The type is escaped
    // for a query, and the whole URL is then taken as already escaped.
    const std::string url = platform::Settings::value("CmsWebApiBaseUrl") + "CommentApi/GetComments" + "/" + *idInPath +
                            "?TypeValue=" + UrlValue::inQuery(type) + "&Page=" + std::to_string(page) +
                            "&PageSize=" + std::to_string(kPageSize) + "&IsHot=" + (hot ? "1" : "0");
    auto request = ConnectionManager::getFormDataRequestOfEscapedUrl(url);
    request->setRequestMethod("GET");
    return request;
}

std::shared_ptr<platform::FormRequest> ComListViewController::pageRequest(int segment, int page)
{
    // In activity mode segment 0 is the latest list, so only an article's segment 0 asks for hot
    // comments.
    const bool hot = !activityMode_ && segment == kHot;
    // The hot comments are always the article's own.
    return commentsRequest(hot && newsListVO ? newsListVO->newsID : targetId_, targetType_, page, hot);
}

ListPage<ComListVO> ComListViewController::readPage(int, int, platform::FormRequest& request)
{
    // Both segments share one reply format, so parsing needs neither the segment nor the page.
    return ComListBO::pageOf(request.responseString());
}

void ComListViewController::reloadRows()
{
    tableView_->reloadData();
}

void ComListViewController::pageFailed(int, int, platform::FormRequest& request)
{
    MessageTool::showMessage(request.error().code == platform::RequestError::kUnableToBuild ? "系统错误" : "操作失败", true);
}

void ComListViewController::pushLogin()
{
    if (auto stack = navigationController())
        stack->pushViewController(std::make_shared<LoginViewController>(), true);
}

void ComListViewController::ComthumbUpActions(const std::shared_ptr<ComListVO>& comment, const platform::IndexPath&)
{
    // Without a session the login screen is pushed and nothing is sent.
    if (!CommonInstance::instance().isLogin) {
        pushLogin();
        return;
    }
    // Kept because the answer does not name the comment, yet its count must be raised. Only the
    // most recently tapped comment is held.
    likedComment_ = comment;
    requests_.showProgress();
    auto request = UserActionForm::makeRequest(platform::Settings::value("CmsWebApiBaseUrl") + "Article/PostArticleZambia",
                                               ContentRefDic::make(comment->ComIdx, CommentPostForm::kReplyType));
    request->onFinished = platform::weakCall(this, &ComListViewController::requestLikeFinished);
    request->onFailed = platform::weakCall(this, &ComListViewController::requestLikeFailed);
    requests_.add(request);
    request->startAsynchronous();
}

void ComListViewController::requestLikeFinished(platform::FormRequest& request)
{
    auto reply = CommentPostForm::readAnswer(requests_, request);
    if (!reply)
        return;
    // The count is raised on the shared record before the refresh, so the record already holds the
    // new count while the refreshed pages load.
    if (CommentPostForm::likeTaken(*reply)) {
        if (likedComment_)
            ++likedComment_->ComZambiaCount;
        refreshAll();
    }
    // The server's message is shown whether or not the like was taken.
    MessageTool::showMessage(reply->message, true);
}

void ComListViewController::requestLikeFailed(platform::FormRequest& request)
{
    requests_.hideProgress();
    MessageTool::showMessage(CommentPostForm::failureText(request), true);
}

void ComListViewController::CommentsAction(const std::shared_ptr<ComListVO>& comment, const platform::IndexPath&)
{
    if (!CommonInstance::instance().isLogin) {
        pushLogin();
        return;
    }
    auto thread = std::make_shared<PerComViewController>();
    // The thread screen gets the same record, not a copy.
    thread->comListVO = comment;
    if (auto stack = navigationController())
        stack->pushViewController(thread, true);
}

void ComListViewController::CommentsAction()
{
    if (!CommonInstance::instance().isLogin) {
        pushLogin();
        return;
    }
    const platform::Color theme = RQAppDelegate::getChooseColor();
    // The panel reports its send button back through replyBackAction.
    ReplyView::show(sharedAs<ReplyDelegate>(), "评 论", theme, theme, theme);
}

void ComListViewController::replyBackAction(platform::Button& sendButton)
{
    auto text = ReplyView::takeText(sendButton);
    // No text taken from the panel means nothing is posted.
    if (!text)
        return;
    // The comment goes to the screen's target, so an activity comment posts with tagID under
    // kActivityType.
    CommentPostForm::start(requests_, targetId_, targetType_, *text, platform::weakCall(this, &ComListViewController::requestPostFinished),
                           platform::weakCall(this, &ComListViewController::requestPostFailed));
}

void ComListViewController::requestPostFinished(platform::FormRequest& request)
{
    auto reply = CommentPostForm::readAnswer(requests_, request);
    if (!reply)
        return;
    // Only an answer with a result counts as posted and is logged. An activity reloads its one
    // segment; an article reloads both.
    if (reply->hasResult) {
        if (activityMode_) {
            platform::AnalyticsClient::event("ActivityComment", {{"ActivityComment", tagID}}, true);
            list_->loadFirstPage(latestSegment());
        } else {
            platform::AnalyticsClient::event("ArticleComment", {{"ArticleComment", targetId_}}, true);
            refreshAll();
        }
    }
    MessageTool::showMessage(reply->message, true);
}

void ComListViewController::requestPostFailed(platform::FormRequest& request)
{
    requests_.hideProgress();
    MessageTool::showMessage(CommentPostForm::failureText(request), true);
}

const std::vector<std::shared_ptr<ComListVO>>& ComListViewController::rowsOf(int section) const
{
    // With hot comments, the hot list is section 0 and the latest is section 1; without them, the
    // latest list moves up to section 0. For example, 3 hot and 0 latest give one section of hot
    // rows, and 0 hot and 5 latest give one section of latest rows.
    if (!hotList().empty())
        return section == 0 ? hotList() : section == 1 ? latestList() : kNoComments;
    return section == 0 ? latestList() : kNoComments;
}

int ComListViewController::numberOfSectionsInTableView(platform::TableView&)
{
    // There are two sections only when both lists have rows; with both empty there is still one
    // empty section.
    return !hotList().empty() && !latestList().empty() ? 2 : 1;
}

int ComListViewController::numberOfRowsInSection(platform::TableView&, int section)
{
    return static_cast<int>(rowsOf(section).size());
}

std::string ComListViewController::titleForHeaderInSection(platform::TableView&, int section)
{
    if (activityMode_ || rowsOf(section).empty())
        return "";
    // Comparing addresses tells the hot rows from the latest, which works because hotList and
    // rowsOf return references to the same vectors.
    return &rowsOf(section) == &hotList() ? "热门评论" : "最新评论";
}

std::shared_ptr<platform::TableViewCell> ComListViewController::cellForRowAtIndexPath(
    platform::TableView& tableView, const platform::IndexPath& indexPath)
{
    // Dequeued before the bounds check, so an out-of-range row still gets a blank cell of its
    // variant.
    auto cell = ComListCell::dequeue(tableView, activityMode_ ? ComListCell::ActivityComment : ComListCell::ArticleComment);
    const auto& rows = rowsOf(indexPath.section);
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(rows.size()))
        return cell;
    const auto& comment = rows[static_cast<std::size_t>(indexPath.row)];
    // The record itself is rewritten, so every later reader of this comment sees the shortened day
    // rather than the full post time.
    comment->ComPostDate = ComListBO::dayOf(comment->ComPostDate);
    // Set on each showing, because a new or reused cell may not hold this screen as its delegate.
    cell->setDelegate(std::weak_ptr<ComListDelegate>(sharedAs<ComListDelegate>()));
    cell->showComment(comment, indexPath);
    return cell;
}

double ComListViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath)
{
    const auto& rows = rowsOf(indexPath.section);
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(rows.size()))
        return ComListCell::kRowHeight;
    // A one-line text adds nothing; a text fitted to 54 points adds 36, giving a row of 105.
    return ComListCell::kRowHeight + ComListCell::heightForMessageString(rows[static_cast<std::size_t>(indexPath.row)]->ComDetail);
}

const void* ComListViewController::recordForRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath)
{
    const auto& rows = rowsOf(indexPath.section);
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(rows.size()))
        return nullptr;
    // The record's address identifies the row's comment and stays valid while the list holds that
    // record.
    return rows[static_cast<std::size_t>(indexPath.row)].get();
}
