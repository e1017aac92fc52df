// Buttons with a picture, reached with the runner's own commands and looked at
// in the screen's picture: an arrow beside its title is drawn at its own size
// where the phone puts it, in its button's tint where it is a template; a
// picture larger than its button, the avatar, is scaled down into it whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandInterpreter.h"
#include "core/RQAppDelegate.h"
#include "devserver/SampleRoutes.h"
#include "mall/DuzedudaZozaSearchResultSectionHeaderView.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageContext.h"
#include "platform/graphics/TextMeasure.h"
#include "platform/testing/TempHome.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewRenderer.h"
#include "tests/support/AppHarness.h"
#include "user/MineTCell.h"

namespace {

std::string buttonPictures_sampleData()
{
    const char* source = std::getenv("QUELMORA_SOURCE_DIR");
    return std::string(source ? source : ".") + "/devserver/data";
}

double buttonPictures_titleWidth(const platform::Button& button)
{
    return platform::TextMeasure::size(button.currentTitle(), button.titleLabel()->font()).width;
}

std::shared_ptr<platform::Button> buttonPictures_searchHeaderButton(AppHarness& app, bool left)
{
    auto header = std::dynamic_pointer_cast<DuzedudaZozaSearchResultSectionHeaderView>(
        app.ui().findByClass("DuzedudaZozaSearchResultSectionHeaderView"));
    return header ? (left ? header->leftButton : header->rightButton) : nullptr;
}

// The pixels of the image's solid inside (opaque, and opaque all round, so that
// drawing it between two pixels leaves them as they are) that the screen's
// picture does not show in the image's colour (a template image's: `tint`),
// with the image's top-left at `origin` in window points; and how many were
// looked at.
struct ButtonPicturesMisses {
    int looked = 0;
    int missed = 0;
    std::string first;
};

ButtonPicturesMisses buttonPictures_compare(const platform::Image& shot, const platform::Image& image,
                                            platform::Point origin, platform::Color tint)
{
    ButtonPicturesMisses result;
    auto solid = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < image.pixelWidth() && y < image.pixelHeight() && image.pixelAt(x, y).alpha == 255;
    };
    for (int y = 0; y < image.pixelHeight(); ++y)
        for (int x = 0; x < image.pixelWidth(); ++x) {
            bool inside = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    inside = inside && solid(x + dx, y + dy);
            if (!inside)
                continue;
            const double px = (origin.x + (x + 0.5) / image.scale()) * shot.scale();
            const double py = (origin.y + (y + 0.5) / image.scale()) * shot.scale();
            auto want = image.pixelAt(x, y);
            if (image.isTemplate())
                want = {static_cast<std::uint8_t>(tint.r * 255 + 0.5), static_cast<std::uint8_t>(tint.g * 255 + 0.5),
                        static_cast<std::uint8_t>(tint.b * 255 + 0.5), 255};
            const auto got = shot.pixelAt(static_cast<int>(px), static_cast<int>(py));
            ++result.looked;
            if (std::abs(want.red - got.red) > 30 || std::abs(want.green - got.green) > 30 ||
                std::abs(want.blue - got.blue) > 30) {
                if (++result.missed == 1) {
                    std::ostringstream text;
                    text << "at (" << px << "," << py << ") (" << int(got.red) << "," << int(got.green) << ","
                         << int(got.blue) << ") for (" << int(want.red) << "," << int(want.green) << ","
                         << int(want.blue) << ")";
                    result.first = text.str();
                }
            }
        }
    return result;
}

} // namespace

