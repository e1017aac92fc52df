#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "local/FoundClassifyVO.h"
#include "local/foundClassifyDelegate.h"
#include "platform/ui/View.h"

namespace platform {
class Control;
}

// The discover tab's grid of local service categories under "身边服务", four
// tiles to a line. With more than four categories a tile "更多分类" takes the
// fourth place, so the first line, all a collapsed row shows, ends with it.
class FoundClassifyView : public platform::View {
public:
    static constexpr int kFirstTileTag = 100;
    static constexpr const char* kMoreName = "更多分类";
    // The bundle picture of the added tile.
    static constexpr const char* kMoreImage = "FoundMoreImg";

    static std::shared_ptr<FoundClassifyView> initWithFrame(const platform::Rect& frame,
                                                            const std::vector<std::shared_ptr<FoundClassifyVO>>& categories);

    // The height of the whole grid of that many categories: its lines of 75
    // points (the added tile counted) under a 40-point header; 100 for four or fewer.
    static double heightForCategories(std::size_t count);

    using View::View;
    std::string className() const override { return "FoundClassifyView"; }

    // A tile's action: the record at the tile's tag less 100, the added tile included.
    void getClassifyDetails(const platform::Control& tile);

    void setDelegate(std::weak_ptr<foundClassifyDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<foundClassifyDelegate> delegate() const { return delegate_.lock(); }
    const std::vector<std::shared_ptr<FoundClassifyVO>>& listClassifyArray() const { return listClassifyArray_; }

private:
    void layOut();

    std::vector<std::shared_ptr<FoundClassifyVO>> listClassifyArray_;
    std::weak_ptr<foundClassifyDelegate> delegate_;
};
