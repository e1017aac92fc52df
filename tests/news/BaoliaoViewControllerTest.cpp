/*
 * Tests the tip form pushed on the news tab, through the UI harness and a local server that
 * records the upload. Submitting runs validation, then a question on mobile data, then a
 * 0.75-second delay. After that the photos are written as PNGs to Documents, packed into
 * baoliao.zip and sent with the text fields. A sent tip is stored through DiscloseNewsInfoDao and
 * the form is left. Photo file names come from the launch counter read in SetUp, so tests can
 * predict them. Failure cases check that the form keeps its photos and texts, that nothing is
 * stored, and that no PNG is left behind.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <future>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/CommonInstance.h"
#include "core/ScreenFactory.h"
#include "core/UIImage_UIImageExtras.h"
#include "devserver/DevServer.h"
#include "news/BaoliaoViewController.h"
#include "news/DiscloseNewsInfoDao.h"
#include "news/ShowBigPicViewController.h"
#include "news/TipPhotoArchive.h"
#include "platform/device/PhotoAlbum.h"
#include "platform/foundation/AppPaths.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/net/Reachability.h"
#include "platform/testing/StandIns.h"
#include "platform/testing/Wait.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"
#include "tests/news/ZipEntries.h"
#include "tests/pictures/TestPictures.h"
#include "tests/server/RawClient.h"
#include "tests/server/ServerArrivals.h"
#include "tests/support/AppHarness.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUploadPath = "/webapi/Article/ApplyArticle";
using Pairs = devserver::RecordedRequest::Pairs;
using platform::testing::markRequests;
using platform::testing::receivedNothing;

// The file in one read ("" when there is none): byte by byte through a
// stream, a tip's archive of 84 MB took seconds in the sanitized build.
std::string readFile(const fs::path& path)
{
    // A missing file reads as "", so a check on an archive that was never written fails on its
    // content instead of throwing.
    return platform::AtomicFile::read(path).value_or(std::string());
}

// A phone camera's photo (12 megapixels) with a photograph's detail, made
// once for every test here: making one takes a second in a sanitized build.
constexpr int kCameraWidth = 4032;
constexpr int kCameraHeight = 3024;
constexpr int kTipPhotos = 5;

const std::shared_ptr<platform::Image>& cameraPhoto()
{
    // The function-local static builds the photo on first use and shares it between the form tests
    // and the camera-tip test below.
    static const auto photo =
        platform::Image::fromBitmap(platform::testing::cameraPhoto(kCameraWidth, kCameraHeight));
    return photo;
}

// The PNG the tip form writes of the camera's photo: its JPEG pass at quality
// 0.1, scaled by 0.9 (3629 x 2722), about 16.8 MB.
const std::string& cameraTipPng()
{
    static const std::string png = [] {
        // Made with the form's own rescale helper, so the PNG matches what the app writes for a
        // camera photo.
        const auto coarse = platform::Image::decode(cameraPhoto()->jpegData(0.1));
        return UIImage_UIImageExtras::rescaleImageToSize(coarse, {kCameraWidth * 0.9, kCameraHeight * 0.9})->pngData();
    }();
    return png;
}

// The app on its tab frame, signed in, with the tip form pushed on the news tab.
class BaoliaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.launch();
        // Uploads succeed unless a test breaks them.
        app.server().setReply(kUploadPath, 200, R"({"Code":0})");
        CommonInstance::instance().isLogin = true;
        CommonInstance::instance().userBean.userId = 42;
        // The "iRate" counter is read after launch because the form puts it into photo file names,
        // as baoliaoImageName<counter>-<index>.png.
        launch = std::to_string(platform::UserDefaults::standard().integerForKey("iRate"));
        open();
    }

    std::shared_ptr<platform::NavigationController> stack()
    {
        // The root is the tab controller, and the form lives on the selected tab's navigation
        // stack.
        auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController());
        return std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController());
    }

    void open()
    {
        // Built by class name through ScreenFactory, the same way the app builds it.
        form = std::static_pointer_cast<BaoliaoViewController>(ScreenFactory::make("BaoliaoViewController"));
        stack()->pushViewController(form, false);
        settle();
    }

    // The extra 0.4 seconds after the transition let alerts and sheets settle.
    void settle() { app.ui().wait(platform::Transition::kDuration + 0.4); }

    void fill(const std::string& name, const std::string& tel, const std::string& subject, const std::string& content)
    {
        form->baoliaoName->setText(name);
        form->baoliaoTel->setText(tel);
        form->baoliaoSubject->setText(subject);
        form->baoliaoContent->setText(content);
    }

    // The reader picks a photo from the album, or takes one through the camera sheet.
    void addPhoto(int width, int height, bool camera = false)
    {
        // A plain red image of the given size, taken from the album unless camera is true.
        addPhoto(platform::Image::filled(width, height, platform::Color::red()), camera);
    }
    void addPhoto(const std::shared_ptr<platform::Image>& photo, bool camera)
    {
        if (camera) {
            // The camera path goes through a sheet, while the album path opens the picker
            // directly.
            ASSERT_TRUE(app.ui().tap("拍照上传"));
            ASSERT_TRUE(app.ui().answerSheet("拍照"));
        } else {
            ASSERT_TRUE(app.ui().tap("相册选取"));
        }
        settle();
        // Answers the open picker with the photo.
        ASSERT_TRUE(platform::testing::handInPhoto(photo));
        settle();
    }

    // Submits and lets the 0.75 s delay and the upload run.
    void submit()
    {
        ASSERT_TRUE(app.ui().tap("提交"));
        app.ui().wait(0.75);
        // Allows up to 10 seconds for the upload to reach the server, then a short wait for the
        // reply's toast.
        ASSERT_TRUE(platform::testing::waitForRequests(10.0));
        app.ui().wait(0.1);
    }

    std::string topScreen() { return app.ui().topScreen()->className(); }
    std::vector<DiscloseNewsInfo> stored() { return DiscloseNewsInfoDao().getDiscloseOfCollect(); }
    fs::path document(const std::string& name) { return platform::AppPaths::documents() / name; }
    std::vector<std::string> pngFiles()
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(platform::AppPaths::documents()))
            if (entry.path().extension() == ".png")
                names.push_back(entry.path().filename().string());
        // Sorted, so the names compare in index order.
        std::sort(names.begin(), names.end());
        return names;
    }

    AppHarness app;
    std::shared_ptr<BaoliaoViewController> form;
    std::string launch;
};

} // namespace

TEST_F(BaoliaoTest, TheFourInputsMustBeFilledAndOnlyASignedInReaderSends)
{
    struct Case {
        const char* what;
        std::vector<std::string> texts;
        bool sends;
    };
    // The first two cases send, which is why two tips are stored after the loop. Whitespace alone
    // counts as filled.
    const Case cases[] = {
        {"all filled", {"张三", "13800138000", "路灯坏了", "东街的路灯不亮"}, true},
        {"blanks count as filled", {" ", " ", " ", "\n"}, true},
        {"no name", {"", "13800138000", "路灯坏了", "内容"}, false},
        {"no phone", {"张三", "", "路灯坏了", "内容"}, false},
        {"no subject", {"张三", "13800138000", "", "内容"}, false},
        {"no content", {"张三", "13800138000", "路灯坏了", ""}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.server().clearRequests();
        const auto mark = markRequests(app.server());
        // A sent tip leaves the form, so the form is pushed again before the next case.
        if (topScreen() != "BaoliaoViewController")
            open();
        fill(c.texts[0], c.texts[1], c.texts[2], c.texts[3]);
        submit();
        if (c.sends) {
            EXPECT_EQ(app.server().requestCount(kUploadPath), 1u);
        } else {
            EXPECT_TRUE(receivedNothing(app.server(), kUploadPath, mark));
        }
        if (c.sends) {
            EXPECT_EQ(app.ui().toastText(), "报料成功!");
            EXPECT_NE(topScreen(), "BaoliaoViewController");
            app.ui().wait(1.5); // the toast goes
            continue;
        }
        auto alert = app.ui().alert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message(), "内容请填写完整!");
        // The notice's "确定" only closes it: the form and its texts stay.
        ASSERT_TRUE(app.ui().answerAlert("确定"));
        settle();
        EXPECT_EQ(topScreen(), "BaoliaoViewController");
        EXPECT_EQ(form->baoliaoSubject->text(), c.texts[2]);
    }
    EXPECT_EQ(stored().size(), 2u);

    const auto mark = markRequests(app.server());
    open();
    // The session is dropped after the push, so it is checked on submit, which sends the reader to
    // the login screen.
    CommonInstance::instance().isLogin = false;
    fill("张三", "13800138000", "路灯坏了", "内容");
    submit();
    EXPECT_EQ(topScreen(), "LoginViewController");
    EXPECT_TRUE(receivedNothing(app.server(), kUploadPath, mark));
}

TEST_F(BaoliaoTest, OnMobileDataTheReaderIsAskedFirst)
{
    const auto mark = markRequests(app.server());
    // On mobile data the form asks before anything else, even before it checks the inputs.
    platform::Reachability::setStatus(platform::Reachability::kViaMobile);
    const std::string question = "当前为2G/3G网络，需要耗费较多流量，确定需要上传吗?";

    ASSERT_TRUE(app.ui().tap("提交"));
    ASSERT_TRUE(app.ui().alert());
    EXPECT_EQ(app.ui().alert()->message(), question);
    ASSERT_TRUE(app.ui().answerAlert("确定"));
    ASSERT_TRUE(app.ui().alert()) << "the empty inputs are found after the question";
    EXPECT_EQ(app.ui().alert()->message(), "内容请填写完整!");
    ASSERT_TRUE(app.ui().answerAlert("确定"));

    fill("张三", "13800138000", "路灯坏了", "内容");
    ASSERT_TRUE(app.ui().tap("提交"));
    // Cancel leaves the form with nothing sent. The next submit is answered with yes, and the
    // upload goes.
    ASSERT_TRUE(app.ui().answerAlert("取消"));
    app.ui().wait(1);
    EXPECT_TRUE(receivedNothing(app.server(), kUploadPath, mark));
    EXPECT_EQ(topScreen(), "BaoliaoViewController");

    ASSERT_TRUE(app.ui().tap("提交"));
    ASSERT_TRUE(app.ui().answerAlert("确定"));
    app.ui().wait(0.75);
    ASSERT_TRUE(platform::testing::waitForRequests(10.0));
    EXPECT_EQ(app.server().requestCount(kUploadPath), 1u);
}

TEST_F(BaoliaoTest, ATipWithoutPhotosIsAPlainFormAndIsStoredTrimmed)
{
    // An older archive in Documents must stay untouched when there are no photos to pack.
    std::ofstream(document("baoliao.zip"), std::ios::binary) << "an older archive";
    // Spaces and the line break are sent as typed but trimmed in the stored tip. Quotes pass
    // through unchanged both ways.
    fill(" 张三 ", "13800138000", "O'Neil \"路灯\"", "东街的路灯不亮\n");
    submit();

    auto requests = app.server().requestsTo(kUploadPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    // Nid comes from the NewspaperGroupIdx setting and Uid from the signed-in user, 42.
    EXPECT_EQ(requests[0].formFields, (Pairs{{"Nid", platform::Settings::value("NewspaperGroupIdx")},
                                             {"UserName", " 张三 "},
                                             {"Tel", "13800138000"},
                                             {"Subject", "O'Neil \"路灯\""},
                                             {"Detail", "东街的路灯不亮\n"},
                                             {"Uid", "42"}}));
    EXPECT_TRUE(requests[0].files.empty());
    EXPECT_NE(requests[0].header("Content-Type").value_or("").find("application/x-www-form-urlencoded"),
              std::string::npos);

    EXPECT_EQ(app.ui().toastText(), "报料成功!");
    EXPECT_NE(topScreen(), "BaoliaoViewController");
    EXPECT_TRUE(pngFiles().empty());
    EXPECT_EQ(readFile(document("baoliao.zip")), "an older archive");

    auto tips = stored();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].name, "张三");
    EXPECT_EQ(tips[0].title, "O'Neil \"路灯\"");
    EXPECT_EQ(tips[0].content, "东街的路灯不亮");
    // The id and the time are checked only by length, 36 and 19 characters.
    EXPECT_EQ(tips[0].discloseId.value_or("").size(), 36u);
    EXPECT_EQ(tips[0].publishDateTime.value_or("").size(), 19u);
    for (const auto& image : {tips[0].image1, tips[0].image2, tips[0].image5, tips[0].image6})
        EXPECT_EQ(image, "");
}

TEST_F(BaoliaoTest, ATipWithPhotosSendsThemInTheArchive)
{
    addPhoto(400, 300, true);  // from the camera: 0.9
    addPhoto(1000, 800);       // from the album: 0.35
    ASSERT_EQ(form->imageArray.size(), 2u);
    ASSERT_TRUE(platform::testing::waitForRequests());
    EXPECT_EQ(platform::PhotoAlbum::saved().size(), 1u) << "only the camera's photo goes to the album";

    fill("张三", "13800138000", "路灯坏了", "东街的路灯不亮");
    submit();

    auto requests = app.server().requestsTo(kUploadPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].formFields.size(), 6u);
    // The six text fields keep their order with Uid last, and the archive goes as one ZipFile
    // part.
    EXPECT_EQ(requests[0].formFields.back(), (std::pair<std::string, std::string>{"Uid", "42"}));
    ASSERT_EQ(requests[0].files.size(), 1u);
    const auto& file = requests[0].files[0];
    EXPECT_EQ(file.field, "ZipFile");
    EXPECT_EQ(file.fileName, "baoliao.zip");
    EXPECT_EQ(file.bytes, readFile(document("baoliao.zip")));

    // Photo files are numbered in the order the photos were added.
    const std::vector<std::string> names{"baoliaoImageName" + launch + "-0.png", "baoliaoImageName" + launch + "-1.png"};
    EXPECT_EQ(pngFiles(), names);
    bool readable = false;
    auto entries = zipEntries(document("baoliao.zip"), &readable);
    ASSERT_TRUE(readable);
    ASSERT_EQ(entries.size(), 2u);
    // Each photo is scaled by its source's factor: 400 x 300 by 0.9 gives 360 x 270, and 1000 x
    // 800 by 0.35 gives 350 x 280.
    const platform::Size sizes[] = {{360, 270}, {350, 280}};
    for (std::size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(entries[k].name, names[k]);
        EXPECT_EQ(entries[k].bytes, readFile(document(names[k])));
        auto photo = platform::Image::decode(entries[k].bytes);
        ASSERT_TRUE(photo);
        EXPECT_EQ(photo->size(), sizes[k]);
    }

    auto tips = stored();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].image1, document(names[0]).string());
    EXPECT_EQ(tips[0].image2, document(names[1]).string());
    for (const auto& image : {tips[0].image3, tips[0].image4, tips[0].image5, tips[0].image6})
        EXPECT_EQ(image, "");
}

// Five photos from a phone's camera make an upload of about 85 MB, which the
// stand-in takes: the reader sees the tip sent, and the server keeps it whole.
TEST_F(BaoliaoTest, ATipOfFiveCameraPhotosIsSent)
{
    for (int k = 0; k < kTipPhotos; ++k)
        addPhoto(cameraPhoto(), true);
    ASSERT_EQ(form->imageArray.size(), std::size_t(kTipPhotos));
    fill("张三", "13800138000", "路灯坏了", "东街的路灯不亮");
    ASSERT_TRUE(app.ui().tap("提交"));
    // The photos are written and packed on the main thread once the busy
    // overlay shows; then the upload goes.
    app.ui().wait(0.75);
    // Allows 120 seconds for writing, packing and sending the five photos.
    ASSERT_TRUE(platform::testing::waitForRequests(120));
    app.ui().wait(0.1);

    const std::string archive = readFile(document("baoliao.zip"));
    // Each camera PNG is over 15 MB, so the archive of five must pass 75 MB. A less detailed photo
    // would miss the size this test is about.
    EXPECT_GT(archive.size(), std::size_t(kTipPhotos) * 15'000'000) << "photos as detailed as a camera's";
    auto requests = app.server().requestsTo(kUploadPath);
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests[0].files.size(), 1u);
    // Compared with == so that a failure does not print tens of megabytes.
    EXPECT_TRUE(requests[0].files[0].bytes == archive);
    EXPECT_EQ(app.ui().toastText(), "报料成功!");
    EXPECT_NE(topScreen(), "BaoliaoViewController");
    EXPECT_EQ(stored().size(), 1u);
}

TEST_F(BaoliaoTest, AStoredTipsPhotoIsNeverOverwritten)
{
    // An earlier tip of a launch with the same counter holds the first name.
    const std::string taken = "baoliaoImageName" + launch + "-0.png";
    std::ofstream(document(taken), std::ios::binary) << "an earlier tip's photo";
    addPhoto(100, 100);
    fill("张三", "13800138000", "路灯坏了", "内容");
    submit();

    // The taken name is skipped, so the single photo is written as index 1 and the earlier file
    // keeps its bytes.
    const std::string next = "baoliaoImageName" + launch + "-1.png";
    EXPECT_EQ(readFile(document(taken)), "an earlier tip's photo");
    auto entries = zipEntries(document("baoliao.zip"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, next);
    auto tips = stored();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].image1, document(next).string());
}

TEST_F(BaoliaoTest, ATipThatWasNotSentKeepsTheFormAndStoresNothing)
{
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
    };
    const fs::path documents = platform::AppPaths::documents();
    // Each case breaks one step and mends it before the next. The cases are a 500 reply, a plain
    // file where the Documents folder was so that nothing can be written there, and a stopped
    // server. The stopped server comes last because it is not restarted.
    const Case cases[] = {
        {"HTTP 500", [&] { app.server().fail(kUploadPath, 500); }, [&] { app.server().clearFaults(); }},
        {"Documents cannot be written",
         [&] {
             fs::rename(documents, documents.string() + ".away");
             std::ofstream(documents) << "a file where the folder was";
         },
         [&] {
             fs::remove(documents);
             fs::rename(documents.string() + ".away", documents);
         }},
        {"the server refuses the connection", [&] { app.stopServer(); }, [] {}},
    };
    // Photo and texts are set once, and every case then checks that they survived the failed
    // submit.
    addPhoto(200, 100);
    fill("张三", "13800138000", "路灯坏了", "内容");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.breakIt();
        submit();
        EXPECT_EQ(app.ui().toastText(), "报料失败!");
        c.mendIt();
        app.ui().wait(2.5); // the toast and any network warning go
        EXPECT_EQ(topScreen(), "BaoliaoViewController");
        EXPECT_EQ(form->imageArray.size(), 1u);
        EXPECT_EQ(form->baoliaoContent->text(), "内容");
        EXPECT_TRUE(stored().empty());
        EXPECT_TRUE(pngFiles().empty()) << "the photo files of a tip not sent are not kept";
    }
}

TEST_F(BaoliaoTest, ThePhotoStripGrowsScrollsAndMovesTheFormDown)
{
    const double restingY = form->contentView->frame().y;
    struct Row {
        double width;
        double offset;
    };
    // The strip grows 68 points per photo, starting from 78. Once it is wider than 280 points it
    // scrolls to its end: 282 gives offset 2 and 350 gives offset 70. With any photo in it, the
    // form sits 75 points lower.
    const Row rows[] = {{78, 0}, {146, 0}, {214, 0}, {282, 2}, {350, 70}};
    for (std::size_t n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        addPhoto(100 + static_cast<int>(n), 100);
        EXPECT_EQ(form->picScrollView->contentSize(), (platform::Size{rows[n - 1].width, 61}));
        EXPECT_EQ(form->picScrollView->contentOffset().x, rows[n - 1].offset);
        EXPECT_EQ(form->picScrollView->subviews().size(), n);
        EXPECT_EQ(form->contentView->frame().y, restingY + 75);
    }
    // With five photos, either button shows the limit alert and opens nothing.
    for (const char* button : {"拍照上传", "相册选取"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(app.ui().tap(button));
        ASSERT_TRUE(app.ui().alert());
        EXPECT_EQ(app.ui().alert()->message(), "最多只能上传5张");
        ASSERT_TRUE(app.ui().answerAlert("确定"));
        settle();
        EXPECT_EQ(topScreen(), "BaoliaoViewController");
    }

    // The preview deletes the tapped photo; then a new one can be added.
    auto third = form->imageArray[2];
    // Each strip item's first subview is the photo that opens the preview.
    ASSERT_TRUE(app.ui().tap(form->picScrollView->subviews()[2]->subviews()[0]));
    settle();
    auto preview = std::dynamic_pointer_cast<ShowBigPicViewController>(app.ui().topScreen());
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->picImage, third);
    // The preview shows the bar the form hides; a tap on the photo hides it and the next shows it.
    EXPECT_FALSE(stack()->isNavigationBarHidden());
    for (bool hidden : {true, false}) {
        ASSERT_TRUE(app.ui().tap(preview->bigPic));
        settle();
        EXPECT_EQ(stack()->isNavigationBarHidden(), hidden);
    }
    ASSERT_TRUE(app.ui().tap("删除"));
    settle();
    EXPECT_EQ(topScreen(), "BaoliaoViewController");
    ASSERT_EQ(form->imageArray.size(), 4u);
    // Deletion removes exactly the previewed photo, matched by identity.
    EXPECT_EQ(std::count(form->imageArray.begin(), form->imageArray.end(), third), 0);
    addPhoto(50, 50);
    EXPECT_EQ(form->imageArray.size(), 5u);

    // Deleting every photo empties the strip and moves the form back up.
    while (!form->imageArray.empty()) {
        ASSERT_TRUE(app.ui().tap(form->picScrollView->subviews().back()->subviews()[0]));
        settle();
        ASSERT_TRUE(app.ui().tap("删除"));
        settle();
    }
    EXPECT_TRUE(form->picScrollView->subviews().empty());
    EXPECT_EQ(form->contentView->frame().y, restingY);
}

TEST_F(BaoliaoTest, TheBodyKeepsTheEditedInputInView)
{
    struct Case {
        std::shared_ptr<platform::View> input;
        double withoutPhotos;
        double withPhotos;
    };
    // Each input scrolls the body to its own offset, 100 points further with photos, and the
    // return key scrolls back to 0. The text view receives the return key once per pass, which
    // leaves the two line breaks checked at the end.
    const Case cases[] = {{form->baoliaoName, 30, 130},
                          {form->baoliaoTel, 60, 160},
                          {form->baoliaoSubject, 100, 200},
                          {form->baoliaoContent, 160, 260}};
    for (bool photos : {false, true}) {
        if (photos)
            addPhoto(100, 100);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.input->tag());
            form->mainScrollView->setContentOffset({0, 0});
            ASSERT_TRUE(app.ui().tap(c.input));
            settle();
            EXPECT_EQ(form->mainScrollView->contentOffset().y, photos ? c.withPhotos : c.withoutPhotos);
            ASSERT_TRUE(app.ui().pressReturn());
            settle();
            EXPECT_FALSE(c.input->isFirstResponder());
            EXPECT_EQ(form->mainScrollView->contentOffset().y, 0);
        }
    }
    // The return key of the text view ends editing and its line break stays.
    EXPECT_EQ(form->baoliaoContent->text(), "\n\n");
}

TEST_F(BaoliaoTest, OnlyYesToAbandoningLeavesTheForm)
{
    ASSERT_TRUE(app.ui().tap("关闭"));
    ASSERT_TRUE(app.ui().alert());
    EXPECT_EQ(app.ui().alert()->message(), "确定取消报料?");
    ASSERT_TRUE(app.ui().answerAlert("否"));
    settle();
    EXPECT_EQ(topScreen(), "BaoliaoViewController");
    ASSERT_TRUE(app.ui().tap("关闭"));
    ASSERT_TRUE(app.ui().answerAlert("是"));
    settle();
    EXPECT_NE(topScreen(), "BaoliaoViewController");
    // Leaving the form shows the navigation bar again, which the form had hidden.
    EXPECT_FALSE(stack()->isNavigationBarHidden());
}

TEST_F(BaoliaoTest, ASentTipCountsAsSentEvenWhenTheStoreCannotKeepIt)
{
    // Somebody's file where the tip database belongs: the store leaves it as it is.
    std::ofstream(document("BrevantoNews_2.db"), std::ios::binary) << "not a database";
    fill("张三", "13800138000", "路灯坏了", "内容");
    submit();
    // The upload and the success path still run when the store cannot open its database file, and
    // that file keeps its bytes.
    EXPECT_EQ(app.server().requestCount(kUploadPath), 1u);
    EXPECT_EQ(app.ui().toastText(), "报料成功!");
    EXPECT_NE(topScreen(), "BaoliaoViewController");
    EXPECT_EQ(readFile(document("BrevantoNews_2.db")), "not a database");
}

namespace {

// A tip of five camera photos sent to the stand-in alone, as the app sends
// it: answered 200 and kept whole, its archive held on disk, not in memory.
TEST(CameraTipStandInTest, ATipOfFiveCameraPhotosIsTakenAndKeptOnDisk)
{
    // One folder per process id, so concurrent runs do not share files.
    const fs::path folder = fs::temp_directory_path() / ("quelmora-camera-tip-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::vector<fs::path> photos;
    for (int k = 0; k < kTipPhotos; ++k) {
        photos.push_back(folder / ("baoliaoImageName0-" + std::to_string(k) + ".png"));
        std::ofstream(photos.back(), std::ios::binary) << cameraTipPng();
    }
    const fs::path zip = folder / "baoliao.zip";
    // The archive is written by the app's TipPhotoArchive from five copies of the camera PNG.
    ASSERT_TRUE(TipPhotoArchive::write(zip, photos));
    const std::string archive = readFile(zip);
    // The folder is removed before the server starts, so the archive lives only in memory from
    // here on.
    fs::remove_all(folder);
    EXPECT_GT(cameraTipPng().size(), 15'000'000u) << "a photo as detailed as a camera's";

    // The multipart body is built by hand with a fixed boundary, with the same fields and ZipFile
    // part as the app's upload.
    const std::string boundary = "0xKhTmLbOuNdArY";
    std::string fields;
    for (const auto& [name, value] : Pairs{{"Nid", "1"}, {"UserName", "张三"}, {"Tel", "13800138000"},
                                           {"Subject", "路灯坏了"}, {"Detail", "东街的路灯不亮"}, {"Uid", "42"}})
        fields += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    fields += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"ZipFile\"; filename=\"baoliao.zip\"\r\n"
              "Content-Type: application/zip\r\n\r\n";
    const std::string end = "\r\n--" + boundary + "--\r\n";
    // Content-Length is known before the body is joined.
    const std::size_t formSize = fields.size() + archive.size() + end.size();
    EXPECT_GT(formSize, 80'000'000u);
    // The body must stay within the server's limit for the 200 expected below.
    EXPECT_LE(formSize, devserver::DevServer::kMaxBodyBytes);

    devserver::DevServer server;
    server.loadSampleData(fs::path(std::getenv("QUELMORA_SOURCE_DIR")) / "devserver" / "data");
    server.start();
    // The request is put together once, in place (each copy of the archive
    // costs a quarter of a second in the sanitized build), and before the
    // connection: one that says nothing for the head's time is closed.
    std::string request = std::string("POST ") + kUploadPath
                          + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=" + boundary
                          + "\r\nContent-Length: " + std::to_string(formSize) + "\r\n\r\n";
    request.reserve(request.size() + formSize);
    request += fields;
    request += archive;
    request += end;
    platform::testing::RawClient client(server.port());
    // Sending runs on its own thread while this one reads, so the reply can be read while the body
    // is still going out.
    auto sending = std::async(std::launch::async, [&] { return client.send(request); });
    const std::string reply = client.readReply(platform::testing::slowed(60));
    EXPECT_TRUE(sending.get());
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 200 ")) << reply.substr(0, 300);

    const auto kept = server.requestsTo(kUploadPath);
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_EQ(kept[0].files.size(), 1u);
    EXPECT_TRUE(kept[0].files[0].bytes == archive);
    EXPECT_EQ(kept[0].formValue("Subject"), "路灯坏了");
    // Kept as the door read it, from disk: its memory is its records' alone.
    EXPECT_EQ(kept[0].diskBytes(), formSize);
    EXPECT_LT(kept[0].bytes(), 64u * 1024);
    EXPECT_EQ(server.bytesInFlight(), 0u);
}

} // namespace
