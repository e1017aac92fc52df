#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/graphics/TextMeasure.h"
#include "platform/ui/Label.h"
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
