#include "news/PerComViewController.h"

#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/LoginViewController.h"
#include "core/MessageTool.h"
#include "core/RQAppDelegate.h"
#include "core/UIImageView_WebCache.h"
#include "core/UrlValue.h"
#include "core/UserActionReply.h"
#include "news/ComListBO.h"
#include "news/CommentPostForm.h"
#include "news/PerComCell.h"
#include "news/ReplyView.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/TextMeasure.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"

using platform::Color;
using platform::Font;
using platform::Rect;

namespace {

// A reply page is shown this long after it arrives.
constexpr double kReplyShowDelay = 1.0;
// The status bar and the navigation bar.
constexpr double kThreadBarsHeight = 64;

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
    if (!comListVO)
        comListVO = std::make_shared<ComListVO>();

    const platform::Size screen = platform::Device::screenSize();
    perComTableView_ = std::make_shared<platform::TableView>(Rect{0, 0, screen.width, screen.height - 60});
    perComTableView_->setDataSource(sharedAs<platform::TableViewDataSource>());
    perComTableView_->setDelegate(sharedAs<platform::TableViewDelegate>());
    perComTableView_->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    perComTableView_->setAllowsSelection(false);
    // The header begins under the status and navigation bars, which the table spans.
    perComTableView_->setContentInset({kThreadBarsHeight, 0, 0, 0});
    perComTableView_->setContentOffset({0, -kThreadBarsHeight});
    view()->addSubview(perComTableView_);
    replyButton_ = std::make_shared<platform::Button>(Rect{10, screen.height - 50, 300, 40});
    replyButton_->setBackgroundImage(platform::Image::named("InPutCom"));
    std::weak_ptr<PerComViewController> weak = std::static_pointer_cast<PerComViewController>(shared_from_this());
    replyButton_->addAction(platform::ControlEvent::TouchUpInside, [weak](platform::Control&) {
        if (auto self = weak.lock())
            self->CommentsAction();
    });
    view()->addSubview(replyButton_);

    perComTableView_->setTableHeaderView(makeHeader());
    footer_ = platform::RefreshFooter::attach(*perComTableView_, platform::weakCall(this, &PerComViewController::footerRereshing));
    header_ = platform::RefreshHeader::attach(*perComTableView_, platform::weakCall(this, &PerComViewController::headerRereshing));
    header_->beginRefreshing();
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

    auto date = makeThreadHeaderLabel({width - 135, 10, 115, 21}, Font::system(15), grey);
    date->setNumberOfLines(1);
    date->setTextAlignment(platform::TextAlignment::Right);
    date->setText(comListVO->ComPostDate);
    header->addSubview(date);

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
    page_ = 1;
    ++generation_;
    requestReplies();
}

void PerComViewController::footerRereshing()
{
    ++page_;
    requestReplies();
}

void PerComViewController::requestReplies()
{
    requests_.showProgress();
    auto id = UrlValue::inPath(comListVO->ComIdx);
    if (!id) {
        repliesFailed("系统错误");
        return;
    }
    const std::string url = platform::Settings::value("CmsWebApiBaseUrl") + "CommentApi/GetComments/" + *id +
                            "?TypeValue=" + CommentPostForm::kReplyType + "&Page=" + std::to_string(page_) +
                            "&PageSize=" + std::to_string(kPageSize) + "&IsHot=0";
    auto request = ConnectionManager::getFormDataRequestOfEscapedUrl(url);
    request->setRequestMethod("GET");
    request->userInfo = {{"page", page_}, {"generation", generation_}};
    request->onFinished = platform::weakCall(this, &PerComViewController::requestRepliesFinished);
    request->onFailed = platform::weakCall(this, &PerComViewController::requestRepliesFailed);
    requests_.add(request);
    request->startAsynchronous();
}

void PerComViewController::requestRepliesFinished(platform::FormRequest& request)
{
    auto replies = ComListBO::getComListData(request.responseString());
    const int generation = platform::json::intValue(platform::json::member(request.userInfo, "generation"));
    const int page = platform::json::intValue(platform::json::member(request.userInfo, "page"));
    std::weak_ptr<PerComViewController> weak = std::static_pointer_cast<PerComViewController>(shared_from_this());
    platform::MainQueue::postAfter(kReplyShowDelay, [weak, generation, page, replies = std::move(replies)]() mutable {
        if (auto self = weak.lock())
            self->showPage(generation, page, std::move(replies));
    });
}

void PerComViewController::showPage(int generation, int page, std::vector<std::shared_ptr<ComListVO>> replies)
{
    if (generation == generation_) {
        if (page == 1)
            replies_.clear();
        replies_.insert(replies_.end(), replies.begin(), replies.end());
    }
    requests_.hideProgress();
    perComTableView_->reloadData();
    endRefreshing();
}

void PerComViewController::requestRepliesFailed(platform::FormRequest& request)
{
    if (platform::json::intValue(platform::json::member(request.userInfo, "generation")) != generation_) {
        endRefreshing();
        return;
    }
    repliesFailed(request.error().code == platform::RequestError::kUnableToBuild ? "系统错误" : "操作失败");
}

void PerComViewController::repliesFailed(const char* message)
{
    if (page_ >= 2)
        --page_;
    endRefreshing();
    requests_.hideProgress();
    MessageTool::showMessage(message, true);
}

void PerComViewController::endRefreshing()
{
    footer_->endRefreshing();
    header_->endRefreshing();
}

void PerComViewController::CommentsAction()
{
    if (!CommonInstance::instance().isLogin) {
        if (auto stack = navigationController())
            stack->pushViewController(std::make_shared<LoginViewController>(), true);
        return;
    }
    const Color theme = RQAppDelegate::getChooseColor();
    ReplyView::show(sharedAs<ReplyDelegate>(), "评 论", theme, theme, theme);
}

void PerComViewController::replyBackAction(platform::Button& sendButton)
{
    auto text = ReplyView::takeText(sendButton);
    if (!text)
        return;
    CommentPostForm::start(requests_, comListVO->ComIdx, CommentPostForm::kReplyType, *text, platform::weakCall(this, &PerComViewController::requestPostFinished),
                           platform::weakCall(this, &PerComViewController::requestPostFailed));
}

void PerComViewController::requestPostFinished(platform::FormRequest& request)
{
    auto reply = CommentPostForm::readAnswer(requests_, request);
    if (!reply)
        return;
    if (reply->hasResult)
        headerRereshing();
    MessageTool::showMessage(reply->message, true);
}

void PerComViewController::requestPostFailed(platform::FormRequest& request)
{
    requests_.hideProgress();
    MessageTool::showMessage(CommentPostForm::failureText(request), true);
}

int PerComViewController::numberOfRowsInSection(platform::TableView&, int) { return static_cast<int>(replies_.size()); }

std::shared_ptr<platform::TableViewCell> PerComViewController::cellForRowAtIndexPath(platform::TableView& tableView,
                                                                                     const platform::IndexPath& indexPath)
{
    auto cell = PerComCell::dequeue(tableView);
    const auto& reply = replies_.at(static_cast<std::size_t>(indexPath.row));
    reply->ComPostDate = ComListBO::dayOf(reply->ComPostDate);
    cell->showReply(*reply);
    return cell;
}

double PerComViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(replies_.size()))
        return PerComCell::heightForMessageString("");
    return PerComCell::heightForMessageString(replies_[static_cast<std::size_t>(indexPath.row)]->ComDetail);
}
