#pragma once

#include <memory>

#include "local/foundBtnDelegate.h"
#include "platform/ui/View.h"

namespace platform {
class Control;
}

// The discover tab's two entry buttons side by side on a card: the coin store
// on the left (tag 100), the city's activities on the right (tag 101).
class FoundBtnView : public platform::View {
public:
    static constexpr int kCoinStoreTag = 100;
    static constexpr int kCityActivitiesTag = 101;

    static std::shared_ptr<FoundBtnView> initWithFrame(const platform::Rect& frame);

    using View::View;
    std::string className() const override { return "FoundBtnView"; }

    // The buttons' action, by the button's tag; another tag does nothing.
    void getClassifiyDetail(const platform::Control& button);

    void setDelegate(std::weak_ptr<foundBtnDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<foundBtnDelegate> delegate() const { return delegate_.lock(); }

private:
    void layOut();

    std::weak_ptr<foundBtnDelegate> delegate_;
};
