#pragma once

#include <functional>
#include <memory>

#include "platform/ui/RefreshComponent.h"

namespace platform {

// The pull-down refresh strip above a list's first row.
class RefreshHeader : public RefreshComponent {
public:
    // Puts a header on the scroll view (replacing its earlier one) that calls `onRefresh` on every refresh.
    static std::shared_ptr<RefreshHeader> attach(ScrollView& scrollView, std::function<void()> onRefresh);

    explicit RefreshHeader(std::function<void()> onRefresh);
    std::string className() const override { return "RefreshHeader"; }

protected:
    double pulledDistance(const ScrollView& scrollView) const override;
    Rect placement(const ScrollView& scrollView) const override;
    void hold(ScrollView& scrollView, bool open) override;
};

} // namespace platform
