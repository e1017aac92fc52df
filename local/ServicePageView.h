#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "local/FoundClassifyVO.h"
#include "local/ServiceLinkGroup.h"
#include "local/servicePageDelegate.h"
#include "platform/ui/View.h"

namespace platform {
class Button;
}

// The grid of one group of service links: the group's name over a divider,
// then the links' icons with their names, four to a row. A tap on an icon
// hands its link to the delegate. The services tab and the government window
// stack one grid per group in a single table row.
class ServicePageView : public platform::View {
public:
    // The grid of the group, fully laid out in `frame`; its caller gives it the
    // height heightForLinks() answers and then its delegate.
    static std::shared_ptr<ServicePageView> create(const platform::Rect& frame, const ServiceLinkGroup& group);

    using View::View;
    std::string className() const override { return "ServicePageView"; }

    // The height a grid of that many links takes: its rows of 75 points under
    // a 40-point title.
    static double heightForLinks(std::size_t links);
    // The height of all the groups stacked; 0 without groups.
    static double heightForGroups(const std::vector<ServiceLinkGroup>& groups);
    // Stacks one grid per group on `row`, each `width` wide with `delegate` for
    // its taps, then a divider at the bottom, 10 points in from both sides of the row.
    static void stackGroups(platform::View& row, const std::vector<ServiceLinkGroup>& groups, double width,
                            const std::weak_ptr<servicePageDelegate>& delegate);

    // The buttons' action: the link at the button's tag less 100.
    void getClassifyDetails(const platform::Button& button);

    void setDelegate(std::weak_ptr<servicePageDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<servicePageDelegate> delegate() const { return delegate_.lock(); }
    void setListServiceArray(std::vector<std::shared_ptr<FoundClassifyVO>> links) { listServiceArray_ = std::move(links); }
    const std::vector<std::shared_ptr<FoundClassifyVO>>& listServiceArray() const { return listServiceArray_; }

    static constexpr int kFirstButtonTag = 100;

private:
    void layOut(const ServiceLinkGroup& group);

    std::vector<std::shared_ptr<FoundClassifyVO>> listServiceArray_;
    std::weak_ptr<servicePageDelegate> delegate_;
};
