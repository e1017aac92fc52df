#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Rect.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/SwipeableTableViewCell.h"

struct NewsListVO;

namespace platform {
class ImageView;
class Label;
class TableView;
} // namespace platform

// The row of every article list. The cell comes from the bundle layout
// "NewsListCell", whose top-level objects are the row styles below, in this
// order; a list picks the style by the article's codes, fills it and answers the
// row's height from the same codes, without laying the cell out.
//
// Each style is reused under its own identifier, and a reused cell is put back
// into the state the layout made it in before it is filled again, so a row never
// shows another row's moved or hidden parts, texts or pictures.
class NewsListCell : public platform::SwipeableTableViewCell {
public:
    // The row styles, by their position in the layout.
    enum Variant {
        Thumbnail = 0,
        Text = 1,
        ThreePicture = 2,
        BigPicture = 3,
        Audio = 4,
        // No parts of its own: a row that holds what its screen adds to it (the
        // link grids of the services tab and the government window). The
        // article lists never take it.
        Empty = 5,
        VoteBanner = 6,
        Live = 7,
    };
    static constexpr int kVariantCount = 8;

    // The colour of titles of articles already read.
    static platform::Color readTitleColor() { return platform::Color::rgb255(134, 133, 133); }

    explicit NewsListCell(std::string reuseIdentifier);
    std::string className() const override { return "NewsListCell"; }

    // The identifier under which a table reuses cells of a style.
    static std::string reuseIdentifierOf(Variant variant);
    // Whether the article has exactly one picture that is not the bare site
    // address (an article without pictures carries that address alone).
    static bool hasOneRealPicture(const NewsListVO& article);
    // The style that a list draws an article in.
    static Variant variantForArticle(const NewsListVO& article);
    // The style by the media type alone (a special topic and a vote item
    // included), in which the government window draws its article rows.
    static Variant variantByMediaType(const NewsListVO& article);
    // The row's height in points, from the article's codes alone.
    static double heightForArticle(const NewsListVO& article);
    // The cell of a list row: a reused cell of the article's style or a new one
    // from the layout, filled for the article. The table shows no separators and
    // the cell no selection highlight.
    static std::shared_ptr<NewsListCell> cellForArticle(platform::TableView& tableView, const NewsListVO& article);
    // A reused cell of the style, put back as the layout made it, or a new one
    // from the layout; not filled. The table shows no separators and the cell
    // no selection highlight.
    static std::shared_ptr<NewsListCell> cellOfVariant(platform::TableView& tableView, Variant variant);

    // Fills the cell, fresh from the layout or reset, for the article.
    void fillWithArticle(const NewsListVO& article);
    // Greys the three title labels, as for an article already read.
    void markTitlesRead();
    // The reader opened the article of that row: its read mark is kept and the
    // row's titles turn grey at once.
    static void markRowRead(platform::TableView& tableView, const platform::IndexPath& indexPath,
                            const NewsListVO& article);
    // Fills the cell, fresh from the layout or reset, by the government
    // window's rules: live rows as in the lists; other rows with the article's
    // category in the comment count's label, the special-topic mark as the
    // only tag and no type mark. The read mark greys the titles.
    void fillGovWindowRow(const NewsListVO& article);

    // Builds the bottom line (comment count, tag picture, type mark) beside its
    // anchor and the one-line title.
    void awakeFromNib() override;
    // Back to the state the layout made: frames, visibility, texts, fonts,
    // colours and pictures of every part, with pending picture loads dropped.
    void prepareForReuse() override;

