#pragma once

#include <functional>
#include <memory>

#include "platform/ui/RefreshComponent.h"

namespace platform {

// The pull-up load-more strip below a list's last row (below the visible area
// when the content is shorter than the list).
class RefreshFooter : public RefreshComponent {
public:
    // Puts a footer on the scroll view (replacing its earlier one) that calls `onRefresh` on every load.
    static std::shared_ptr<RefreshFooter> attach(ScrollView& scrollView, std::function<void()> onRefresh);

    explicit RefreshFooter(std::function<void()> onRefresh);
    std::string className() const override { return "RefreshFooter"; }

protected:
    double pulledDistance(const ScrollView& scrollView) const override;
    Rect placement(const ScrollView& scrollView) const override;
    void hold(ScrollView& scrollView, bool open) override;

private:
    // The inset the footer holds while it is open.
    double held_ = 0;
};

} // namespace platform
