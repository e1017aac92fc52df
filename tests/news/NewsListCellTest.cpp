/*
 * Tests NewsListCell, the row of the news lists, with the site base address pointed at the test
 * server so its pictures and tags download from there. SetUp writes a bundle of blue square icons,
 * each a different size, so iconOf can name the icon a view shows and tell from its centre pixel
 * whether it was tinted to the theme colour. Most tests take the article record, change a few
 * codes, make a cell with cellFor and check its variant, height, frames, texts or pictures;
 * describe flattens every part of a cell into text so a reused cell can be compared with a freshly
 * made one. ArticleRows feeds a table view so the last tests can scroll real lists and draw them
 * in a window.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "core/CommonInstance.h"
#include "core/NewsListVO.h"
#include "news/ArticleReadMarks.h"
#include "news/NewsListCell.h"
#include "platform/foundation/AppPaths.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/net/Reachability.h"
#include "tests/server/ServerArrivals.h"
#include "tests/server/ServerTest.h"
#include "platform/testing/TempHome.h"
#include "platform/testing/UiDriver.h"
#include "platform/testing/Wait.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/Window.h"

using namespace platform;
using platform::testing::waitForRequests;
using platform::testing::markRequests;
using platform::testing::receivedNothing;

namespace {

// The bundle icons of the rows, each drawn in its own size so a test can tell
// which one a view shows, even after tinting (which keeps the size).
const std::map<std::string, int> kIconSides = {
    {"videoImg", 11},   {"videomidImg", 12}, {"pictureImg", 13}, {"voteImg", 14},         {"audioNewsImg", 15},
    {"livePreview", 16}, {"liveStart", 17},  {"liveAccept", 18}, {"newsProjectImg", 19},
};
const Image::Pixel kIconBlue{0, 0, 255, 255};
// The default theme colour "e76414".
const Image::Pixel kThemeColour{0xe7, 0x64, 0x14, 255};

// The bottom line of a 375-pt row, as the cell builds it beside an anchor whose left edge is at 365.
constexpr double kTypeMarkX = 352;
// Tag and count left edges when the type mark is shown; rows that leave parts out shift the rest
// right: no type mark adds 23, no tag adds 35, so a plain row with neither puts the count at 262 +
// 58 = 320.
constexpr double kTagX = 317;
constexpr double kCommentX = 262;

// Identifies an icon by its width alone, so any image of a listed width is named as that icon and
// an image of no listed width reads "other"; tinting counts only when the centre pixel equals the
// theme colour exactly.
std::string iconOf(const std::shared_ptr<Image>& image)
{
    if (!image)
        return "none";
    for (const auto& [name, side] : kIconSides) {
        if (image->size().width == side) {
            bool tinted = image->pixelAt(image->pixelWidth() / 2, image->pixelHeight() / 2) == kThemeColour;
            return name + (tinted ? " tinted" : "");
        }
    }
    return "other";
}

class NewsListCellTest : public platform::testing::ServerTest {
protected:
    // ServerTest::SetUp runs first because site() needs the running server's address;
    // CommonInstance is reset before every test.
    void SetUp() override
    {
        ServerTest::SetUp();
        CommonInstance::reset();
        // With the base address on the test server, site() itself is the base, which the cells
        // read as no picture or no tag.
        Settings::setOverrides({{"CmsSiteBaseUrl", site()}});
        std::filesystem::create_directories(icons_);
        for (const auto& [name, side] : kIconSides) {
            // Each icon is a solid blue PNG whose side is its listed size.
            std::ofstream(icons_ / (name + ".png"), std::ios::binary)
                << Image::filled(side, side, Color::rgb255(0, 0, 255))->pngData();
        }
        Image::setBundleImagesDirectory(icons_.string());
        // This bundle holds only the icons the rows are measured by.
        Image::setMissingNameObserver({});
    }

    // Waits for outstanding downloads before the server stops, then points the bundle back at the
    // app's own images for the tests that follow.
    void TearDown() override
    {
        EXPECT_TRUE(waitForRequests());
        Image::setBundleImagesDirectory((AppPaths::resources() / "images").string());
        ServerTest::TearDown();
    }

    std::string site() const { return url("/site"); }

    // A plain article with one picture, a tag and 150 comments, shown with title and summary.
    NewsListVO article() const
    {
        NewsListVO a;
        a.newsID = "1201";
        a.newsTitle = "城区新桥今日通车";
        a.newsDescription = "新桥全长八百米。";
        a.newsMediaType = "1";
        a.newsType = "1";
        a.newsTypeValue = "4";
        // newsImgSrcUrl is the main picture; newsImgUrl is the list the multi-picture rows take
        // their second and third pictures from.
        a.newsImgSrcUrl = site() + "/thumb.jpg";
        a.newsImgUrl = {site() + "/a.jpg"};
        a.newsTag = site() + "/tag.png";
        a.newsCommentCount = "150";
        a.newsIsShowSummary = "1";
        // "0" keeps the publication time hidden.
        a.newsPostDateTime = "0";
        return a;
    }

    // The plain article with a style's codes and `pictures` pictures (0: the bare site address).
    NewsListVO articleWithCodes(const std::string& mediaType, const std::string& type, const std::string& typeValue,
                                int pictures) const
    {
        NewsListVO a = article();
        a.newsMediaType = mediaType;
        a.newsType = type;
        a.newsTypeValue = typeValue;
        a.newsImgUrl.clear();
        for (int i = 0; i < pictures; ++i)
            a.newsImgUrl.push_back(site() + "/p" + std::to_string(i) + ".jpg");
        if (pictures == 0)
            a.newsImgUrl = {site()};
        return a;
    }

    // Makes the cell through the fixture's table, as a list would for that row.
    std::shared_ptr<NewsListCell> cellFor(const NewsListVO& a) { return NewsListCell::cellForArticle(table, a); }

    // 375 wide, so the bottom-line positions above hold.
    TableView table{Rect{0, 0, 375, 667}};
    platform::testing::TempHome home;
    // Declared after home, so home is built first and its path exists when this is formed; the
    // icons live inside the temporary home.
    std::filesystem::path icons_ = home.path() / "icons";
};

// A null view counts as not shown, so parts a style lacks read as hidden.
bool shown(const std::shared_ptr<View>& view) { return view && !view->isHidden(); }

// Every part of the cell: frame, visibility, text and colour, picture.
std::string describe(const NewsListCell& cell)
{
    const std::pair<const char*, std::shared_ptr<View>> parts[] = {
        {"type", cell.newsTypeView()},
        {"tag", cell.newsTagImgView()},
        {"comments", cell.newsComLab()},
        {"titLab", cell.newsTitLab()},
        {"titleLab", cell.newsTitleLab()},
        {"desc", cell.newsDescLab()},
        {"titleLabel", cell.newsTitleLabel()},
        {"img", cell.newsImgView()},
        {"sec", cell.newssecImgView()},
        {"trd", cell.newstrdImgView()},
        {"bigType", cell.bigTypeImgView()},
        {"releas", cell.newsReleasLab()},
        {"adv", cell.newsAdvImgView()},
        {"liveBg", cell.newsLiveBgView()},
        {"liveState", cell.newsLiveStateImgView()},
        {"onLineImg", cell.newsLivenOnLineImgView()},
        {"onLineLab", cell.newsLivenOnLineLab()},
        {"liveTime", cell.newsLiveTime()},
    };
    std::ostringstream out;
    // Parts a variant does not create are skipped, so two cells describe alike only if they have
    // the same parts, frames, texts and pictures.
    for (const auto& [name, view] : parts) {
        if (!view)
            continue;
        Rect f = view->frame();
        out << name << " (" << f.x << "," << f.y << "," << f.width << "," << f.height << ")"
            << (view->isHidden() ? " hidden" : "");
        if (auto label = std::dynamic_pointer_cast<Label>(view)) {
            Color c = label->textColor();
            // Colour components are scaled to 0–255 for the text.
            out << " \"" << label->text() << "\" font " << label->font().size << " colour " << c.r * 255 << "/"
                << c.g * 255 << "/" << c.b * 255;
        }
        if (auto imageView = std::dynamic_pointer_cast<ImageView>(view)) {
            auto image = imageView->image();
            // Named images print their name; unnamed ones are identified by size through iconOf.
            out << " image " << (!image ? "none" : image->name().empty() ? iconOf(image) : image->name());
        }
        out << "\n";
    }
    return out.str();
}

} // namespace

TEST_F(NewsListCellTest, StyleAndHeightFollowTheArticlesCodes)
{
    struct Case {
        const char* name;
        std::string mediaType;
        std::string type;
        std::string typeValue;
        int pictures; // 0: the bare site address
        NewsListCell::Variant variant;
        double height;
    } cases[] = {
        {"article with one picture", "1", "1", "4", 1, NewsListCell::Thumbnail, 90},
        {"article without a picture", "4", "1", "4", 0, NewsListCell::Text, 90},
        {"article with two pictures", "1", "1", "4", 2, NewsListCell::Text, 90},
        {"vote article", "5", "1", "4", 1, NewsListCell::Thumbnail, 90},
        {"big video", "2", "2", "4", 0, NewsListCell::BigPicture, 184},
        {"video", "2", "1", "4", 1, NewsListCell::Thumbnail, 90},
        {"picture set of one", "3", "1", "4", 1, NewsListCell::BigPicture, 184},
        {"picture set of three", "3", "1", "4", 3, NewsListCell::ThreePicture, 115},
        {"audio with a picture", "6", "1", "4", 1, NewsListCell::Thumbnail, 90},
        {"audio without", "6", "1", "4", 0, NewsListCell::Audio, 90},
        {"live report", "8", "8", "4", 1, NewsListCell::Live, 185},
        {"live item on a thumbnail", "8", "-8", "4", 1, NewsListCell::Thumbnail, 90},
        {"live of another type", "8", "1", "4", 1, NewsListCell::Live, 90},
        {"unknown media type", "9", "1", "4", 1, NewsListCell::Text, 90},
        {"media type missing", "", "", "", 1, NewsListCell::Text, 90},
        {"topic", "3", "7", "4", 3, NewsListCell::Thumbnail, 90},
        {"vote item", "1", "1", "15", 1, NewsListCell::VoteBanner, 85},
        {"vote item of Type 8", "1", "8", "15", 1, NewsListCell::VoteBanner, 185},
        {"article of Type 8", "1", "8", "4", 1, NewsListCell::Thumbnail, 185},
        {"codes as text with blanks", " 3", "7x", "15.0", 3, NewsListCell::VoteBanner, 85},
    };
    // Worked cases: media type 3 gives BigPicture (184) with one picture and ThreePicture (115)
    // with three; a type value of 15 gives VoteBanner (85) whatever the media type, and Type 8
    // raises the height to 185 for VoteBanner and Thumbnail alike. The last case keeps VoteBanner
    // although the codes carry blanks and trailing text and the type value is written "15.0".
    for (const auto& c : cases) {
        const NewsListVO a = articleWithCodes(c.mediaType, c.type, c.typeValue, c.pictures);
        EXPECT_EQ(NewsListCell::variantForArticle(a), c.variant) << c.name;
        EXPECT_EQ(NewsListCell::heightForArticle(a), c.height) << c.name;
        auto cell = cellFor(a);
        ASSERT_TRUE(cell) << c.name;
        // Each variant has its own reuse identifier, so a table reuses cells only within a style.
        EXPECT_EQ(cell->reuseIdentifier(), NewsListCell::reuseIdentifierOf(c.variant)) << c.name;
        EXPECT_EQ(cell->selectionStyle(), TableViewCellSelectionStyle::None) << c.name;
    }
    // After cells have been made on it, the table draws no separators.
    EXPECT_EQ(table.separatorStyle(), TableViewCellSeparatorStyle::None);
}

TEST_F(NewsListCellTest, BottomLineAndMarksByStyle)
{
    struct Case {
        const char* name;
        std::string mediaType;
        std::string type;
        bool tag;
        // Left edges of the shown parts of the bottom line; absent ones are hidden.
        std::map<std::string, double> shownAt;
        std::string typeMark;
        std::string overPicture;
    } cases[] = {
        {"plain with a tag", "1", "1", true, {{"tag", kTagX + 23}, {"comments", kCommentX + 23}}, "none", "none"},
        {"plain without a tag", "1", "1", false, {{"comments", kCommentX + 58}}, "none", "none"},
        {"media type 0", "0", "1", false, {{"comments", kCommentX + 58}}, "none", "none"},
        {"video", "2", "1", true, {{"type", kTypeMarkX}, {"tag", kTagX}, {"comments", kCommentX}},
         "videoImg tinted", "none"},
        {"video without a tag", "2", "1", false, {{"type", kTypeMarkX}, {"comments", kCommentX + 35}},
         "videoImg tinted", "none"},
        {"big video", "2", "2", true, {{"tag", kTagX + 23}, {"comments", kCommentX + 23}}, "videoImg tinted",
         "videomidImg tinted"},
        {"picture set", "3", "1", false, {{"type", kTypeMarkX}, {"comments", kCommentX + 35}}, "pictureImg tinted",
         "none"},
        {"vote article", "5", "1", true, {{"type", kTypeMarkX}, {"tag", kTagX}, {"comments", kCommentX}},
         "voteImg tinted", "none"},
        {"audio", "6", "1", false, {{"comments", kCommentX + 58}}, "none", "audioNewsImg tinted"},
        {"unknown media type", "7", "1", true, {}, "none", "none"},
        {"topic", "1", "7", true, {{"tag", kTagX + 23}}, "none", "none"},
        {"live on a thumbnail", "8", "-8", true, {}, "none", "none"},
    };
    // Each case starts from the plain article; without a tag, newsTag is the bare site address.
    // The type view's icon is checked even where the mark is hidden: the big video's type view
    // still holds videoImg while the over-picture view shows videomidImg.
    for (const auto& c : cases) {
        NewsListVO a = article();
        a.newsMediaType = c.mediaType;
        a.newsType = c.type;
        if (!c.tag)
            a.newsTag = site();
        auto cell = cellFor(a);
        const std::pair<std::string, std::shared_ptr<View>> line[] = {
            {"type", cell->newsTypeView()}, {"tag", cell->newsTagImgView()}, {"comments", cell->newsComLab()}};
        for (const auto& [name, view] : line) {
            auto expected = c.shownAt.find(name);
            EXPECT_EQ(shown(view), expected != c.shownAt.end()) << c.name << ": " << name;
            if (expected != c.shownAt.end()) {
                EXPECT_EQ(view->frame().x, expected->second) << c.name << ": " << name;
            }
        }
        EXPECT_EQ(iconOf(cell->newsTypeView()->image()), c.typeMark) << c.name;
        auto overPicture = cell->bigTypeImgView();
        // The over-picture mark counts only when that view exists and is shown.
        EXPECT_EQ(overPicture && shown(overPicture) ? iconOf(overPicture->image()) : "none", c.overPicture) << c.name;
    }
}

TEST_F(NewsListCellTest, NoRowShowsACountItWasNotGiven)
{
    // The count label draws a bordered frame even when empty, and the layout
    // builds it with a placeholder no server sent: a row whose style writes no
    // count must hide it. Every style, as the lists fill it and as the
    // government window fills it (category in the count's place, live rows as
    // in the lists), with a count or category and without one; and the grid
    // row, which screens take unfilled.
    struct Case {
        const char* name;
        std::string mediaType;
        std::string type;
        std::string typeValue;
        int pictures; // 0: the bare site address
    } cases[] = {
        {"one picture", "1", "1", "4", 1},
        {"no picture", "4", "1", "4", 0},
        {"three pictures", "3", "1", "4", 3},
        {"big video", "2", "2", "4", 1},
        {"audio without a picture", "6", "1", "4", 0},
        {"vote item", "1", "1", "15", 1},
        {"tall live", "8", "8", "4", 1},
        {"live of another type", "8", "1", "4", 1},
        {"live item on a thumbnail", "8", "-8", "4", 1},
        {"live topic", "8", "7", "4", 1},
        {"topic", "1", "7", "4", 3},
        {"unknown media type", "9", "1", "4", 1},
    };
    // Only a count that is in the cell's view tree and shown can be seen, so only that one must
    // carry real text.
    auto expectNoBlankCount = [](const NewsListCell& cell, const std::string& what) {
        auto count = cell.newsComLab();
        const bool inRow = count && count->superview();
        if (inRow && shown(count)) {
            EXPECT_NE(count->text(), "") << what << ": an empty bordered count";
            EXPECT_NE(count->text(), "8888评论") << what << ": the layout's placeholder";
        }
    };
    std::set<NewsListCell::Variant> styles;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool given : {true, false}) {
            NewsListVO a = articleWithCodes(c.mediaType, c.type, c.typeValue, c.pictures);
            // Each case runs twice: count 150 with a category, and count 0 with an empty category.
            a.newsCommentCount = given ? "150" : "0";
            a.newsParentClassName = given ? "政务" : "";
            const std::string what = given ? "with a count" : "without one";

            styles.insert(NewsListCell::variantForArticle(a));
            expectNoBlankCount(*cellFor(a), "list row " + what);

            // The government window picks its variant by media type and fills the cell through
            // fillGovWindowRow rather than the list fill.
            const auto govStyle = NewsListCell::variantByMediaType(a);
            styles.insert(govStyle);
            auto gov = NewsListCell::cellOfVariant(table, govStyle);
            gov->fillGovWindowRow(a);
            expectNoBlankCount(*gov, "government window row " + what);
        }
    }
    // The grid row is checked as made, with no fill at all.
    styles.insert(NewsListCell::Empty);
    expectNoBlankCount(*NewsListCell::cellOfVariant(table, NewsListCell::Empty), "grid row");
    // Every variant from 0 to kVariantCount - 1 must have been reached by some case, so a variant
    // added without a case fails here.
    for (int variant = 0; variant < NewsListCell::kVariantCount; ++variant)
        EXPECT_TRUE(styles.count(static_cast<NewsListCell::Variant>(variant))) << "style " << variant << " unchecked";
}

TEST_F(NewsListCellTest, TopicRowShowsItsMarkInTheTagSlotEvenAfterTheTagArrives)
{
    // A real tag image arrives for this row, a red 25 × 13 picture of a size no icon has, so
    // iconOf would read "other" had it replaced the mark.
    server.setReply("/site/tag.png", 200, Image::filled(25, 13, Color::red())->pngData(), "image/png");
    NewsListVO topic = article();
    topic.newsType = "7";
    auto cell = cellFor(topic);
    ASSERT_TRUE(waitForRequests());
    // The untinted newsProjectImg mark stays, and the count is hidden.
    EXPECT_EQ(iconOf(cell->newsTagImgView()->image()), "newsProjectImg");
    EXPECT_FALSE(shown(cell->newsComLab()));
}

TEST_F(NewsListCellTest, CommentCountTexts)
{
    struct Case {
        std::string count;
        bool shown;
        std::string text;
        double fontSize;
        double x;
        double width;
    } cases[] = {
        {"0", false, "0评", 12, kCommentX + 23 + 15, 30},
        {"7", true, "7评", 12, kCommentX + 23 + 15, 30},
        {"99", true, "99评", 12, kCommentX + 23 + 15, 30},
        {"150", true, "150评", 11, kCommentX + 23, 45},
        {"9999", true, "9999评", 11, kCommentX + 23, 45},
        {"10000", true, "1.0万评", 10, kCommentX + 23, 45},
        {"12345", true, "1.2万评", 10, kCommentX + 23, 45},
        {"23456", true, "2.3万评", 10, kCommentX + 23, 45},
        // The text keeps the count as the record holds it.
        {"007", true, "007评", 12, kCommentX + 23 + 15, 30},
    };
    // Worked sizes: below 100 the label is 30 wide in 12-pt type and sits 15 pt right of the wide
    // position, so its right edge stays at 262 + 23 + 45 = 330; from 100 it is 45 wide in 11 pt,
    // and from ten thousand 10 pt with one decimal of ten-thousands (12345 → 1.2). A count of 0 is
    // hidden but its text is still set. "007" takes the small size, so size follows the value, not
    // the text length.
    for (const auto& c : cases) {
        NewsListVO a = article();
        a.newsCommentCount = c.count;
        auto label = cellFor(a)->newsComLab();
        EXPECT_EQ(shown(label), c.shown) << c.count;
        EXPECT_EQ(label->text(), c.text) << c.count;
        EXPECT_EQ(label->font().size, c.fontSize) << c.count;
        EXPECT_EQ(label->frame().x, c.x) << c.count;
        EXPECT_EQ(label->frame().width, c.width) << c.count;
    }
}

TEST_F(NewsListCellTest, WhichTitleARowShows)
{
    struct Case {
        const char* name;
        std::string mediaType;
        std::string type;
        std::string summary;
        std::string comments;
        // The one title label shown, and the width of the one-line title when it is that one.
        std::string titleShown;
        bool summaryShown;
        double oneLineWidth;
    } cases[] = {
        {"with summary", "1", "1", "1", "150", "titleLab", true, 0},
        {"without summary", "1", "1", "0", "150", "titleLabel", false, 0},
        {"big video", "2", "2", "0", "150", "titLab", false, kCommentX + 23 - 15},
        // The big-picture row has no summary label.
        {"big video with summary", "2", "2", "1", "150", "titLab", false, kCommentX + 23 - 15},
        {"picture set without comments", "3", "1", "0", "0", "titLab", false, kCommentX + 35 + 15 + 25},
        // Type 2 on a row that has no one-line title still shows its title.
        {"Type 2 article", "1", "2", "0", "150", "titleLabel", false, 0},
    };
    for (const auto& c : cases) {
        NewsListVO a = article();
        a.newsMediaType = c.mediaType;
        a.newsType = c.type;
        a.newsIsShowSummary = c.summary;
        a.newsCommentCount = c.comments;
        a.newsImgUrl = {site() + "/a.jpg", site() + "/b.jpg", site() + "/c.jpg"};
        // Picture sets get no tag here, so their one-line title can reach the type mark.
        if (c.mediaType == "3")
            a.newsTag = site();
        auto cell = cellFor(a);
        const std::pair<std::string, std::shared_ptr<Label>> titles[] = {
            {"titLab", cell->newsTitLab()}, {"titleLab", cell->newsTitleLab()}, {"titleLabel", cell->newsTitleLabel()}};
        for (const auto& [name, label] : titles) {
            EXPECT_EQ(shown(label), name == c.titleShown) << c.name << ": " << name;
            if (name == c.titleShown) {
                EXPECT_EQ(label->text(), a.newsTitle) << c.name;
            }
        }
        if (c.titleShown == "titleLabel") {
            EXPECT_EQ(cell->newsTitleLabel()->attributedText()->lineSpacing(), 6) << c.name;
        }
        if (c.titleShown == "titLab") {
            // The one-line title starts at x 10, and its width is the left edge of the first shown
            // bottom-line part minus 15: the big video's count at 285 gives 270, the picture set's
            // type mark at 352 gives 337.
            EXPECT_EQ(cell->newsTitLab()->frame(), (Rect{10, 6, c.oneLineWidth, 21})) << c.name;
        }
        auto summary = cell->newsDescLab();
        EXPECT_EQ(shown(summary), c.summaryShown) << c.name;
        if (shown(summary)) {
            EXPECT_EQ(summary->text(), a.newsDescription) << c.name;
            EXPECT_EQ(summary->attributedText()->lineSpacing(), 3) << c.name;
        }
    }
}

TEST_F(NewsListCellTest, PublicationTimeOnlyWhenTheFlagSaysSo)
{
    NewsListVO a = article();
    a.newsReleasTime = "2026-03-01 07:30:00";
    a.newsPostDateTime = "1";
    auto cell = cellFor(a);
    EXPECT_TRUE(shown(cell->newsReleasLab()));
    // The text is whatever intervalSinceNow makes of the release time, so the check holds as the
    // clock moves.
    EXPECT_EQ(cell->newsReleasLab()->text(), BaseViewController::intervalSinceNow(a.newsReleasTime));
    EXPECT_FALSE(cell->newsReleasLab()->text().empty());

    a.newsPostDateTime = "0";
    EXPECT_FALSE(shown(cellFor(a)->newsReleasLab()));
}

TEST_F(NewsListCellTest, LiveRowsByState)
{
    struct Case {
        std::string status;
        std::string stateIcon;
        bool participantsShown;
        bool startShown;
    } cases[] = {
        {"1", "livePreview tinted", false, true},
        {"2", "liveStart", true, false},
        {"3", "liveAccept", true, false},
        {"", "liveAccept", true, false},
    };
    // Status 1 is a preview, with the tinted preview icon and the start time through
    // livePreviewInterval; 2 and 3 show their own untinted icons with the participant count, and
    // an empty status is shown like 3.
    for (const auto& c : cases) {
        NewsListVO live = article();
        live.newsMediaType = "8";
        live.newsType = "8";
        live.newsLiveStatus = c.status;
        live.newsLiveParNum = "321";
        live.newsLiveStartTime = "2026-03-01 20:00:00";
        auto cell = cellFor(live);
        ASSERT_EQ(cell->reuseIdentifier(), NewsListCell::reuseIdentifierOf(NewsListCell::Live));
        EXPECT_EQ(iconOf(cell->newsLiveStateImgView()->image()), c.stateIcon) << c.status;
        EXPECT_EQ(shown(cell->newsLivenOnLineImgView()), c.participantsShown) << c.status;
        EXPECT_EQ(shown(cell->newsLivenOnLineLab()), c.participantsShown) << c.status;
        if (c.participantsShown) {
            EXPECT_EQ(cell->newsLivenOnLineLab()->text(), "321") << c.status;
        }
        EXPECT_EQ(shown(cell->newsLiveTime()), c.startShown) << c.status;
        if (c.startShown) {
            EXPECT_EQ(cell->newsLiveTime()->text(), BaseViewController::livePreviewInterval(live.newsLiveStartTime));
        }
        // Live rows put the title in newsTitleLab whatever the state.
        EXPECT_EQ(cell->newsTitleLab()->text(), live.newsTitle);
    }
}

TEST_F(NewsListCellTest, LiveItemOnAThumbnailShowsItsStripAndTitles)
{
    NewsListVO live = article();
    live.newsMediaType = "8";
    live.newsType = "-8";
    live.newsLiveStatus = "2";
    live.newsIsShowSummary = "0";
    // Type -8 puts the live item on a thumbnail row: the live strip shows, the bottom line and
    // publication time are hidden, and with the summary off the title goes to newsTitleLabel.
    auto cell = cellFor(live);
    EXPECT_TRUE(shown(cell->newsLiveBgView()));
    for (const auto& hidden : std::vector<std::shared_ptr<View>>{cell->newsComLab(), cell->newsTagImgView(),
                                                                  cell->newsTypeView(), cell->newsReleasLab()})
        EXPECT_FALSE(shown(hidden));
    EXPECT_TRUE(shown(cell->newsTitleLabel()));
    EXPECT_EQ(cell->newsTitleLabel()->text(), live.newsTitle);
    EXPECT_FALSE(shown(cell->newsTitleLab()));
}

TEST_F(NewsListCellTest, PicturesComeFromTheirFields)
{
    // receivedNothing below is checked from this mark on.
    const auto mark = markRequests(server);
    // a.jpg gets no reply installed; it is not expected to be asked for at all.
    for (const char* path : {"/site/thumb.jpg", "/site/b.jpg", "/site/c.jpg", "/site/banner.jpg"})
        server.setReply(path, 200, Image::filled(4, 4, Color::red())->pngData(), "image/png");

    NewsListVO pictures = article();
    pictures.newsMediaType = "3";
    pictures.newsImgUrl = {site() + "/a.jpg", site() + "/b.jpg", site() + "/c.jpg"};
    auto cell = cellFor(pictures);

    NewsListVO vote = article();
    vote.newsTypeValue = "15";
    vote.newsImgSrcUrl = site() + "/banner.jpg";
    auto banner = cellFor(vote);
    ASSERT_TRUE(waitForRequests());

    // The first picture of a three-picture row is the main picture, not the first of the list.
    EXPECT_TRUE(receivedNothing(server, "/site/a.jpg", mark));
    // Red pixels in every slot show each download reached its view: thumb.jpg in the first slot,
    // b.jpg and c.jpg in the second and third, banner.jpg in the vote banner.
    for (const auto& view : {cell->newsImgView(), cell->newssecImgView(), cell->newstrdImgView(),
                             banner->newsAdvImgView()}) {
        ASSERT_TRUE(view->image());
        EXPECT_EQ(view->image()->pixelAt(0, 0), (Image::Pixel{255, 0, 0, 255}));
    }
    // The vote banner fills nothing but its picture.
    EXPECT_FALSE(shown(banner->newsComLab()));
    EXPECT_FALSE(shown(banner->newsTitLab()));
}

TEST_F(NewsListCellTest, ReadArticlesHaveGreyTitles)
{
    NewsListVO a = article();
    a.newsMediaType = "3";
    a.newsImgUrl = {site() + "/a.jpg", site() + "/b.jpg", site() + "/c.jpg"};
    // The unread colour is taken from a cell made before the id is marked read.
    const Color unread = cellFor(a)->newsTitLab()->textColor();

    // Marks go by article id: marking 1201 greys all three title labels of later cells for it,
    // while id 1202 keeps the unread colour.
    ArticleReadMarks::mark(a.newsID);
    auto read = cellFor(a);
    for (const auto& label : {read->newsTitLab(), read->newsTitleLab(), read->newsTitleLabel()})
        EXPECT_EQ(label->textColor(), NewsListCell::readTitleColor());
    EXPECT_NE(unread, NewsListCell::readTitleColor());

    a.newsID = "1202";
    EXPECT_EQ(cellFor(a)->newsTitLab()->textColor(), unread);
}

TEST_F(NewsListCellTest, AReusedCellIsFilledAsIfItWereNew)
{
    // Rows that hide, move and recolour different parts of the same style.
    NewsListVO topic = article();
    topic.newsType = "7";
    topic.newsCommentCount = "3";
    NewsListVO live = article();
    live.newsMediaType = "8";
    live.newsType = "-8";
    live.newsLiveStatus = "1";
    live.newsIsShowSummary = "0";
    NewsListVO read = article();
    read.newsID = "1300";
    ArticleReadMarks::mark(read.newsID);
    read.newsMediaType = "2";
    read.newsCommentCount = "23456";
    read.newsPostDateTime = "1";
    read.newsReleasTime = "2026-03-01 07:00:00";
    NewsListVO plain = article();
    plain.newsID = "1400";
    plain.newsTag = site();

    // All 16 ordered pairs, a row after itself included, go through one reused cell, which must
    // describe exactly like a cell made fresh for the second row.
    const std::vector<NewsListVO> rows = {topic, live, read, plain};
    for (const auto& first : rows) {
        for (const auto& second : rows) {
            auto reused = cellFor(first);
            // Mirrors reuse: prepareForReuse, then a fill with the next row.
            reused->prepareForReuse();
            reused->fillWithArticle(second);
            EXPECT_EQ(describe(*reused), describe(*cellFor(second)))
                << "row " << first.newsType << "/" << first.newsMediaType << " then " << second.newsType << "/"
                << second.newsMediaType;
        }
    }
}

TEST_F(NewsListCellTest, AReusedCellDropsThePicturesOfItsFormerRow)
{
    for (const char* path : {"/site/b.jpg", "/site/c.jpg"})
        server.setReply(path, 200, Image::filled(4, 4, Color::red())->pngData(), "image/png");
    NewsListVO three = article();
    three.newsMediaType = "3";
    three.newsImgUrl = {site() + "/a.jpg", site() + "/b.jpg", site() + "/c.jpg"};
    NewsListVO two = three;
    two.newsImgUrl.pop_back();

    auto cell = cellFor(three);
    cell->prepareForReuse();
    cell->fillWithArticle(two);
    ASSERT_EQ(cell->reuseIdentifier(), NewsListCell::reuseIdentifierOf(NewsListCell::ThreePicture));
    ASSERT_TRUE(waitForRequests());
    // Filled with a two-picture article, whose own style is Text, the three-picture cell keeps its
    // identifier but shows neither b.jpg nor c.jpg, though both were served.
    EXPECT_FALSE(cell->newssecImgView()->image());
    EXPECT_FALSE(cell->newstrdImgView()->image());
}

namespace {

// A list of articles of every style, as the list screens draw it.
class ArticleRows : public TableViewDataSource, public TableViewDelegate {
public:
    explicit ArticleRows(std::vector<NewsListVO> rows) : rows_(std::move(rows)) {}
    int numberOfRowsInSection(TableView&, int) override { return static_cast<int>(rows_.size()); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& indexPath) override
    {
        // Rows come from cellForArticle on the table being scrolled, so its reuse queue decides
        // whether a cell is new or reused.
        return NewsListCell::cellForArticle(table, rows_[indexPath.row]);
    }
    double heightForRowAtIndexPath(TableView&, const IndexPath& indexPath) override
    {
        // Each row's height comes from its own article, as the cell computes it.
        return NewsListCell::heightForArticle(rows_[indexPath.row]);
    }
    const NewsListVO& row(int index) const { return rows_[index]; }

private:
    std::vector<NewsListVO> rows_;
};

} // namespace

TEST_F(NewsListCellTest, ScrollingAListReusesCellsPerStyleWithoutCarryingRowsOver)
{
    std::vector<NewsListVO> rows;
    // Sixty rows cycling media types 1, 2, 5, 6, 0, 8; Type 7 where i % 7 == 3, else -8 on the
    // media-type-8 rows; counts i × 37 mod 200 (row 3: 111); tags on even rows; summary off on
    // every third row.
    for (int i = 0; i < 60; ++i) {
        NewsListVO a = article();
        a.newsID = std::to_string(2000 + i);
        a.newsTitle = "标题" + std::to_string(i);
        const char* mediaTypes[] = {"1", "2", "5", "6", "0", "8"};
        a.newsMediaType = mediaTypes[i % 6];
        a.newsType = i % 7 == 3 ? "7" : i % 6 == 5 ? "-8" : "1";
        a.newsCommentCount = std::to_string(i * 37 % 200);
        a.newsTag = i % 2 ? site() : site() + "/tag.png";
        a.newsIsShowSummary = i % 3 ? "1" : "0";
        rows.push_back(a);
    }
    // Pictures are held back, so that scrolling asks the server for nothing.
    UserDefaults::standard().setString("downloadPictureFlg", "open");
    Reachability::setStatus(Reachability::kViaMobile);
    auto list = std::make_shared<ArticleRows>(rows);
    table.setDataSource(list);
    table.setDelegate(list);
    table.reloadData();
    table.layoutIfNeeded();

    std::set<const TableViewCell*> made;
    std::set<int> checked;
    // Steps of 45 pt, half a 90-pt row, up to 60 × 90 - 667 = 4733, the last offset that keeps the
    // screen within the content.
    for (double offset = 0; offset <= 60 * 90 - 667; offset += 45) {
        table.setContentOffset({0, offset});
        table.layoutIfNeeded();
        for (const auto& indexPath : table.indexPathsForVisibleRows()) {
            auto cell = std::dynamic_pointer_cast<NewsListCell>(table.cellForRowAtIndexPath(indexPath));
            ASSERT_TRUE(cell);
            made.insert(cell.get());
            // Each row is compared once, when first visible, against a cell made on a separate
            // fresh table.
            if (!checked.insert(indexPath.row).second)
                continue;
            TableView fresh{Rect{0, 0, 375, 667}};
            EXPECT_EQ(describe(*cell), describe(*NewsListCell::cellForArticle(fresh, list->row(indexPath.row))))
                << "row " << indexPath.row;
            // Every row in this list is 90 tall.
            EXPECT_EQ(cell->frame().height, 90);
        }
    }
    // Only about a screenful of cells per style were ever made.
    EXPECT_LT(made.size(), 30u);
    // All 60 rows came into view during the scroll.
    EXPECT_EQ(checked.size(), rows.size());
}

TEST_F(NewsListCellTest, LiveAndVoteRowsShowNoBottomLine)
{
    NewsListVO live = article();
    live.newsMediaType = "8";
    live.newsType = "8";
    live.newsLiveStatus = "2";
    live.newsLiveParNum = "321";
    NewsListVO vote = article();
    vote.newsTypeValue = "15";
    // Type 7 puts a live item on the thumbnail row, whose bottom line the live style leaves unfilled.
    NewsListVO liveTopic = live;
    liveTopic.newsType = "7";
    liveTopic.newsTitle = "专题直播";
    auto list = std::make_shared<ArticleRows>(std::vector<NewsListVO>{live, vote, liveTopic, article()});
    // A shown window lets the table lay out and draw its rows, so UiDriver can find their texts.
    auto window = std::make_shared<Window>();
    window->makeKeyAndVisible();
    auto shownTable = std::make_shared<TableView>(Rect{0, 0, 375, 667});
    window->addSubview(shownTable);
    shownTable->setDataSource(list);
    shownTable->setDelegate(list);

    platform::testing::UiDriver ui;
    // The live row's participant count is drawn.
    EXPECT_TRUE(ui.shows("321"));
    EXPECT_TRUE(ui.shows("专题直播"));
    // None of the four rows draws the layout's placeholder; the live and vote rows draw no count
    // line, so the plain article's count is the only one found.
    EXPECT_FALSE(ui.shows("8888评论")) << ui.dump();
    // The article below them has its own line.
    EXPECT_EQ(ui.findAll("150评").size(), 1u);
}
