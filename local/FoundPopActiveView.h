#pragma once

#include <memory>
#include <vector>

#include "local/FoundActiveVO.h"
#include "local/foundActiveDelegate.h"
#include "platform/ui/View.h"

namespace platform {
class Control;
}

// The discover tab's hot activities under "热门活动": one row per activity
// with its picture, title, description and venue.
class FoundPopActiveView : public platform::View {
public:
    static constexpr int kFirstRowTag = 100;

    static std::shared_ptr<FoundPopActiveView> initWithFrame(const platform::Rect& frame,
                                                             const std::vector<std::shared_ptr<FoundActiveVO>>& activities);

    using View::View;
    std::string className() const override { return "FoundPopActiveView"; }

    // A row's action: the activity at the row's tag less 100.
    void getFoundActiveDetails(const platform::Control& row);

    void setDelegate(std::weak_ptr<foundActiveDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<foundActiveDelegate> delegate() const { return delegate_.lock(); }
    const std::vector<std::shared_ptr<FoundActiveVO>>& listActiveArray() const { return listActiveArray_; }

private:
    void layOut();

    std::vector<std::shared_ptr<FoundActiveVO>> listActiveArray_;
    std::weak_ptr<foundActiveDelegate> delegate_;
};
