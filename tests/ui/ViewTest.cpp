/*
 * Checks View and Button behaviour with no drawing: how subviews are owned and ordered, how frames
 * follow transforms and points convert through bounds origins, which view a hit test picks, when
 * animations finish on the test clock, and where a Button lays out its title and image under edge
 * insets. The table-driven tests rebuild their views for each case, except the hit-test cases,
 * which share one tree and reset its state before every case. The animation test moves time only
 * through Clock::advance, so completions fire at exact, repeatable times.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/foundation/Clock.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using namespace platform;

TEST(ViewTest, SuperviewOwnsSubviewsAndOrderFollowsInsertion)
{
    auto parent = std::make_shared<View>(Rect{0, 0, 100, 100});
    auto a = std::make_shared<View>();
    auto b = std::make_shared<View>();
    auto c = std::make_shared<View>();
    a->setTag(1);
    b->setTag(2);
    c->setTag(3);
    parent->addSubview(a);
    parent->addSubview(b);
    // Index 0 is the back of the stack: c goes behind a and b, and the vector runs from back to
    // front, so bringSubviewToFront moves c to the end.
    parent->insertSubview(c, 0);
    EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<View>>{c, a, b}));
    parent->bringSubviewToFront(c);
    EXPECT_EQ(parent->subviews().back(), c);
    // After bringing c to the front the order is {a, b, c}; swapping indices 0 and 2 gives {c, b,
    // a}.
    parent->exchangeSubviews(0, 2);
    EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<View>>{c, b, a}));
    EXPECT_EQ(parent->viewWithTag(2), b);
    EXPECT_EQ(b->superview(), parent);

    // Moving a view to another superview takes it from the first.
    auto other = std::make_shared<View>();
    // b starts in parent's three subviews; adding it to other leaves parent with two.
    other->addSubview(b);
    EXPECT_EQ(parent->subviews().size(), 2u);
    EXPECT_EQ(b->superview(), other);

    std::weak_ptr<View> weakA = a;
    a.reset();
    EXPECT_FALSE(weakA.expired()); // still held by its superview
    // Dropping the parent frees a, its last owner, while c, still held here, loses its superview
    // instead of keeping the parent alive.
    parent.reset();
    EXPECT_TRUE(weakA.expired());
    EXPECT_EQ(c->superview(), nullptr);
}

TEST(ViewTest, FrameFollowsTransformAndPointsConvertThroughOffsets)
{
    auto root = std::make_shared<View>(Rect{0, 0, 375, 667});
    auto panel = std::make_shared<View>(Rect{0, 99, 375, 568});
    root->addSubview(panel);
    // The transform moves the frame but not the bounds: y 99 - 667 = -568, size unchanged.
    panel->setTransform(AffineTransform::translation(0, -667));
    EXPECT_EQ(panel->frame(), (Rect{0, -568, 375, 568}));
    EXPECT_EQ(panel->bounds().size(), (Size{375, 568}));
    panel->setTransform(AffineTransform::identity());
    EXPECT_EQ(panel->frame(), (Rect{0, 99, 375, 568}));

    // A bounds origin (a scroll offset) shifts the content under the view.
    auto content = std::make_shared<View>(Rect{10, 400, 50, 50});
    panel->addSubview(content);
    panel->setBounds({0, 300, 375, 568});
    // Content at y 400 under a bounds origin of 300 sits at 100 in the panel, plus the panel's 99
    // gives 199; x stays 10. Root's frame starts at 0, 0, so this is also a point in root's space.
    EXPECT_EQ(content->convertPointTo({0, 0}, nullptr), (Point{10, 199}));
    // The reverse trip: 15 - 10 = 5 and 210 - 199 = 11.
    EXPECT_EQ(root->convertPointTo({15, 210}, content.get()), (Point{5, 11}));
}

TEST(ViewTest, HitTestingTakesTheFrontmostVisibleTouchableView)
{
    auto root = std::make_shared<View>(Rect{0, 0, 200, 200});
    auto back = std::make_shared<View>(Rect{0, 0, 200, 200});
    auto front = std::make_shared<View>(Rect{50, 50, 100, 100});
    auto label = std::make_shared<Label>(Rect{60, 60, 20, 20}); // labels take no touches
    root->addSubview(back);
    root->addSubview(front);
    // The label lies at 110 to 130 in root's space, so the point 115, 115 falls on it.
    front->addSubview(label);

    struct Case {
        const char* what;
        std::function<void()> setup;
        Point point;
        std::shared_ptr<View> expected;
    } cases[] = {
        {"front-most wins", [] {}, {100, 100}, front},
        {"label passes the touch to its superview", [] {}, {115, 115}, front},
        {"outside the front view", [] {}, {10, 10}, back},
        {"hidden view is skipped", [&] { front->setHidden(true); }, {100, 100}, back},
        {"transparent view is skipped", [&] { front->setAlpha(0); }, {100, 100}, back},
        {"untouchable view is skipped", [&] { front->setUserInteractionEnabled(false); }, {100, 100}, back},
        {"outside the root", [] {}, {250, 10}, nullptr},
    };
    // Each setup changes the shared front view, so its hidden, alpha and interaction state is
    // reset first; without this, one case would carry over into the next.
    for (auto& c : cases) {
        front->setHidden(false);
        front->setAlpha(1);
        front->setUserInteractionEnabled(true);
        c.setup();
        EXPECT_EQ(root->hitTest(c.point), c.expected) << c.what;
    }
}

TEST(ViewTest, AnimationShowsFinalValuesAndCompletesOnTheClock)
{
    auto view = std::make_shared<View>(Rect{0, 0, 10, 10});
    std::vector<double> finished;
    // The block's changes show at once as final values; only the completion waits for the
    // 0.5-second duration.
    View::animate(0.5, [&] {
        view->setFrame({100, 0, 10, 10});
        view->setAlpha(0);
    }, [&](bool done) {
        EXPECT_TRUE(done);
        finished.push_back(Clock::now());
    });
    EXPECT_EQ(view->frame().x, 100);
    EXPECT_EQ(view->alpha(), 0);
    double start = Clock::now();
    // Just short of the duration the completion has not run; the next 0.01 reaches it exactly, and
    // the completion records the clock at that moment.
    Clock::advance(0.49);
    EXPECT_TRUE(finished.empty());
    Clock::advance(0.01);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_DOUBLE_EQ(finished[0] - start, 0.5);
}

TEST(ViewTest, ButtonShowsStateTitlesWithNormalFallback)
{
    auto button = std::make_shared<Button>(Rect{0, 0, 100, 40});
    // With no state given the title is for the normal state, which every other state falls back
    // to.
    button->setTitle("选 择");
    button->setTitle("完 成", ControlState::Selected);
    EXPECT_EQ(button->currentTitle(), "选 择");
    button->setSelected(true);
    EXPECT_EQ(button->currentTitle(), "完 成");
    EXPECT_EQ(button->titleLabel()->text(), "完 成");
    button->setEnabled(false); // selected | disabled has no title of its own
    EXPECT_EQ(button->currentTitle(), "选 择");
}

TEST(ViewTest, AButtonsInsetsMoveItsImageAndTitleAndNeverShrinkThem)
{
    // A 20 x 10 image and a title as wide as the label makes it, side by side
    // in a 200 x 40 button; each part keeps its size, and its insets move it:
    // the whole amount where the pair is aligned to that side, half of it
    // where the pair is centred.
    struct Case {
        const char* what;
        ContentHorizontalAlignment alignment;
        EdgeInsets content, image, title;
        double imageX, imageY, titleShift;
    };
    const Case cases[] = {
        {"centred, no insets", ContentHorizontalAlignment::Center, {}, {}, {}, 0, 15, 0},
        {"centred: a left inset moves by half", ContentHorizontalAlignment::Center, {}, {0, 60, 0, 0}, {}, 30, 15, 0},
        {"centred: the image put right of the title, the title left of the image",
         ContentHorizontalAlignment::Center, {}, {0, 50, 0, -50}, {0, -20, 0, 20}, 50, 15, -20},
        {"centred: top and bottom move it by half their difference", ContentHorizontalAlignment::Center, {},
         {4, 0, 0, 0}, {0, 0, 6, 0}, 0, 17, 0},
        {"left aligned: a left inset moves by its whole amount", ContentHorizontalAlignment::Left, {},
         {0, 60, 0, 0}, {0, -13, 0, 0}, 60, 15, -13},
        {"right aligned: a right inset moves left by its whole amount", ContentHorizontalAlignment::Right, {},
         {0, 0, 0, 30}, {}, -30, 15, 0},
        {"the content insets move the pair", ContentHorizontalAlignment::Left, {10, 8, 0, 0}, {}, {}, 8, 20, 8},
        {"an inset larger than the image keeps its size", ContentHorizontalAlignment::Center, {},
         {30, 0, 30, 0}, {}, 0, 15, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto button = std::make_shared<Button>(Rect{0, 0, 200, 40});
        button->setTitle("买");
        button->setImage(Image::filled(20, 10, Color::black()));
        button->setContentHorizontalAlignment(c.alignment);
        // Where the pair starts with no insets.
        button->layoutIfNeeded();
        // The title's width is read from a layout with no insets, so the expected positions below
        // can be worked out from the pair's starting x.
        const double titleWidth = button->titleLabel()->frame().width;
        const double pair = 20 + titleWidth;
        // For centred content the pair starts at (200 - pair) / 2: an inset of 60 on the left then
        // moves the image 30, and left 50 with right -50 moves it (50 + 50) / 2 = 50.
        const double start = c.alignment == ContentHorizontalAlignment::Left    ? 0
                             : c.alignment == ContentHorizontalAlignment::Right ? 200 - pair
                                                                                : (200 - pair) / 2;
        button->setContentEdgeInsets(c.content);
        button->setImageEdgeInsets(c.image);
        button->setTitleEdgeInsets(c.title);
        button->layoutIfNeeded();
        // The image sits (40 - 10) / 2 = 15 down before insets; with content insets of top 10 and
        // left 8 the room is 30 high from y 10, so it sits at 10 + 10 = 20 and starts at x 8.
        // Exact equality is expected, so no rounding may creep in.
        EXPECT_EQ(button->imageView()->frame(), (Rect{start + c.imageX, c.imageY, 20, 10}));
        const Rect title = button->titleLabel()->frame();
        EXPECT_EQ(title.x, start + 20 + c.titleShift);
        EXPECT_EQ(title.width, titleWidth);
    }
}

TEST(ViewTest, AnImageLargerThanItsButtonIsScaledDownIntoItsContentRectangle)
{
    // As on the phone: an image that the content rectangle (the button less
    // its content insets) cannot hold is scaled down into it, its proportions
    // kept; a smaller one keeps its size; the image's insets only move it.
    struct Case {
        const char* what;
        Size image;
        EdgeInsets content, inset;
        Rect shown;
    };
    const Case cases[] = {
        {"a wide picture on a round 70 x 70 button (the avatar)", {150, 110}, {}, {}, {0, 28 / 3.0, 70, 154 / 3.0}},
        {"a tall picture", {40, 140}, {}, {}, {25, 0, 20, 70}},
        {"the content insets make the room smaller", {150, 110}, {10, 10, 10, 10}, {}, {10, 10 + 20 / 3.0, 50, 110 / 3.0}},
        {"an image inset moves the scaled image, half its amount while centred", {150, 110}, {}, {0, 20, 0, 0},
         {10, 28 / 3.0, 70, 154 / 3.0}},
        {"as wide as the button: kept", {70, 35}, {}, {}, {0, 17.5, 70, 35}},
        {"a smaller image keeps its size", {30, 20}, {}, {}, {20, 25, 30, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto button = std::make_shared<Button>(Rect{0, 0, 70, 70});
        // A 150 x 110 image in 70 x 70 scales by 70 / 150 to a height of 154 / 3, centred at y (70
        // - 154 / 3) / 2 = 28 / 3. With content insets of 10 the room is 50 x 50, a scale of one
        // third, so the height is 110 / 3 at y 10 + 20 / 3. A 30 x 20 image fits as it is and is
        // centred at 20, 25.
        button->setImage(Image::filled(static_cast<int>(c.image.width), static_cast<int>(c.image.height), Color::black()));
        button->setContentEdgeInsets(c.content);
        button->setImageEdgeInsets(c.inset);
        button->layoutIfNeeded();
        const Rect shown = button->imageView()->frame();
        // A tolerance is used because the expected thirds cannot be held exactly in a double.
        EXPECT_NEAR(shown.x, c.shown.x, 1e-9);
        EXPECT_NEAR(shown.y, c.shown.y, 1e-9);
        EXPECT_NEAR(shown.width, c.shown.width, 1e-9);
        EXPECT_NEAR(shown.height, c.shown.height, 1e-9);
    }
}
