/*
 * Opens a share sheet over the key window and passes a chosen target's share through that sheet.
 * share needs an earlier open and does nothing without one. finishWeibo hands a Weibo result to
 * ActionSheetView together with the item's id.
 */
#include "news/ArticleShareSheet.h"

#include "core/ActionSheetView.h"
#include "core/NewsListVO.h"
#include "core/ShareImage.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

void ArticleShareSheet::open(std::function<void(int index)> choose)
{
    // Each open replaces sheet_, so share always works on the latest sheet.
    sheet_ = ActionSheetView::create("分享至", 0, false);
    sheet_->btnClick = std::move(choose);
    if (auto window = platform::Application::shared().keyWindow())
        window->addSubview(sheet_);
}

void ArticleShareSheet::share(int index, const NewsListVO& item, const std::shared_ptr<platform::ViewController>& showOn,
                              std::shared_ptr<nlohmann::json> contentRef)
{
    // Without an opened sheet, a share does nothing.
    if (!sheet_)
        return;
    auto image = ShareImage::download(item.newsImgSrcUrl);
    sheet_->newsId = item.newsID;
    sheet_->shareToSocialPlatform(index, item.newsTitle, item.newsDescription, image,
                                  item.newsUrl.substr(0, item.newsUrl.find('?')), showOn, std::move(contentRef));
}

void ArticleShareSheet::finishWeibo(const platform::ShareResponse& response, nlohmann::json& contentRef,
                                    const NewsListVO& item)
{
    ActionSheetView::finishShare(response, contentRef, item.newsID);
}
