#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandInterpreter.h"
#include "devserver/SampleRoutes.h"
#include "platform/graphics/Image.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "tests/support/AppHarness.h"

namespace {

// The grey square a bundle name without a picture gives, also under a tint
// (a tinted picture is named after the picture it was drawn from).
bool isPlaceholder(const platform::Image& image)
{
    return image.isPlaceholder() || (!image.name().empty() && platform::Image::named(image.name())->isPlaceholder());
}

// Walks the app with the runner's own commands, the way a person goes through
// its screens, and after every step looks at every picture on the screen.
class ScreenWalk {
public:
    explicit ScreenWalk(AppHarness& app) : app_(app), commands_(out_) { commands_.setServer(&app.server()); }

    // Runs the steps; a step the walk cannot take (a command that answers
    // with a complaint) fails the test, since the screens after it go unseen.
    void walk(const std::vector<std::string>& steps)
    {
        for (const auto& step : steps) {
            out_.str({});
            commands_.execute(step);
            if (!out_.str().empty())
                ADD_FAILURE() << "the step \"" << step << "\" could not be taken: " << out_.str() << app_.ui().dump();
            look(step);
        }
    }

    const std::set<std::string>& screensSeen() const { return screensSeen_; }

private:
    void look(const std::string& step)
    {
        if (auto top = app_.ui().topScreen())
            screensSeen_.insert(top->className());
        for (const auto& shown : app_.ui().visiblePictures()) {
            if (isPlaceholder(*shown.image))
                ADD_FAILURE() << "after \"" << step << "\" a " << where(*shown.view) << " shows a placeholder for \""
                              << shown.image->name() << "\"";
            // A button that shows its own title would show it twice on a picture with a caption.
            auto button = std::dynamic_pointer_cast<platform::Button>(shown.view);
            const std::string caption = platform::testing::UiDriver::pictureCaption(shown.image->name());
            if (button && !button->currentTitle().empty() && !caption.empty())
                ADD_FAILURE() << "after \"" << step << "\" a " << where(*shown.view) << " titled \""
                              << button->currentTitle() << "\" shows the picture \"" << shown.image->name()
                              << "\" with the caption \"" << caption << "\"";
        }
    }

    std::string where(const platform::View& view) const
    {
        std::ostringstream text;
        text << view.className() << " at (" << view.frame().x << "," << view.frame().y << ") on "
             << (app_.ui().topScreen() ? app_.ui().topScreen()->className() : "(none)");
        return text.str();
    }

    AppHarness& app_;
    std::ostringstream out_;
    runner::CommandInterpreter commands_;
    std::set<std::string> screensSeen_;
};

std::string sampleDataFolder()
{
    const char* source = std::getenv("QUELMORA_SOURCE_DIR");
    return std::string(source ? source : ".") + "/devserver/data";
}

const std::string kLogin[] = {"tap 请输入用户名", "type 13800138000", "tap 请输入密码", "type quelmora1",
                              "tap logInImg", "wait 3"};

} // namespace

