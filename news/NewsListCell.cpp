/*
 * Builds and fills the rows of a news list. Each record picks a style from its media type, type
 * and type value, and the same fields decide the row height. A cell comes from the table's reuse
 * queue or from the loaded layout bundle. The first time a cell is handed out, it records the
 * frame, visibility, text, font, colour and image of each part. prepareForReuse restores that
 * record, so each fill starts from the same state. The fill methods hide the parts a record lacks,
 * then shift the right-aligned bottom line rightwards to close the gaps.
 */
#include "news/NewsListCell.h"

#include <algorithm>

#include "core/BaseViewController.h"
#include "core/ContentTypeValue.h"
#include "core/NewsListVO.h"
#include "core/RQAppDelegate.h"
#include "core/UIImageView_WebCache.h"
#include "core/UIImage_Tint.h"
#include "news/ArticleReadMarks.h"
#include "news/NewsListCellLayout.h"
#include "news/NewsMediaTypeCode.h"
#include "news/NewsTypeCode.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutBundle.h"
#include "platform/ui/TableView.h"

namespace {

// The bottom line, right to left from its anchor: type mark, gap, tag picture, gap, comment count.
constexpr double kTypeMarkSide = 13;
constexpr double kTagWidth = 25;
constexpr double kCommentWidth = 45;
constexpr double kLineHeight = 13;
constexpr double kGap = 10;
// The moves that close the gaps hidden parts leave in the right-aligned bottom
// line: the type mark with its gap, the tag picture with its gap, and both.
constexpr double kTypeMarkSlot = kTypeMarkSide + kGap;
// 25 + 10 = 35; kTypeMarkSlot is 13 + 10 = 23, and the two together make 58.
constexpr double kTagSlot = kTagWidth + kGap;
constexpr double kBothSlots = kTypeMarkSlot + kTagSlot;

// The moves of the government window's category label from where the cell
// builds it: over the type mark's place for a special topic (whose mark
// stays), else over the places of the type mark and the tag picture, neither
// of which those rows show.
constexpr double kTopicMove = kTypeMarkSlot;
constexpr double kArticleMove = kBothSlots;

const platform::Color kCommentGrey = platform::Color::rgb255(178, 178, 178);

// The integer a record's text stands for: its leading digits with a sign, else 0.
int number(const std::string& text)
{
    return platform::json::intValueOfText(text);
}

bool isBareSiteUrl(const std::string& url)
{
    // A picture or tag URL that equals the site's base address counts as having no picture or tag.
    return url == platform::Settings::value("CmsSiteBaseUrl");
}

// Video rows of Type 2 and picture sets show their title on one line over the pictures.
bool takesOneLineTitle(int mediaType, int type)
{
    return (mediaType == NewsMediaTypeCode::Video && type == NewsTypeCode::BigVideo)
        || mediaType == NewsMediaTypeCode::PictureSet;
}

std::shared_ptr<platform::Image> themeIcon(const std::string& name)
{
    // Tints the named image with the colour RQAppDelegate reports as chosen.
    return UIImage_Tint::imageWithTintColor(platform::Image::named(name), RQAppDelegate::getChooseColor());
}

platform::AttributedString spaced(const std::string& text, double lineSpacing)
{
    platform::AttributedString attributed(text);
    attributed.setLineSpacing(lineSpacing, {0, attributed.length()});
    return attributed;
}

void hide(const std::shared_ptr<platform::View>& view, bool hidden = true)
{
    // Null parts are skipped; passing false shows the part instead.
    if (view)
        view->setHidden(hidden);
}

void moveRight(const std::shared_ptr<platform::View>& view, double points)
{
    if (view)
        view->setFrame(view->frame().offsetBy(points, 0));
}

void setText(const std::shared_ptr<platform::Label>& label, const std::string& text)
{
    if (label)
        label->setText(text);
}

void setSpacedText(const std::shared_ptr<platform::Label>& label, const std::string& text, double lineSpacing)
{
    if (label)
        label->setAttributedText(spaced(text, lineSpacing));
}

} // namespace

