#pragma once

#include <memory>
#include <vector>

#include "core/NewsListVO.h"
#include "local/foundNewsDelegate.h"
#include "platform/ui/View.h"

namespace platform {
class Control;
}

// The discover tab's block of recommended news: a "推荐新闻" header with a
// "more" button, then one tile per article (picture over title) in a row.
class NewsView : public platform::View {
public:
    static constexpr int kFirstTileTag = 100;

    // The block laid out in `frame` for the articles, every one of them.
    static std::shared_ptr<NewsView> initWithFrame(const platform::Rect& frame,
                                                   const std::vector<std::shared_ptr<NewsListVO>>& records);

    using View::View;
    std::string className() const override { return "NewsView"; }

    // A tile's action: the article at the tile's tag less 100.
    void getNewsDetails(const platform::Control& tile);
    // The "more" button's action.
    void getMoreData();

    void setDelegate(std::weak_ptr<foundNewsDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<foundNewsDelegate> delegate() const { return delegate_.lock(); }
    const std::vector<std::shared_ptr<NewsListVO>>& listDataArray() const { return listDataArray_; }

private:
    void layOut();

    std::weak_ptr<foundNewsDelegate> delegate_;
    std::vector<std::shared_ptr<NewsListVO>> listDataArray_;
};