TEST(ButtonPicturesTest, AnArrowBesideItsTitleIsDrawnWhereThePhoneDrawsIt)
{
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        std::function<std::shared_ptr<platform::Button>(AppHarness&)> button;
        // Where the phone puts the arrow's top-left, in the button.
        std::function<platform::Point(const platform::Button&, platform::Size arrow)> arrowAt;
        // The arrow of a button in the theme colour, title and tint alike.
        const char* themeArrow = nullptr;
    };
    // The search results' two buttons centre their title and arrow as a pair in
    // the button; the arrow's left inset moves it half that far.
    auto besideCentredTitle = [](const platform::Button& button, platform::Size arrow) {
        const platform::Size size = button.bounds().size();
        const double pair = arrow.width + buttonPictures_titleWidth(button);
        const double inset = platform::Device::screenSize().width * 0.33125;
        return platform::Point{(size.width - pair) / 2 + inset / 2, (size.height - arrow.height) / 2};
    };
    const std::vector<std::string> toSearchResults = {"wait 4", "tab 2", "wait 2", "tap 请输入商户名或商品名",
                                                      "wait 2", "type 绿茶",   "return", "wait 2"};
    std::vector<std::string> withOpenCategory = toSearchResults;
    withOpenCategory.insert(withOpenCategory.end(), {"tap 全部分类", "wait 1"});
    const Case cases[] = {
        {"the user tab's city",
         {"wait 4", "location 29.874556 121.550357", "wait 3", "tab 4", "wait 2"},
         [](AppHarness& app) {
             auto cell = std::dynamic_pointer_cast<MineTCell>(app.ui().findByClass("MineTCell"));
             return cell ? cell->areaButton : nullptr;
         },
         // Aligned left, the arrow's left inset is the name's width and a
         // point, which moves it that far: just right of the name.
         [](const platform::Button& button, platform::Size arrow) {
             return platform::Point{buttonPictures_titleWidth(button) + 1,
                                    (button.bounds().height - arrow.height) / 2};
         }},
        {"the search results' category", toSearchResults,
         [](AppHarness& app) { return buttonPictures_searchHeaderButton(app, true); }, besideCentredTitle},
        {"the search results' order", toSearchResults,
         [](AppHarness& app) { return buttonPictures_searchHeaderButton(app, false); }, besideCentredTitle},
        // Open, the button takes the theme colour for its title and tint, and
        // its arrow, a template, is drawn in that tint beside the title.
        {"the search results' open category", withOpenCategory,
         [](AppHarness& app) { return buttonPictures_searchHeaderButton(app, true); }, besideCentredTitle,
         "arrow_highlighted"},
    };

    AppHarness app;
    app.server().loadSampleData(buttonPictures_sampleData());
    devserver::SampleRoutes::install(app.server(), buttonPictures_sampleData());
    app.launch();
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!std::exchange(first, false))
            app.relaunch();
        std::ostringstream out;
        runner::CommandInterpreter commands(out);
        commands.setServer(&app.server());
        for (const auto& step : c.steps)
            commands.execute(step);
        ASSERT_EQ(out.str(), "") << "a step could not be taken";
        auto button = c.button(app);
        ASSERT_TRUE(button) << app.ui().dump();
        auto arrow = button->currentImage();
        ASSERT_TRUE(arrow);
        if (c.themeArrow) {
            EXPECT_EQ(arrow->name(), c.themeArrow);
            EXPECT_EQ(button->currentTitleColor(), RQAppDelegate::getChooseColor());
            EXPECT_EQ(button->tintColor(), RQAppDelegate::getChooseColor());
        }
        ASSERT_FALSE(button->currentTitle().empty());
        const platform::Point inButton = c.arrowAt(*button, arrow->size());
        const platform::Point origin = button->convertPointTo(inButton, nullptr);
        auto shot = platform::ViewRenderer::screen(2);
        ASSERT_TRUE(shot);
        const auto misses = buttonPictures_compare(*shot, *arrow, origin, button->tintColor());
        EXPECT_GT(misses.looked, 10);
        EXPECT_EQ(misses.missed, 0) << "the arrow is not drawn at (" << inButton.x << "," << inButton.y
                                    << ") of the button titled \"" << button->currentTitle()
                                    << "\"; first miss " << misses.first;
    }
}

TEST(ButtonPicturesTest, TheAvatarShowsTheWholePictureInItsCircle)
{
    // A picture larger than the round avatar button is scaled down into it,
    // its proportions kept: the picture's red frame shows at the circle's
    // left and right and above its blue middle, not the middle alone.
    platform::testing::TempHome pictures;
    const auto picture = pictures.path() / "framed.png";
    {
        platform::ImageContext context({150, 110});
        context.fill({0, 0, 150, 110}, platform::Color::red());
        context.fill({16, 16, 118, 78}, platform::Color::blue());
        std::ofstream(picture, std::ios::binary) << context.makeImage()->pngData();
    }
    AppHarness app;
    app.server().loadSampleData(buttonPictures_sampleData());
    devserver::SampleRoutes::install(app.server(), buttonPictures_sampleData());
    app.launch();
    std::ostringstream out;
    runner::CommandInterpreter commands(out);
    commands.setServer(&app.server());
    // The sample reader signs in, as a person does; the second wait lets the
    // toast "登录成功", shown once the reply is in, go before the tab is tapped.
    for (const char* step : {"wait 4", "login", "wait 1", "tap 请输入用户名", "type 13800138000", "tap 请输入密码",
                             "type quelmora1", "tap logInImg", "wait 2", "wait 2", "tab 4", "wait 2"})
        commands.execute(step);
    auto cell = std::dynamic_pointer_cast<MineTCell>(app.ui().findByClass("MineTCell"));
    ASSERT_TRUE(cell && cell->avatarButton) << out.str() << app.ui().dump();
    ASSERT_TRUE(app.ui().tap(cell->avatarButton)) << app.ui().dump();
    for (const std::string& step : std::vector<std::string>{"wait 1", "sheet 从相册选择", "wait 1", "photo " + picture.string(), "wait 2"})
        commands.execute(step);
    ASSERT_EQ(out.str(), "") << "a step could not be taken\n" << app.ui().dump();
    ASSERT_TRUE(cell->avatarButton->currentImage());
    const auto& avatar = *cell->avatarButton;
    ASSERT_EQ(avatar.bounds().size(), (platform::Size{70, 70}));
    auto shot = platform::ViewRenderer::screen(2);
    ASSERT_TRUE(shot);
    auto at = [&](double x, double y) {
        const platform::Point point = avatar.convertPointTo({x, y}, nullptr);
        return shot->pixelAt(static_cast<int>(point.x * 2), static_cast<int>(point.y * 2));
    };
    auto isRed = [](platform::Image::Pixel p) { return p.red > 180 && p.green < 80 && p.blue < 80; };
    auto isBlue = [](platform::Image::Pixel p) { return p.blue > 180 && p.red < 80 && p.green < 80; };
    // The picture is 70 x 51.3 points in the circle, its frame 7.5 points wide.
    EXPECT_TRUE(isRed(at(3.5, 35))) << "the left edge";
    EXPECT_TRUE(isRed(at(66.5, 35))) << "the right edge";
    EXPECT_TRUE(isRed(at(35, 13))) << "the top edge";
    EXPECT_TRUE(isBlue(at(35, 35))) << "the middle";
}