void NewsListCell::markRowRead(platform::TableView& tableView, const platform::IndexPath& indexPath,
                               const NewsListVO& article)
{
    // The mark is stored even when no NewsListCell is shown at that index. A visible cell is
    // recoloured at once, and any later fill checks the mark again.
    ArticleReadMarks::mark(article.newsID);
    if (auto cell = std::dynamic_pointer_cast<NewsListCell>(tableView.cellForRowAtIndexPath(indexPath)))
        cell->markTitlesRead();
}

bool NewsListCell::hasOneRealPicture(const NewsListVO& article)
{
    // Zero pictures, or two or more, give false, as does a single one equal to the site address.
    return article.newsImgUrl.size() == 1 && !isBareSiteUrl(article.newsImgUrl.front());
}

NewsListCell::NewsListCell(std::string reuseIdentifier)
    : SwipeableTableViewCell(platform::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
}

std::string NewsListCell::reuseIdentifierOf(Variant variant)
{
    // The variant's integer also indexes the layout bundle's objects in cellOfVariant.
    return "Cell" + std::to_string(static_cast<int>(variant));
}

NewsListCell::Variant NewsListCell::variantForArticle(const NewsListVO& article)
{
    Variant variant = variantByMediaType(article);
    // The later checks override the earlier ones: a vote value beats a special topic, which beats
    // the media type.
    if (number(article.newsType) == NewsTypeCode::SpecialTopic)
        variant = Thumbnail;
    if (number(article.newsTypeValue) == ContentTypeValue::NewsListVote)
        variant = VoteBanner;
    return variant;
}

NewsListCell::Variant NewsListCell::variantByMediaType(const NewsListVO& article)
{
    const int mediaType = number(article.newsMediaType);
    const int type = number(article.newsType);
    // Media types not listed below fall back to the plain text style.
    Variant variant = Text;
    switch (mediaType) {
    case NewsMediaTypeCode::Plain:
    case NewsMediaTypeCode::PlainAlt:
    case NewsMediaTypeCode::VoteArticle:
        variant = hasOneRealPicture(article) ? Thumbnail : Text;
        break;
    case NewsMediaTypeCode::Video:
        variant = type == NewsTypeCode::BigVideo ? BigPicture : Thumbnail;
        break;
    case NewsMediaTypeCode::PictureSet:
        variant = hasOneRealPicture(article) ? BigPicture : ThreePicture;
        break;
    case NewsMediaTypeCode::Audio:
        variant = hasOneRealPicture(article) ? Thumbnail : Audio;
        break;
    case NewsMediaTypeCode::LiveReport:
        variant = type == NewsTypeCode::LiveOnThumbnail ? Thumbnail : Live;
        break;
    default:
        break;
    }
    return variant;
}

double NewsListCell::heightForArticle(const NewsListVO& article)
{
    const int mediaType = number(article.newsMediaType);
    const int type = number(article.newsType);
    // Later checks override earlier ones. A picture set gives 184 with one real picture, else 115.
    // A vote value gives 85, unless the type is TallLive, which gives 185.
    double height = 90;
    if (mediaType == NewsMediaTypeCode::Video && type == NewsTypeCode::BigVideo)
        height = 184;
    else if (mediaType == NewsMediaTypeCode::PictureSet)
        height = hasOneRealPicture(article) ? 184 : 115;
    if (type == NewsTypeCode::SpecialTopic || type == NewsTypeCode::LiveOnThumbnail)
        height = 90;
    if (number(article.newsTypeValue) == ContentTypeValue::NewsListVote)
        height = 85;
    if (type == NewsTypeCode::TallLive)
        height = 185;
    return height;
}

std::shared_ptr<NewsListCell> NewsListCell::cellForArticle(platform::TableView& tableView, const NewsListVO& article)
{
    auto cell = cellOfVariant(tableView, variantForArticle(article));
    cell->fillWithArticle(article);
    return cell;
}

