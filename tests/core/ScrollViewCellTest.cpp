#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CommonInstance.h"
#include "core/ScrollViewCell.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Timer.h"
#include "platform/graphics/Image.h"
#include "tests/server/ServerTest.h"
#include "platform/testing/TempHome.h"
#include "platform/testing/UiDriver.h"
#include "platform/testing/Wait.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

using namespace platform;
using nlohmann::json;
using platform::testing::waitForRequests;

namespace {

constexpr double W = 375;

struct TapRecorder : ScrollViewCellDelegate {
    struct Tap {
        int tag;
        ScrollModel::Lists lists;
    };
    std::vector<Tap> taps;
    void handleImageAction(GestureRecognizer& tap, const ScrollModel::Lists& array) override
    {
        taps.push_back({tap.view() ? tap.view()->tag() : -1, array});
    }
};

class ScrollViewCellTest : public platform::testing::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        CommonInstance::reset();
        const Color colours[] = {Color::red(), Color::green(), Color::blue()};
        for (int i = 0; i < 3; ++i)
            server.setReply("/" + std::to_string(i + 1) + ".png", 200, Image::filled(2, 2, colours[i])->pngData(),
                            "image/png");
        window->makeKeyAndVisible();
        cell->setFrame({0, 0, W, W * 9 / 16});
        window->addSubview(cell);
        cell->setDelegate(recorder);
    }

    // Banners numbered from 1, each with every key unless `skip` names one to leave out.
    json banners(int count, const std::string& skip = "") const
    {
        json list = json::array();
        for (int i = 1; i <= count; ++i) {
            json banner = {{"Image", url("/" + std::to_string((i - 1) % 3 + 1) + ".png")},
                           {"Title", "banner " + std::to_string(i)},
                           {"Url", "page" + std::to_string(i)},
                           {"IsCollect", i % 2},
                           {"TypeIndex", i}};
            banner.erase(skip);
            list.push_back(banner);
        }
        return list;
    }

    std::shared_ptr<ScrollModel> show(const json& list)
    {
        auto model = std::make_shared<ScrollModel>(list);
        cell->setScrollModel(model);
        return model;
    }

    // One advance of the carousel: up to the next tick and the end of its slide.
    void tick()
    {
        double untilTick = cell && cell->timer() ? cell->timer()->fireDate() - Clock::now()
                                                 : ScrollViewCell::kScrollInterval;
        Clock::advance(untilTick + ScrollViewCell::kSlideDuration);
    }

    std::vector<std::shared_ptr<View>> pages() const { return cell->scrollView()->subviews(); }
    double offset() const { return cell->scrollView()->contentOffset().x; }
    std::string caption() const { return cell->introductionLabel()->text(); }
    int dot() const { return cell->pageControl()->currentPage(); }

    platform::testing::TempHome home;
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<ScrollViewCell> cell = BaseCollectionViewCell::create<ScrollViewCell>();
    std::shared_ptr<TapRecorder> recorder = std::make_shared<TapRecorder>();
    platform::testing::UiDriver ui;
};

} // namespace

TEST_F(ScrollViewCellTest, PagesWrapTheBannersWithCopiesAtBothEnds)
{
    show(banners(3));
    ASSERT_TRUE(waitForRequests());
    auto shown = pages();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(cell->scrollView()->contentSize(), (Size{5 * W, W * 9 / 16}));
    EXPECT_EQ(offset(), W);
    // Third, first, second, third, first; only the real pages carry tags and take taps.
    const Image::Pixel red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    const Image::Pixel expected[] = {blue, red, green, blue, red};
    const int tags[] = {0, 201, 202, 203, 0};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        auto page = std::dynamic_pointer_cast<ImageView>(shown[i]);
        ASSERT_TRUE(page && page->image());
        EXPECT_EQ(page->image()->pixelAt(0, 0), expected[i]);
        EXPECT_EQ(page->frame(), (Rect{i * W, 0, W, W * 9 / 16}));
        EXPECT_EQ(page->tag(), tags[i]);
        EXPECT_EQ(page->gestureRecognizers().size(), tags[i] ? 1u : 0u);
    }
    EXPECT_EQ(cell->pageControl()->numberOfPages(), 3);
    EXPECT_EQ(caption(), "    banner 1");
}