TEST(ScreenPicturesWalkTest, NoScreenAPersonReachesShowsAPlaceholderPicture)
{
    AppHarness app;
    app.server().loadSampleData(sampleDataFolder());
    devserver::SampleRoutes::install(app.server(), sampleDataFolder());
    app.launch();
    ScreenWalk walk(app);
    // Each road ends where a person would leave the app, and the next starts
    // from a new launch in the same home, signed in again by itself.
    std::vector<std::string> news = {
        // The launch advert, then the news home and its channel editor.
        "wait 1", "wait 3", "tapclass YGArrow", "wait 1", "tapclass YGArrow", "wait 1",
        // The login screen, with registration and password recovery.
        "login", "wait 1", "tap registerImg", "wait 1", "back", "wait 1", "tap 忘记密码?", "wait 1", "back",
        "wait 1"};
    news.insert(news.end(), std::begin(kLogin), std::end(kLogin));
    const std::vector<std::string> signedIn = {
        // The reader's own comments, a live report on the second page of the
        // news, the government window, and an article page with its toolbar.
        "open MyComViewController", "wait 2", "back", "wait 1", "pullup", "wait 2", "tap 直播中｜马拉松赛事实况",
        "wait 2", "tap LiveBackImg", "wait 1", "tap 政企\\n之窗", "wait 2", "back", "wait 1", "scroll -3000",
        "wait 1", "tap 霁川地铁三号线今日开通试运营", "wait 2"};
    news.insert(news.end(), signedIn.begin(), signedIn.end());
    const std::vector<std::vector<std::string>> roads = {
        news,
        // The services tab, and the discover tab with its vote and sign-up
        // pages, the city chooser and the city's activities.
        {"wait 4", "tab 1", "wait 2", "tab 3", "wait 2", "scroll 300", "wait 1", "tap 霁川十大特色小吃评选", "wait 2",
         "back", "wait 1", "tap 周末亲子农场采摘", "wait 2", "back", "wait 1", "scroll -300", "wait 1",
         "open CityViewController", "wait 1", "back", "wait 1", "tap foundPageImg2", "wait 2"},
        // The mall's flash sale, its search and the search results.
        {"wait 4", "tab 2", "wait 2", "tapclass TypesettingCCell 0", "wait 2", "back", "wait 1", "tap 请输入商户名或商品名", "wait 2", "type 绿茶", "return", "wait 2", "tap 店铺",
         "wait 2"},
        // The mall: a goods page with its shop and reviews, and the order
        // form up to the payment chooser.
        {"wait 4", "tab 2", "wait 2", "pullup", "wait 2", "tap 农家腊肉", "wait 2",
         "link /ui/Merchant/DetailRead/301?Type=1&Name=%E5%BA%97&Img=x.jpg", "wait 2",
         "link quelmora://app.quelmora.local/MoreComments?id=301&type=1", "wait 2", "back", "wait 1",
         "link quelmora://app.quelmora.local/SnapUp?id=1001", "wait 2", "tap 确 认 支 付", "wait 2",
         "tap payCloseImg", "wait 1"},
        // The user tab, its share sheet and the screens of its menu and settings.
        {"wait 4", "tab 4", "wait 2", "tap 推荐有礼", "wait 1", "tap 取 消", "wait 1", "tap 设置", "wait 1",
         "tap 昵称", "wait 1", "tap cancelImg", "wait 1", "back", "wait 1", "open MyCenterViewController", "wait 2",
         "tap vu商城", "wait 2", "back", "wait 1", "back", "wait 1", "open MyIntegralViewController", "wait 2",
         "back", "wait 1", "open MyCollectViewController", "wait 2", "wait 1", "tap 店铺", "wait 2", "back", "wait 1",
         "open AddressesListTViewController", "wait 1", "back", "wait 1", "open OrdersClassifyTViewController",
         "wait 2", "back", "wait 1", "open AboutUsViewController", "wait 1", "back", "wait 1",
         "open BaoliaoViewController", "wait 1", "back", "alert 是", "wait 1", "open InviteCodeViewController",
         "wait 1", "back", "wait 1", "tab 4", "wait 2", "scroll 300", "wait 1", "tap 扫一扫", "wait 1"},
    };
    for (std::size_t i = 0; i < roads.size(); ++i) {
        if (i > 0)
            app.relaunch();
        walk.walk(roads[i]);
    }

    // The walk reached the screens it set out for.
    for (const char* screen :
         {"MainClassViewController", "NewsDetaViewController", "LoginViewController", "RegistViewController",
          "MyComViewController", "LiveComViewController", "FoundViewController", "FoundVoteViewController",
          "DuzedudaZozaCViewController", "DuzedudaZozaGoodsDetailViewController",
          "DuzedudaZozaShopsDetailViewController", "DuzedudaZozaCommentListViewController",
          "DuzedudaZozaSubmitOrdersViewController", "MineViewController", "SetMyViewController",
          "MyCenterViewController", "MyCollectViewController", "AddressesListTViewController", "ScanViewController"})
        EXPECT_TRUE(walk.screensSeen().contains(screen)) << screen;
}