std::shared_ptr<NewsListCell> NewsListCell::cellOfVariant(platform::TableView& tableView, Variant variant)
{
    // Set on the table at each call, so rows never draw separators.
    tableView.setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    auto cell = std::dynamic_pointer_cast<NewsListCell>(tableView.dequeueReusableCell(reuseIdentifierOf(variant)));
    if (!cell) {
        // Only a reuse miss loads the layout; the object at the variant's index is taken when it
        // is in range and is a NewsListCell.
        NewsListCellLayout::registerLayout();
        auto objects = platform::LayoutBundle::load(NewsListCellLayout::kName);
        if (static_cast<std::size_t>(variant) < objects.size())
            cell = std::dynamic_pointer_cast<NewsListCell>(objects[variant]);
    }
    if (!cell) {
        // The layout always holds every style; this keeps a broken one from taking the list down.
        cell = std::make_shared<NewsListCell>(reuseIdentifierOf(variant));
        // A cell made in code has no layout outlets, so awakeFromNib builds the bottom-line parts
        // but neither places nor attaches them.
        cell->awakeFromNib();
    }
    cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    cell->takeFreshStateOnce();
    return cell;
}

void NewsListCell::awakeFromNib()
{
    SwipeableTableViewCell::awakeFromNib();

    // The comment count, tag picture, type mark and one-line title are made here rather than in
    // the layout; the count's placeholder is cleared in takeFreshStateOnce.
    newsComLab_ = std::make_shared<platform::Label>();
    newsComLab_->setBorderWidth(0.5);
    newsComLab_->setBorderColor(kCommentGrey);
    newsComLab_->setCornerRadius(6);
    newsComLab_->setTextAlignment(platform::TextAlignment::Center);
    newsComLab_->setTextColor(kCommentGrey);
    newsComLab_->setFont(platform::Font::system(11));
    newsComLab_->setText("8888评论");

    newsTagImgView_ = std::make_shared<platform::ImageView>();
    newsTagImgView_->setBackgroundColor(platform::Color::clear());

    newsTypeView_ = std::make_shared<platform::ImageView>();

    newsTitLab_ = std::make_shared<platform::Label>(platform::Rect{10, 6, 300, 21});
    newsTitLab_->setTextAlignment(platform::TextAlignment::Left);
    newsTitLab_->setFont(platform::Font::system(16));
    newsTitLab_->setTextColor(platform::Color::rgb255(50, 50, 50));
    newsTitLab_->setBackgroundColor(platform::Color::clear());
    newsTitLab_->setHidden(true);
    newsTitLab_->setText("标题");

    // The bottom line is laid out leftwards from the layout's type image. With its left at 300 and
    // middle at 80: top 73.5, mark 287, tag 252, count 197 to 242.
    if (newsTypeImgView_) {
        const platform::Rect anchor = newsTypeImgView_->frame();
        const double top = anchor.midY() - kLineHeight / 2;
        const double typeX = anchor.minX() - kTypeMarkSide;
        const double tagX = typeX - kGap - kTagWidth;
        newsTypeView_->setFrame({typeX, top, kTypeMarkSide, kTypeMarkSide});
        newsTagImgView_->setFrame({tagX, top, kTagWidth, kLineHeight});
        newsComLab_->setFrame({tagX - kGap - kCommentWidth, top, kCommentWidth, kLineHeight});
    }
    // The parts are attached only when the layout supplies BgView_.
    if (BgView_) {
        BgView_->addSubview(newsTypeView_);
        BgView_->addSubview(newsTagImgView_);
        BgView_->addSubview(newsComLab_);
        BgView_->addSubview(newsTitLab_);
    }
}

void NewsListCell::takeFreshStateOnce()
{
    // The state to reset to is taken when a cell is first handed out: a layout
    // load makes every style, and most of them are never used.
    if (freshStateTaken_)
        return;
    // The comment count is built with a placeholder, "8888评论", that no server
    // sent. A style that writes no count (the live style, which also fills the
    // thumbnail row of a Type 7 live item) would show it as the row's count, so
    // the state every row starts from holds no text, and a count left unwritten
    // hides (hideUnwrittenCount).
    if (newsComLab_)
        newsComLab_->setText("");
    rememberFreshState();
    // Set only here, so prepareForReuse removes added subviews only once the layout's own subviews
    // are recorded.
    freshStateTaken_ = true;
}

