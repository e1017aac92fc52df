/*
 * Builds and fills the rows of comment tables in four variants. The cells are made in code and
 * registered once as a bundle layout with one cell per variant in enumeration order. dequeue
 * therefore picks the loaded object at the variant's index when no cell can be reused. showComment
 * fills article comment rows and their two count buttons. showMyComment fills the user's own rows
 * with a title, plus stars and spending for shop comments. layoutText makes the detail label tall
 * enough for its text and moves everything below it.
 */
#include "news/ComListCell.h"

#include <algorithm>

#include "core/UIImageView_WebCache.h"
#include "news/ComListBO.h"
#include "news/ComListDelegate.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/TextMeasure.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutBundle.h"
#include "platform/ui/TableView.h"

using platform::Color;
using platform::Font;
using platform::Rect;

namespace {

constexpr double kComTextX = 55;
constexpr double kComTextWidth = 258;
constexpr double kComTextTop = 48;
// The height the detail label starts with, one line at its 15-point font. heightForText measures
// only the height beyond this.
constexpr double kComOneLine = 18;
constexpr const char* kComStarImage = "star_normal";
constexpr const char* kComLitStarImage = "star_highlighted";

std::shared_ptr<platform::Label> addCommentLabel(platform::View& parent, const Rect& frame, double size, const Color& color)
{
    auto label = std::make_shared<platform::Label>(frame);
    label->setFont(Font::system(size));
    label->setTextColor(color);
    parent.addSubview(label);
    return label;
}

std::shared_ptr<platform::Button> addCommentCountButton(platform::View& parent, const Rect& frame, const char* image)
{
    auto button = std::make_shared<platform::Button>(frame);
    button->setImage(platform::Image::named(image));
    button->setTitleColor(Color::rgb255(150, 150, 150));
    button->titleLabel()->setFont(Font::system(12));
    parent.addSubview(button);
    return button;
}

} // namespace

// The bundle layout "ComListCell": its four variants in their order.
class ComListCellLayout {
public:
    static void registerOnce()
    {
        // Skipping a name that is already registered lets every dequeue call this without
        // registering twice.
        if (platform::LayoutBundle::hasLayout(ComListCell::kLayoutName))
            return;
        platform::LayoutBundle::registerLayout(ComListCell::kLayoutName, [] {
            platform::LayoutBundle::Objects cells;
            // Makes one cell per enumeration value from ArticleComment to MyComment. The vector's
            // index therefore equals the variant's value.
            for (int v = ComListCell::ArticleComment; v <= ComListCell::MyComment; ++v)
                cells.push_back(make(static_cast<ComListCell::Variant>(v)));
            return cells;
        });
    }

private:
    static std::shared_ptr<ComListCell> make(ComListCell::Variant variant)
    {
        const double width = platform::Device::screenSize().width;
        const bool mine = variant == ComListCell::MyShopComment || variant == ComListCell::MyComment;
        // Own-comment rows use kMyRowHeight, since they carry a title row and maybe stars below
        // the text.
        const double height = mine ? ComListCell::kMyRowHeight : ComListCell::kRowHeight;
        auto cell = std::make_shared<ComListCell>(ComListCell::reuseIdentifierOf(variant));
        cell->variant_ = variant;
        cell->setFrame({0, 0, width, height});
        auto& content = *cell->contentView();
        content.setFrame({0, 0, width, height});

        cell->userImgView = std::make_shared<platform::ImageView>(Rect{10, 10, 35, 35});
        // A radius of half the 35-point side makes the avatar round.
        cell->userImgView->setCornerRadius(17.5);
        cell->userImgView->setClipsToBounds(true);
        content.addSubview(cell->userImgView);
        cell->userNameLab = addCommentLabel(content, {kComTextX, 10, 150, 18}, 13, Color::rgb255(85, 120, 0));
        cell->comTimeLab = addCommentLabel(content, {kComTextX, 28, 150, 15}, 11, Color::rgb255(150, 150, 150));
        cell->comDetailLab = addCommentLabel(content, {kComTextX, kComTextTop, kComTextWidth, kComOneLine}, 15, Color::rgb255(105, 105, 105));
        // Zero lines lets the label wrap without limit; layoutText sets its real height.
        cell->comDetailLab->setNumberOfLines(0);
        // Only the two article variants get the count buttons and return here. thumbLab and
        // comCountLab stay null on own rows, and showComment dereferences them, so it needs an
        // article variant.
        if (!mine) {
            // The actions capture the cell weakly, so the cell, its button and the action do not
            // hold each other alive.
            std::weak_ptr<ComListCell> weak = cell;
            cell->thumbLab = addCommentCountButton(content, {width - 115, 10, 50, 20}, "thumbImg");
            cell->thumbLab->addAction(platform::ControlEvent::TouchUpInside, [weak](platform::Control&) {
                if (auto self = weak.lock())
                    self->thumbAction();
            });
            cell->comCountLab = addCommentCountButton(content, {width - 60, 10, 50, 20}, "comCountImg");
            cell->comCountLab->addAction(platform::ControlEvent::TouchUpInside, [weak](platform::Control&) {
                if (auto self = weak.lock())
                    self->commentAction();
            });
            return cell;
        }
        // The top of the area under a one-line text: 48 + 18 = 66.
        const double below = kComTextTop + kComOneLine;
        if (variant == ComListCell::MyShopComment) {
            for (std::size_t i = 0; i < cell->comValueImgViews.size(); ++i) {
                auto star = std::make_shared<platform::ImageView>(platform::Image::named(kComStarImage));
                // Stars sit 15 points apart from x 55, each 13 wide, at y 72 for one line of text.
                star->setFrame({kComTextX + 15 * static_cast<double>(i), below + 6, 13, 13});
                content.addSubview(star);
                cell->comValueImgViews[i] = star;
            }
            // The spending label starts at x 140, to the right of the stars.
            cell->comPerLab = addCommentLabel(content, {kComTextX + 85, below + 5, 120, 15}, 12, Color::rgb255(150, 150, 150));
        }
        // The title goes 24 points below the text on shop rows, to clear the stars (90 for one
        // line), and 10 points below on others (76).
        const double titleTop = variant == ComListCell::MyShopComment ? below + 24 : below + 10;
        cell->comTitleLab = addCommentLabel(content, {kComTextX, titleTop, width - kComTextX - 10, 20}, 14, Color::black());
        cell->comTitleLab->setBackgroundColor(Color::rgb255(241, 241, 241));
        return cell;
    }
};

