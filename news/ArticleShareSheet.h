#pragma once

#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

class ActionSheetView;
struct NewsListVO;

namespace platform {
class ViewController;
struct ShareResponse;
} // namespace platform

// The share of an article or a live report: the share sheet "分享至" over the
// key window, and the share of the chosen target with the item's title,
// summary and picture and the page's address without any query (never the
// reader's session token).
class ArticleShareSheet {
public:
    // Opens a new sheet; the chosen target's index goes to `choose`, which
    // must not keep its screen alive.
    void open(std::function<void(int index)> choose);
    // Shares the item to the target at `index` of the open sheet; the share
    // client's Weibo editor shows over `showOn`, which hears its result.
    void share(int index, const NewsListVO& item, const std::shared_ptr<platform::ViewController>& showOn,
               std::shared_ptr<nlohmann::json> contentRef);
    // A Weibo share's result, with the share event of the item.
    static void finishWeibo(const platform::ShareResponse& response, nlohmann::json& contentRef, const NewsListVO& item);

private:
    std::shared_ptr<ActionSheetView> sheet_;
};