    // Parts from the layout.
    std::shared_ptr<platform::View> BgView() const { return BgView_; }
    void setBgView(std::shared_ptr<platform::View> view) { BgView_ = std::move(view); }
    std::shared_ptr<platform::ImageView> newsTypeImgView() const { return newsTypeImgView_; }
    void setNewsTypeImgView(std::shared_ptr<platform::ImageView> view) { newsTypeImgView_ = std::move(view); }
    std::shared_ptr<platform::Label> newsTitleLab() const { return newsTitleLab_; }
    void setNewsTitleLab(std::shared_ptr<platform::Label> label) { newsTitleLab_ = std::move(label); }
    std::shared_ptr<platform::Label> newsDescLab() const { return newsDescLab_; }
    void setNewsDescLab(std::shared_ptr<platform::Label> label) { newsDescLab_ = std::move(label); }
    std::shared_ptr<platform::Label> newsTitleLabel() const { return newsTitleLabel_.lock(); }
    void setNewsTitleLabel(const std::shared_ptr<platform::Label>& label) { newsTitleLabel_ = label; }
    std::shared_ptr<platform::ImageView> newsImgView() const { return newsImgView_; }
    void setNewsImgView(std::shared_ptr<platform::ImageView> view) { newsImgView_ = std::move(view); }
    std::shared_ptr<platform::ImageView> newssecImgView() const { return newssecImgView_; }
    void setNewssecImgView(std::shared_ptr<platform::ImageView> view) { newssecImgView_ = std::move(view); }
    std::shared_ptr<platform::ImageView> newstrdImgView() const { return newstrdImgView_; }
    void setNewstrdImgView(std::shared_ptr<platform::ImageView> view) { newstrdImgView_ = std::move(view); }
    std::shared_ptr<platform::ImageView> bigTypeImgView() const { return bigTypeImgView_; }
    void setBigTypeImgView(std::shared_ptr<platform::ImageView> view) { bigTypeImgView_ = std::move(view); }
    std::shared_ptr<platform::Label> newsReleasLab() const { return newsReleasLab_.lock(); }
    void setNewsReleasLab(const std::shared_ptr<platform::Label>& label) { newsReleasLab_ = label; }
    std::shared_ptr<platform::ImageView> newsAdvImgView() const { return newsAdvImgView_.lock(); }
    void setNewsAdvImgView(const std::shared_ptr<platform::ImageView>& view) { newsAdvImgView_ = view; }
    std::shared_ptr<platform::View> newsLiveBgView() const { return newsLiveBgView_.lock(); }
    void setNewsLiveBgView(const std::shared_ptr<platform::View>& view) { newsLiveBgView_ = view; }
    std::shared_ptr<platform::ImageView> newsLiveStateImgView() const { return newsLiveStateImgView_.lock(); }
    void setNewsLiveStateImgView(const std::shared_ptr<platform::ImageView>& view) { newsLiveStateImgView_ = view; }
    std::shared_ptr<platform::ImageView> newsLivenOnLineImgView() const { return newsLivenOnLineImgView_.lock(); }
    void setNewsLivenOnLineImgView(const std::shared_ptr<platform::ImageView>& view) { newsLivenOnLineImgView_ = view; }
    std::shared_ptr<platform::Label> newsLivenOnLineLab() const { return newsLivenOnLineLab_.lock(); }
    void setNewsLivenOnLineLab(const std::shared_ptr<platform::Label>& label) { newsLivenOnLineLab_ = label; }
    std::shared_ptr<platform::Label> newsLiveTime() const { return newsLiveTime_.lock(); }
    void setNewsLiveTime(const std::shared_ptr<platform::Label>& label) { newsLiveTime_ = label; }

    // Parts the cell makes when it wakes from the layout.
    std::shared_ptr<platform::ImageView> newsTypeView() const { return newsTypeView_; }
    void setNewsTypeView(std::shared_ptr<platform::ImageView> view) { newsTypeView_ = std::move(view); }
    std::shared_ptr<platform::ImageView> newsTagImgView() const { return newsTagImgView_; }
    void setNewsTagImgView(std::shared_ptr<platform::ImageView> view) { newsTagImgView_ = std::move(view); }
    std::shared_ptr<platform::Label> newsComLab() const { return newsComLab_; }
    void setNewsComLab(std::shared_ptr<platform::Label> label) { newsComLab_ = std::move(label); }
    std::shared_ptr<platform::Label> newsTitLab() const { return newsTitLab_; }
    void setNewsTitLab(std::shared_ptr<platform::Label> label) { newsTitLab_ = std::move(label); }

private:
    // What a reset puts back into one part.
    struct FreshState {
        std::weak_ptr<platform::View> view;
        platform::Rect frame;
        bool hidden = false;
        std::string text;
        platform::Font font;
        platform::Color textColor;
        std::shared_ptr<platform::Image> image;
    };

    void fillLive(const NewsListVO& article);
    void fillGovWindowArticle(const NewsListVO& article);
    void fillVoteBanner(const NewsListVO& article);
    void fillTopic(const NewsListVO& article);
    void fillByMediaType(const NewsListVO& article);
    void fillCommon(const NewsListVO& article);
    void fillCommentCount(const NewsListVO& article);
    void applyTitleRule(const NewsListVO& article);
    void fillPictureRowTitle(const NewsListVO& article);
    // Hides the comment count's label when the row's style wrote nothing in it.
    void hideUnwrittenCount();
    void rememberFreshState();
    // Takes the state to reset to, once, before the cell is first filled.
    void takeFreshStateOnce();

    std::shared_ptr<platform::View> BgView_;
    std::shared_ptr<platform::ImageView> newsTypeImgView_;
    std::shared_ptr<platform::ImageView> newsTypeView_;
    std::shared_ptr<platform::ImageView> newsTagImgView_;
    std::shared_ptr<platform::Label> newsComLab_;
    std::shared_ptr<platform::Label> newsTitLab_;
    std::shared_ptr<platform::Label> newsTitleLab_;
    std::shared_ptr<platform::Label> newsDescLab_;
    std::weak_ptr<platform::Label> newsTitleLabel_;
    std::shared_ptr<platform::ImageView> newsImgView_;
    std::shared_ptr<platform::ImageView> newssecImgView_;
    std::shared_ptr<platform::ImageView> newstrdImgView_;
    std::shared_ptr<platform::ImageView> bigTypeImgView_;
    std::weak_ptr<platform::Label> newsReleasLab_;
    std::weak_ptr<platform::ImageView> newsAdvImgView_;
    std::weak_ptr<platform::View> newsLiveBgView_;
    std::weak_ptr<platform::ImageView> newsLiveStateImgView_;
    std::weak_ptr<platform::ImageView> newsLivenOnLineImgView_;
    std::weak_ptr<platform::Label> newsLivenOnLineLab_;
    std::weak_ptr<platform::Label> newsLiveTime_;

    std::vector<FreshState> freshState_;
    // The views the layout put on the content view; a reset takes off any other.
    std::vector<const platform::View*> layoutViews_;
    bool freshStateTaken_ = false;
};