ComListCell::ComListCell(std::string reuseIdentifier)
    : platform::TableViewCell(platform::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
}

// A variant of value 2 gives "Cell2". Each variant has its own reuse queue, so a row never gets a
// cell laid out for another variant.
std::string ComListCell::reuseIdentifierOf(Variant variant) { return "Cell" + std::to_string(variant); }

std::shared_ptr<ComListCell> ComListCell::dequeue(platform::TableView& tableView, Variant variant)
{
    // A cell under that identifier of another class fails the cast, and a new one is loaded.
    if (auto reused = std::dynamic_pointer_cast<ComListCell>(tableView.dequeueReusableCell(reuseIdentifierOf(variant))))
        return reused;
    ComListCellLayout::registerOnce();
    auto objects = platform::LayoutBundle::load(kLayoutName);
    // Every variant is loaded, but only the requested one is kept. at() throws if the variant is
    // outside the loaded range.
    return std::static_pointer_cast<ComListCell>(objects.at(static_cast<std::size_t>(variant)));
}

double ComListCell::heightForText(const std::string& text)
{
    double fitted = platform::TextMeasure::size(text, Font::system(15), kComTextWidth).height;
    // For example, text measuring 54 high gives 36 extra points. Text that fits in 18 points or
    // less gives 0.
    return fitted > kComOneLine ? fitted - kComOneLine : 0;
}

void ComListCell::layoutText(const std::string& text)
{
    const double extra = heightForText(text);
    comDetailLab->setText(text);
    comDetailLab->setFrame({kComTextX, kComTextTop, kComTextWidth, kComOneLine + extra});
    // The parts under the text keep their places below it.
    const double below = kComTextTop + kComOneLine + extra;
    // The null checks cover article rows, which have no stars, spending label or title.
    for (std::size_t i = 0; i < comValueImgViews.size(); ++i)
        if (comValueImgViews[i])
            comValueImgViews[i]->setFrame({kComTextX + 15 * static_cast<double>(i), below + 6, 13, 13});
    if (comPerLab)
        comPerLab->setFrame({kComTextX + 85, below + 5, 120, 15});
    if (comTitleLab) {
        Rect title = comTitleLab->frame();
        // Keeps the same offsets that make used, so a relaid row matches a fresh one.
        title.y = variant_ == MyShopComment ? below + 24 : below + 10;
        comTitleLab->setFrame(title);
    }
}

void ComListCell::showComment(const std::shared_ptr<ComListVO>& comment, const platform::IndexPath& indexPath)
{
    comListVO = comment;
    // The comment and index path are kept for thumbAction and commentAction to pass to the
    // delegate.
    idxPath = indexPath;
    UIImageView_WebCache::setImageWithURL(userImgView, comment->ComUserUrl, platform::Image::named("userImg"));
    userNameLab->setText(comment->ComUserName);
    comTimeLab->setText(comment->ComPostDate);
    thumbLab->setTitle(std::to_string(comment->ComZambiaCount));
    comCountLab->setTitle(" " + comment->ComCount);
    layoutText(comment->ComDetail);
}

void ComListCell::showMyComment(const ComListVO& comment, const platform::Color& titleColor)
{
    // Clearing the article comment makes thumbAction and commentAction send nothing for this row,
    // even if the cell was showing an article comment before.
    comListVO.reset();
    UIImageView_WebCache::setImageWithURL(userImgView, comment.ComUserUrl);
    userNameLab->setText(comment.ComUserName);
    // Own rows show only the day part of the post time.
    comTimeLab->setText(ComListBO::dayOf(comment.ComPostDate));
    comTitleLab->setText(comment.ComArticleTitle);
    comTitleLab->setTextColor(titleColor);
    layoutText(comment.ComDetail);
    if (variant_ != MyShopComment)
        return;
    // ComValue is wrapped as a JSON string for intValue, then clamped to 0..5. A result of 3
    // lights the first three stars and dims the rest.
    const int lit = std::clamp(platform::json::intValue(nlohmann::json(comment.ComValue)), 0, 5);
    for (int i = 0; i < static_cast<int>(comValueImgViews.size()); ++i)
        comValueImgViews[static_cast<std::size_t>(i)]->setImage(platform::Image::named(i < lit ? kComLitStarImage : kComStarImage));
    comPerLab->setText("人均:" + comment.ComExpense);
}

void ComListCell::thumbAction()
{
    // Nothing is sent unless the delegate still exists and the row holds an article comment.
    if (auto delegate = delegate_.lock(); delegate && comListVO)
        delegate->ComthumbUpActions(comListVO, idxPath);
}

void ComListCell::commentAction()
{
    if (auto delegate = delegate_.lock(); delegate && comListVO)
        delegate->CommentsAction(comListVO, idxPath);
}
