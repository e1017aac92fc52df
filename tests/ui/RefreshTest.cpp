#include <gtest/gtest.h>

#include <memory>

#include "platform/foundation/Clock.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "Touches.h"

using namespace platform;

namespace {

class RefreshTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
        list = std::make_shared<ScrollView>(Rect{0, 0, 375, 400});
        list->setContentSize({375, 880});
        window->addSubview(list);
    }

    // A drag of the finger by `dy` points (down when positive) from the middle of the list.
    void pull(double dy, bool lift = true) { touches::drag(*window, {200, 200}, {200, 200 + dy}, 10, lift); }
    void settle() { Clock::advance(1); }

    std::shared_ptr<Window> window;
    std::shared_ptr<ScrollView> list;
};

} // namespace

TEST_F(RefreshTest, HeaderRefreshesOnceWhenReleasedPastItsHeightAndEndRefreshingClosesIt)
{
    int calls = 0;
    auto header = RefreshHeader::attach(*list, [&] { ++calls; });
    EXPECT_TRUE(header->isHidden());

    pull(40); // not far enough
    settle();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(list->contentOffset().y, 0);

    pull(120, false);
    EXPECT_EQ(header->state(), RefreshState::Pulling);
    EXPECT_EQ(header->stateLabel()->text(), "松开立即刷新");
    EXPECT_FALSE(header->isHidden());
    window->sendTouch({TouchPhase::Ended, {200, 320}});
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(header->stateLabel()->text(), "正在刷新...");
    settle();
    EXPECT_EQ(list->contentOffset().y, -RefreshComponent::kHeight); // held open above the first row
    EXPECT_EQ(list->contentInset().top, RefreshComponent::kHeight);
    EXPECT_EQ(header->frame(), (Rect{0, -60, 375, 60}));

    header->beginRefreshing(); // already refreshing: no second call
    pull(120);
    EXPECT_EQ(calls, 1);

    header->endRefreshing();
    settle();
    EXPECT_FALSE(header->isRefreshing());
    EXPECT_EQ(list->contentInset().top, 0);
    EXPECT_EQ(list->contentOffset().y, 0);
    EXPECT_TRUE(header->isHidden());

    // From code: the callback runs at once and the header scrolls into view.
    header->beginRefreshing();
    EXPECT_EQ(calls, 2);
    settle();
    EXPECT_EQ(list->contentOffset().y, -RefreshComponent::kHeight);
    header->endRefreshing();
    settle();
    EXPECT_EQ(list->contentOffset().y, 0);
}

TEST_F(RefreshTest, HeaderEndingWhileTheReleasedListStillSettlesRestsAtTheTop)
{
    int calls = 0;
    std::shared_ptr<RefreshHeader> header;
    header = RefreshHeader::attach(*list, [&] { ++calls; });
    pull(150);
    ASSERT_EQ(calls, 1);
    header->endRefreshing(); // the reply came before the list settled
    settle();
    EXPECT_EQ(list->contentOffset().y, 0);
    EXPECT_EQ(list->contentInset().top, 0);

    // A callback that ends the refresh at once leaves the list at rest too.
    header = RefreshHeader::attach(*list, [&] {
        ++calls;
        header->endRefreshing();
    });
    pull(150);
    settle();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(list->contentOffset().y, 0);
    EXPECT_EQ(list->contentInset().top, 0);

    // Begun from code and ended before the header has scrolled into view.
    header->beginRefreshing();
    header->endRefreshing();
    settle();
    EXPECT_EQ(list->contentOffset().y, 0);
    EXPECT_EQ(list->contentInset().top, 0);
}

TEST_F(RefreshTest, AttachingAgainReplacesTheEarlierHeaderAndFooter)
{
    int first = 0, second = 0;
    auto old = RefreshHeader::attach(*list, [&] { ++first; });
    old->beginRefreshing();
    auto header = RefreshHeader::attach(*list, [&] { ++second; });
    RefreshFooter::attach(*list, [] {});
    RefreshFooter::attach(*list, [] {});
    int headers = 0, footers = 0;
    for (const auto& sub : list->subviews()) {
        headers += std::dynamic_pointer_cast<RefreshHeader>(sub) != nullptr;
        footers += std::dynamic_pointer_cast<RefreshFooter>(sub) != nullptr;
    }
    EXPECT_EQ(headers, 1);
    EXPECT_EQ(footers, 1);
    EXPECT_EQ(list->contentInset().top, 0); // the detached header gave its inset back
    settle();
    pull(150);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(RefreshTest, FooterLoadsWhenTheListIsDraggedPastItsEnd)
{
    int loads = 0;
    auto footer = RefreshFooter::attach(*list, [&] { ++loads; });

    pull(-100); // from the top: still far from the end
    settle();
    EXPECT_EQ(loads, 0);
    EXPECT_TRUE(footer->isHidden());

    list->setContentOffset({0, 480}); // the last row at the bottom edge
    pull(-40);
    settle();
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(list->contentOffset().y, 480);

    pull(-120, false);
    EXPECT_EQ(footer->state(), RefreshState::Pulling);
    EXPECT_FALSE(footer->isHidden());
    EXPECT_EQ(footer->frame(), (Rect{0, 880, 375, 60})); // right under the last row
    window->sendTouch({TouchPhase::Ended, {200, 80}});
    EXPECT_EQ(loads, 1);
    settle();
    EXPECT_EQ(list->contentOffset().y, 480 + RefreshComponent::kHeight); // held in view under the rows

    // The next page arrives: more content, then the footer ends.
    list->setContentSize({375, 1320});
    footer->endRefreshing();
    settle();
    EXPECT_EQ(list->contentInset().bottom, 0);
    EXPECT_EQ(list->contentOffset().y, 540);
    EXPECT_TRUE(footer->isHidden());
}

TEST_F(RefreshTest, FooterUnderAShortListComesIntoViewWhileLoading)
{
    list->setContentSize({375, 100});
    int loads = 0;
    auto footer = RefreshFooter::attach(*list, [&] { ++loads; });
    pull(-100);
    settle();
    ASSERT_EQ(loads, 1);
    EXPECT_EQ(footer->frame().y, 400); // at the bottom edge, not under the short content
    Rect visible{0, list->contentOffset().y, 375, 400};
    EXPECT_TRUE(visible.intersects(footer->frame()));
    footer->endRefreshing();
    settle();
    EXPECT_EQ(list->contentOffset().y, 0);
    EXPECT_EQ(list->contentInset().bottom, 0);
}