void NewsListCell::rememberFreshState()
{
    // Raw pointers serve only to compare identity in prepareForReuse.
    layoutViews_.clear();
    for (const auto& view : contentView()->subviews())
        layoutViews_.push_back(view.get());

    // Parts the layout lacks are null and are skipped below.
    const std::shared_ptr<platform::View> parts[] = {
        BgView_, newsTypeImgView_, newsTypeView_, newsTagImgView_, newsComLab_, newsTitLab_, newsTitleLab_,
        newsDescLab_, newsTitleLabel(), newsImgView_, newssecImgView_, newstrdImgView_, bigTypeImgView_,
        newsReleasLab(), newsAdvImgView(), newsLiveBgView(), newsLiveStateImgView(), newsLivenOnLineImgView(),
        newsLivenOnLineLab(), newsLiveTime(),
    };
    freshState_.clear();
    for (const auto& part : parts) {
        if (!part)
            continue;
        FreshState state;
        state.view = part;
        state.frame = part->frame();
        state.hidden = part->isHidden();
        // Labels also record text, font and colour; image views record their image.
        if (auto label = std::dynamic_pointer_cast<platform::Label>(part)) {
            state.text = label->text();
            state.font = label->font();
            state.textColor = label->textColor();
        }
        if (auto imageView = std::dynamic_pointer_cast<platform::ImageView>(part))
            state.image = imageView->image();
        // The view is held weakly, so a part that has gone is skipped on restore.
        freshState_.push_back(std::move(state));
    }
}

void NewsListCell::prepareForReuse()
{
    SwipeableTableViewCell::prepareForReuse();
    // What a screen added to the row (the grids of a grid row) goes with the row.
    auto isLayoutView = [this](const std::shared_ptr<platform::View>& view) {
        return std::find(layoutViews_.begin(), layoutViews_.end(), view.get()) != layoutViews_.end();
    };
    if (freshStateTaken_) {
        // The subviews are copied before the loop, so removing one does not change what is
        // iterated.
        const auto subviews = contentView()->subviews();
        for (const auto& view : subviews)
            if (!isLayoutView(view))
                view->removeFromSuperview();
    }
    for (const auto& state : freshState_) {
        auto part = state.view.lock();
        if (!part)
            continue;
        part->setFrame(state.frame);
        part->setHidden(state.hidden);
        if (auto label = std::dynamic_pointer_cast<platform::Label>(part)) {
            label->setText(state.text);
            label->setFont(state.font);
            label->setTextColor(state.textColor);
        }
        if (auto imageView = std::dynamic_pointer_cast<platform::ImageView>(part)) {
            // Cancelling first keeps a late download for the previous row from landing on this
            // one.
            UIImageView_WebCache::cancelCurrentImageLoad(*imageView);
            imageView->setImage(state.image);
        }
    }
}

void NewsListCell::fillWithArticle(const NewsListVO& article)
{
    // Also called here for cells not handed out through cellOfVariant.
    takeFreshStateOnce();
    const int mediaType = number(article.newsMediaType);
    const int type = number(article.newsType);
    // The checks go in this order: live first, then the vote banner, then the special topic, then
    // the media type.
    if (mediaType == NewsMediaTypeCode::LiveReport)
        fillLive(article);
    else if (number(article.newsTypeValue) == ContentTypeValue::NewsListVote)
        fillVoteBanner(article);
    else if (type == NewsTypeCode::SpecialTopic)
        fillTopic(article);
    else
        fillByMediaType(article);
    // Runs after the fill so that it reads the comment count's final frame.
    fillPictureRowTitle(article);
    hideUnwrittenCount();
    // Recolouring comes last so that it overrides the colour the restore put back.
    if (ArticleReadMarks::isRead(article.newsID))
        markTitlesRead();
}

void NewsListCell::hideUnwrittenCount()
{
    // An empty count would still draw its bordered frame.
    if (newsComLab_ && newsComLab_->text().empty())
        newsComLab_->setHidden(true);
}

void NewsListCell::markTitlesRead()
{
    // All three title labels are recoloured; null ones are skipped.
    for (const auto& label : {newsTitleLabel(), newsTitLab_, newsTitleLab_}) {
        if (label)
            label->setTextColor(readTitleColor());
    }
}