TEST_F(ScrollViewCellTest, AdvancesEveryThreeSecondsAndWrapsWithoutAJump)
{
    show(banners(3));
    Clock::advance(2.9);
    EXPECT_EQ(offset(), W);
    Clock::advance(0.1);
    EXPECT_EQ(offset(), 2 * W) << "the slide starts at 3 s";
    EXPECT_EQ(dot(), 0) << "the dots follow once the slide ends";
    Clock::advance(ScrollViewCell::kSlideDuration);
    std::vector<int> dots{dot()};
    for (int i = 0; i < 3; ++i) {
        tick();
        dots.push_back(dot());
        EXPECT_EQ(caption(), "    banner " + std::to_string(dot() + 1));
    }
    EXPECT_EQ(dots, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(offset(), 2 * W);

    show(banners(1));
    tick();
    EXPECT_EQ(offset(), W) << "a single banner slides onto its copy and back";
    EXPECT_EQ(dot(), 0);
    EXPECT_EQ(cell->pageControl()->numberOfPages(), 1);
}

TEST_F(ScrollViewCellTest, KeepsTheLastFiveBannersInTheModelToo)
{
    auto model = show(banners(7));
    for (const auto& list : model->dataSourceArray)
        EXPECT_EQ(list.size(), 5u);
    EXPECT_EQ(ScrollModel::entry(model->dataSourceArray, ScrollModel::kIds, 0), 3);
    EXPECT_EQ(pages().size(), 7u);
    EXPECT_EQ(caption(), "    banner 3");

    // Banners without some keys still hold one slot each, and lose the same first ones.
    json list = banners(7, "IsCollect");
    for (int i = 2; i < 6; ++i)
        list[i].erase("Title");
    model = show(list);
    for (const auto& kept : model->dataSourceArray)
        EXPECT_EQ(kept.size(), 5u);
    EXPECT_EQ(caption(), "");
    EXPECT_EQ(ScrollModel::entry(model->dataSourceArray, ScrollModel::kTitles, 4), "banner 7");
    EXPECT_EQ(ScrollModel::entry(model->dataSourceArray, ScrollModel::kIds, 4), 7);
}

TEST_F(ScrollViewCellTest, TapReportsTheBannerToTheDelegate)
{
    show(banners(3));
    tick();
    ASSERT_TRUE(ui.tapAt({W / 2, 50}));
    ASSERT_EQ(recorder->taps.size(), 1u);
    EXPECT_EQ(recorder->taps[0].tag, 202);
    ASSERT_EQ(recorder->taps[0].lists.size(), 5u);
    EXPECT_EQ(recorder->taps[0].lists[ScrollModel::kLinks][1], "page2");
    EXPECT_EQ(recorder->taps[0].lists[ScrollModel::kIds][1], 2);
}

TEST_F(ScrollViewCellTest, ABannerWithoutTitleOrLinkShowsAndOpensNothingAndTheOthersKeepTheirOwn)
{
    // The second banner has no title and no link; the third has both.
    json list = banners(3);
    list[1].erase("Title");
    list[1].erase("Url");
    show(list);
    tick();
    EXPECT_EQ(dot(), 1);
    EXPECT_EQ(caption(), "") << "the third banner's title does not slide onto the second";
    ASSERT_TRUE(ui.tapAt({W / 2, 50}));
    EXPECT_TRUE(recorder->taps.empty()) << "the third banner's link does not slide onto the second";

    tick();
    EXPECT_EQ(dot(), 2);
    EXPECT_EQ(caption(), "    banner 3");
    ASSERT_TRUE(ui.tapAt({W / 2, 50}));
    ASSERT_EQ(recorder->taps.size(), 1u);
    EXPECT_EQ(recorder->taps[0].tag, 203);
    EXPECT_EQ(recorder->taps[0].lists[ScrollModel::kLinks][2], "page3");
}

TEST_F(ScrollViewCellTest, EmptyBannerListShowsNothingAndDoesNotAdvance)
{
    show(banners(2));
    for (const auto& list : {json::array(), json()}) {
        show(list);
        EXPECT_FALSE(cell->pageControl()->showsDots());
        EXPECT_EQ(caption(), "");
        EXPECT_EQ(pages().size(), 2u);
        EXPECT_FALSE(cell->timer());
        tick();
        EXPECT_EQ(offset(), W);
        ASSERT_TRUE(ui.tapAt({W / 2, 50}));
    }
    cell->setScrollModel(std::make_shared<ScrollModel>());
    cell->setScrollModel(nullptr);
    EXPECT_EQ(pages().size(), 2u);
    EXPECT_TRUE(recorder->taps.empty());
}

TEST_F(ScrollViewCellTest, TimerEndsWithTheCellOrItsModel)
{
    show(banners(3));
    std::weak_ptr<Timer> first = cell->timer();
    ASSERT_TRUE(first.lock() && first.lock()->isValid());
    show(banners(2));
    EXPECT_TRUE(first.expired() || !first.lock()->isValid());
    std::weak_ptr<Timer> second = cell->timer();
    ASSERT_TRUE(second.lock());

    std::weak_ptr<ScrollViewCell> weakCell = cell;
    cell->removeFromSuperview();
    cell.reset();
    EXPECT_TRUE(weakCell.expired()) << "the timer does not keep the cell alive";
    EXPECT_TRUE(second.expired() || !second.lock()->isValid());
    tick();
}

TEST_F(ScrollViewCellTest, DraggingPausesTheAdvanceUntilThreeSecondsAfterLifting)
{
    show(banners(3));
    ASSERT_TRUE(ui.pan({300, 50}, {100, 50}, 10, 0.2, false));
    EXPECT_FALSE(cell->timer());
    Clock::advance(5);
    window->sendTouch({TouchPhase::Ended, {100, 50}});
    Clock::advance(ScrollView::kSettleDuration);
    EXPECT_EQ(offset(), 2 * W);
    EXPECT_EQ(dot(), 1);
    EXPECT_EQ(caption(), "    banner 2");
    ASSERT_TRUE(cell->timer());
    Clock::advance(2.5);
    EXPECT_EQ(offset(), 2 * W);
    Clock::advance(1.2);
    EXPECT_EQ(offset(), 3 * W);
    EXPECT_EQ(dot(), 2);
}
