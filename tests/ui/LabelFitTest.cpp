#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/graphics/ImageContext.h"
#include "platform/graphics/TextMeasure.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewRenderer.h"
#include "tests/ui/LabelDrawing.h"

using namespace platform;

namespace {

// A one-line label that shrinks its text to fit, as the screens make them.
std::shared_ptr<Label> shrinkingLabel(const std::string& text, const Font& font, TextAlignment alignment,
                                      double width, double height, double minimumScale = 0)
{
    auto label = std::make_shared<Label>(Rect{0, 0, width, height});
    label->setText(text);
    label->setFont(font);
    label->setTextAlignment(alignment);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(minimumScale);
    return label;
}

} // namespace

// Widths and sizes of the mall tiles' sold count (15 pt, right aligned, 80.38
// points beside a common price, 32.38 beside ¥16777216.00), the mall
// categories' name (13 pt, centred, 67.25) on a 375-point screen, and the
// loading indicator's message (bold 40, centred): the lengths at which a size
// scaled by the widths alone still drew "…".
TEST(LabelFitTest, AShrinkingLabelDrawsItsWholeTextWithinItsWidth)
{
    struct Case {
        const char* text;
        Font font;
        TextAlignment alignment;
        double width;
        double height;
        double minimumScale;
    };
    const Case cases[] = {
        {"已售1234567", Font::system(15), TextAlignment::Right, 80.38, 18, 0},
        {"已售12345678", Font::system(15), TextAlignment::Right, 80.38, 18, 0},
        {"已售123456789012", Font::system(15), TextAlignment::Right, 80.38, 18, 0},
        {"已售1", Font::system(15), TextAlignment::Right, 32.38, 18, 0},
        {"已售12", Font::system(15), TextAlignment::Right, 32.38, 18, 0},
        {"已售1234", Font::system(15), TextAlignment::Right, 32.38, 18, 0},
        {"山茶油礼盒子们", Font::system(13), TextAlignment::Center, 67.25, 20, 0},
        {"Tea & Oil Gifts", Font::system(13), TextAlignment::Center, 67.25, 20, 0},
        {"霁川山茶油🎁礼盒", Font::system(13), TextAlignment::Center, 67.25, 20, 0},
        {"Loading...", Font::boldSystem(40), TextAlignment::Center, 96, 50, 0},
        {"全长二十四公里，设站十八座", Font::system(17), TextAlignment::Left, 120, 21, 0},
        // Within its minimum scale a label shrinks as far as it must.
        {"已售1234567", Font::system(15), TextAlignment::Right, 80.38, 18, 0.9},
    };
    for (const Case& c : cases) {
        auto label = shrinkingLabel(c.text, c.font, c.alignment, c.width, c.height, c.minimumScale);
        const double size = label->displayedFont().size;
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width) + " at " + std::to_string(size) + " pt");
        EXPECT_LT(size, c.font.size) << "the text is wider than its label at its own size";
        EXPECT_TRUE(label_drawing::drawsItsWholeText(*label));
        // Shrunk no more than it must: a tenth of a point larger is too wide.
        EXPECT_GT(TextMeasure::size(c.text, c.font.withSize(size + 0.1)).width, c.width);
    }
}

TEST(LabelFitTest, ATextThatFitsKeepsItsSizeAndOneTooWideForTheMinimumIsCut)
{
    auto fitting = shrinkingLabel("已售3", Font::system(15), TextAlignment::Right, 80.38, 18);
    EXPECT_EQ(fitting->displayedFont(), Font::system(15));
    EXPECT_TRUE(label_drawing::drawsItsWholeText(*fitting));

    // As on the phone, the minimum scale wins over the width: the text is
    // drawn at the smallest size allowed and cut there.
    auto tooWide = shrinkingLabel("已售1234567890123456", Font::system(15), TextAlignment::Right, 80.38, 18, 0.8);
    EXPECT_DOUBLE_EQ(tooWide->displayedFont().size, 15 * 0.8);
    EXPECT_FALSE(label_drawing::drawsItsWholeText(*tooWide));

    // A label that does not shrink draws its own size, cut.
    auto fixed = shrinkingLabel("已售1234567", Font::system(15), TextAlignment::Right, 80.38, 18);
    fixed->setAdjustsFontSizeToFitWidth(false);
    EXPECT_EQ(fixed->displayedFont(), Font::system(15));
    EXPECT_FALSE(label_drawing::drawsItsWholeText(*fixed));
}

// With no minimum scale a label shrinks to one point and no further, as the
// phone's do: a text too wide even there is drawn at one point and cut, not
// made smaller than anyone could read. The shot draws the size the label
// reports; the texts are long enough to be too wide at one point, or only
// just too wide, so a size below it would fit them.
TEST(LabelFitTest, WithNoMinimumScaleATextTooWideAtOnePointIsDrawnAtOnePointAndCut)
{
    struct Case {
        std::string text;
        Font font;
        TextAlignment alignment;
        double width;
    };
    const std::string digits(400, '8');
    std::string loading;
    for (int n = 0; n < 40; ++n)
        loading += "Loading ";
    const std::string justTooWide = "已售12345678901234567890";
    const double justTooWideAtOnePoint = TextMeasure::size(justTooWide, Font::system(1)).width;
    const Case cases[] = {
        {"已售" + digits, Font::system(15), TextAlignment::Right, 80.38},
        {"山茶油礼盒子们山茶油礼盒子们山茶油礼盒子们山茶油礼盒子们山茶油礼盒子们山茶油礼盒子们山茶油礼盒子们",
         Font::system(13), TextAlignment::Center, 20},
        {loading, Font::boldSystem(40), TextAlignment::Center, 96},
        // Would fit at nine tenths of a point.
        {justTooWide, Font::system(15), TextAlignment::Left, justTooWideAtOnePoint * 0.9},
    };
    constexpr double kScale = 4; // a one-point text is still a few pixels high
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 24) + " in " + std::to_string(c.width));
        ASSERT_GT(TextMeasure::size(c.text, c.font.withSize(1)).width, c.width) << "the case is too wide at one point";
        auto label = shrinkingLabel(c.text, c.font, c.alignment, c.width, 20);
        EXPECT_DOUBLE_EQ(label->displayedFont().size, 1);
        EXPECT_FALSE(label_drawing::drawsItsWholeText(*label)) << "cut";

        // The shot: the label's pixels are its text set at one point in its bounds.
        auto shot = ViewRenderer::image(*label, kScale);
        ImageContext context(label->bounds().size(), kScale);
        context.drawText(c.text, label->bounds(),
                         TextStyle{c.font.withSize(1), label->textColor(), c.alignment, label->lineBreakMode(), 1, true});
        auto atOnePoint = context.makeImage();
        ASSERT_TRUE(shot && atOnePoint);
        int ink = 0;
        int differing = 0;
        for (int y = 0; y < shot->pixelHeight(); ++y) {
            for (int x = 0; x < shot->pixelWidth(); ++x) {
                ink += shot->pixelAt(x, y).alpha > 40;
                differing += shot->pixelAt(x, y).alpha != atOnePoint->pixelAt(x, y).alpha;
            }
        }
        EXPECT_GT(ink, 0) << "the shot shows the text";
        EXPECT_EQ(differing, 0) << "pixels of the shot that differ from the text drawn at one point";
    }
}