void NewsListCell::fillLive(const NewsListVO& article)
{
    UIImageView_WebCache::setImageWithURL(newsImgView_, article.newsImgSrcUrl);
    // The thumbnail row of a live item shows the live background and description in place of the
    // bottom line and release time.
    if (number(article.newsType) == NewsTypeCode::LiveOnThumbnail) {
        hide(newsComLab_);
        hide(newsTagImgView_);
        hide(newsTypeView_);
        hide(newsReleasLab());
        hide(newsLiveBgView(), false);
        setSpacedText(newsDescLab_, article.newsDescription, 3);
        setText(newsTitleLab_, article.newsTitle);
        applyTitleRule(article);
    } else {
        setText(newsTitleLab_, article.newsTitle);
    }

    auto stateIcon = newsLiveStateImgView();
    // Status 1 shows a tinted preview icon and the time until the start, hiding the online count.
    // Status 2, and any other value including 0, shows the participant count with its own icon.
    switch (number(article.newsLiveStatus)) {
    case 1:
        if (stateIcon)
            stateIcon->setImage(themeIcon("livePreview"));
        hide(newsLivenOnLineImgView());
        hide(newsLivenOnLineLab());
        hide(newsLiveTime(), false);
        setText(newsLiveTime(), BaseViewController::livePreviewInterval(article.newsLiveStartTime));
        break;
    case 2:
        if (stateIcon)
            stateIcon->setImage(platform::Image::named("liveStart"));
        setText(newsLivenOnLineLab(), article.newsLiveParNum);
        break;
    default:
        if (stateIcon)
            stateIcon->setImage(platform::Image::named("liveAccept"));
        setText(newsLivenOnLineLab(), article.newsLiveParNum);
        break;
    }
}

void NewsListCell::fillVoteBanner(const NewsListVO& article)
{
    // A vote banner sets only its advertisement picture.
    UIImageView_WebCache::setImageWithURL(newsAdvImgView(), article.newsImgSrcUrl);
}

void NewsListCell::fillTopic(const NewsListVO& article)
{
    // The topic mark keeps the tag's place; the tag moves 23 points right into the type mark's
    // place.
    hide(newsComLab_);
    hide(newsTypeView_);
    moveRight(newsTagImgView_, kTypeMarkSlot);
    fillCommon(article);
}

void NewsListCell::fillByMediaType(const NewsListVO& article)
{
    // Computed once, so both closing lambdas below agree on whether a tag is shown.
    const bool hasTag = !isBareSiteUrl(article.newsTag);
    // The bottom line without a type mark: the tag takes the mark's place, or,
    // without a tag, the comment count takes both places.
    auto closeUpWithoutTypeMark = [&] {
        hide(newsTypeView_);
        if (hasTag) {
            moveRight(newsTagImgView_, kTypeMarkSlot);
            moveRight(newsComLab_, kTypeMarkSlot);
        } else {
            hide(newsTagImgView_);
            // Traced with the figures above: the tag moves to 275 to 300 and the count to 220 to
            // 265. Without a tag, the count moves 58 to 255 to 300, ending at the anchor's left.
            moveRight(newsComLab_, kBothSlots);
        }
    };
    // The bottom line with a type mark: only a missing tag leaves a gap.
    auto closeUpWithTypeMark = [&](const std::string& icon) {
        newsTypeView_->setImage(themeIcon(icon));
        if (!hasTag) {
            hide(newsTagImgView_);
            // Without a tag, the count moves 35 points to 232 to 277, where the tag ended, and the
            // mark stays at 287.
            moveRight(newsComLab_, kTagSlot);
        }
    };

    switch (number(article.newsMediaType)) {
    // Media type 0 is laid out like plain text.
    case 0:
    case NewsMediaTypeCode::Plain:
    case NewsMediaTypeCode::PlainAlt:
        closeUpWithoutTypeMark();
        break;
    case NewsMediaTypeCode::Video:
        // A big video shows the video icon over its picture, and its bottom line closes up without
        // a mark.
        if (number(article.newsType) == NewsTypeCode::BigVideo) {
            newsTypeView_->setImage(themeIcon("videoImg"));
            if (bigTypeImgView_)
                bigTypeImgView_->setImage(themeIcon("videomidImg"));
            closeUpWithoutTypeMark();
        } else {
            closeUpWithTypeMark("videoImg");
        }
        break;
    case NewsMediaTypeCode::PictureSet:
        closeUpWithTypeMark("pictureImg");
        hide(bigTypeImgView_);
        break;
    case NewsMediaTypeCode::VoteArticle:
        closeUpWithTypeMark("voteImg");
        break;
    case NewsMediaTypeCode::Audio:
        if (bigTypeImgView_)
            bigTypeImgView_->setImage(themeIcon("audioNewsImg"));
        closeUpWithoutTypeMark();
        break;
    default:
        // An unknown media type shows none of the bottom line.
        hide(newsComLab_);
        hide(newsTypeView_);
        hide(newsTagImgView_);
        break;
    }
    fillCommon(article);
}

void NewsListCell::fillCommon(const NewsListVO& article)
{
    const int mediaType = number(article.newsMediaType);
    if (number(article.newsType) == NewsTypeCode::SpecialTopic) {
        // The topic mark stands in the tag's place; a tag picture arriving later must not replace it.
        UIImageView_WebCache::cancelCurrentImageLoad(*newsTagImgView_);
        newsTagImgView_->setImage(platform::Image::named("newsProjectImg"));
    } else {
        // Every other row loads its tag picture from the record's URL.
        UIImageView_WebCache::setImageWithURL(newsTagImgView_, article.newsTag);
    }

    fillCommentCount(article);

    UIImageView_WebCache::setImageWithURL(newsImgView_, article.newsImgSrcUrl);
    // The first picture of a three-picture row is the main picture, the other two the list's second and third.
    if (article.newsImgUrl.size() == 3) {
        UIImageView_WebCache::setImageWithURL(newssecImgView_, article.newsImgUrl[1]);
        UIImageView_WebCache::setImageWithURL(newstrdImgView_, article.newsImgUrl[2]);
    }
    if (mediaType == NewsMediaTypeCode::PictureSet)
        hide(bigTypeImgView_);

    setSpacedText(newsDescLab_, article.newsDescription, 3);
    setText(newsTitleLab_, article.newsTitle);
    applyTitleRule(article);

    // The release time shows only when newsPostDateTime is 1.
    if (number(article.newsPostDateTime) == 1)
        setText(newsReleasLab(), BaseViewController::intervalSinceNow(article.newsReleasTime));
    else
        hide(newsReleasLab());
}

void NewsListCell::fillCommentCount(const NewsListVO& article)
{
    // Non-numeric text reads as 0. For 12345: 12345 / 10000 = 1 and 2345 / 1000 = 2, giving
    // "1.2万评" at 10 points.
    const int count = number(article.newsCommentCount);
    if (count > 9999) {
        newsComLab_->setFont(platform::Font::system(10));
        newsComLab_->setText(std::to_string(count / 10000) + "." + std::to_string(count % 10000 / 1000) + "万评");
    } else if (count <= 99) {
        newsComLab_->setFont(platform::Font::system(12));
        platform::Rect frame = newsComLab_->frame();
        newsComLab_->setFrame({frame.x + 15, frame.y, 30, frame.height});
        newsComLab_->setText(article.newsCommentCount + "评");
    } else {
        newsComLab_->setText(article.newsCommentCount + "评");
    }
    // Zero hides the count, including text that is not a number.
    if (count == 0)
        newsComLab_->setHidden(true);
}

void NewsListCell::applyTitleRule(const NewsListVO& article)
{
    // With a summary, the short title and description stay; without one, the multi-line title
    // replaces them.
    if (number(article.newsIsShowSummary) == 1) {
        hide(newsTitleLabel());
        return;
    }
    hide(newsTitleLab_);
    hide(newsDescLab_);
    // Rows with a one-line title take their title from fillPictureRowTitle instead.
    if (takesOneLineTitle(number(article.newsMediaType), number(article.newsType))) {
        hide(newsTitleLabel());
    } else {
        // Every other row shows its title here, those of Type 2 included, so no
        // row without a summary is left without a title.
        hide(newsTitleLabel(), false);
        setSpacedText(newsTitleLabel(), article.newsTitle, 6);
    }
}

void NewsListCell::fillPictureRowTitle(const NewsListVO& article)
{
    if (!takesOneLineTitle(number(article.newsMediaType), number(article.newsType)))
        return;
    hide(newsTitleLab_);
    newsTitLab_->setHidden(false);
    newsTitLab_->setText(article.newsTitle);
    // The title runs up to the comment count, or over its place when there is none.
    const double commentLeft = newsComLab_->frame().minX();
    // With the count at 197 moved to 212 by a two-digit count, the width is 197. Without a count,
    // it is 197 + 25 = 222.
    const double width = number(article.newsCommentCount) != 0 ? commentLeft - 15 : commentLeft + 25;
    platform::Rect frame = newsTitLab_->frame();
    newsTitLab_->setFrame({frame.x, frame.y, width, frame.height});
}

void NewsListCell::fillGovWindowRow(const NewsListVO& article)
{
    // Same flow as fillWithArticle, without the vote, topic or one-line title handling.
    takeFreshStateOnce();
    if (number(article.newsMediaType) == NewsMediaTypeCode::LiveReport)
        fillLive(article);
    else
        fillGovWindowArticle(article);
    hideUnwrittenCount();
    if (ArticleReadMarks::isRead(article.newsID))
        markTitlesRead();
}

void NewsListCell::fillGovWindowArticle(const NewsListVO& article)
{
    const int mediaType = number(article.newsMediaType);
    const int type = number(article.newsType);
    // Here the comment label is reused to show the parent category name, not a count.
    auto category = newsComLab_;

    if (type == NewsTypeCode::SpecialTopic) {
        // A topic keeps its mark in the tag's place, moved 23 points; other rows move the category
        // 58 points, where the tag picture ended.
        moveRight(newsTagImgView_, kTopicMove);
        moveRight(category, kTopicMove);
        if (auto mark = newsTagImgView_)
            mark->setImage(platform::Image::named("newsProjectImg"));
    } else {
        moveRight(category, kArticleMove);
    }
    if (category) {
        category->setFont(platform::Font::system(9));
        category->setText(article.newsParentClassName);
        // An empty category name hides the label, so its bordered frame is not drawn.
        category->setHidden(article.newsParentClassName.empty());
    }

    UIImageView_WebCache::setImageWithURL(newsImgView_, article.newsImgSrcUrl);
    // A three-picture row shows the main picture first, then the list's second and third.
    if (article.newsImgUrl.size() == 3) {
        UIImageView_WebCache::setImageWithURL(newssecImgView_, article.newsImgUrl[1]);
        UIImageView_WebCache::setImageWithURL(newstrdImgView_, article.newsImgUrl[2]);
    }

    auto icon = bigTypeImgView_;
    // A picture set hides the type icon; a big video and audio get their tinted icons.
    if (mediaType == NewsMediaTypeCode::PictureSet)
        hide(icon);
    else if (icon && mediaType == NewsMediaTypeCode::Video && type == NewsTypeCode::BigVideo)
        icon->setImage(themeIcon("videomidImg"));
    else if (icon && mediaType == NewsMediaTypeCode::Audio)
        icon->setImage(themeIcon("audioNewsImg"));

    // Descriptions here use 6-point spacing; fillCommon uses 3.
    setSpacedText(newsDescLab_, article.newsDescription, 6);
    setText(newsTitleLab_, article.newsTitle);

    if (number(article.newsIsShowSummary) == 1) {
        hide(newsTitleLabel());
    } else {
        hide(newsTitleLab_);
        hide(newsDescLab_);
        // This matches the BigVideo type under any media type, unlike takesOneLineTitle, which
        // also needs the video media type.
        if (mediaType == NewsMediaTypeCode::PictureSet || type == NewsTypeCode::BigVideo) {
            // These rows carry their title on the one-line title over their
            // pictures, so that no row is left without one.
            hide(newsTitleLabel());
            hide(newsTitLab_, false);
            setText(newsTitLab_, article.newsTitle);
        } else {
            hide(newsTitleLabel(), false);
            setText(newsTitleLabel(), article.newsTitle);
        }
    }

    // The release time shows only when newsPostDateTime is 1.
    if (number(article.newsPostDateTime) == 1)
        setText(newsReleasLab(), BaseViewController::intervalSinceNow(article.newsReleasTime));
    else
        hide(newsReleasLab());
}
