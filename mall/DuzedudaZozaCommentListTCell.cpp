/*
 * Builds the review cell and fills it from one review record. loadFromLayout registers build once
 * under the layout name, then loads a cell with an avatar, name, date, five stars, spend and a
 * wrapping text label. setModel writes every field and ends with setContentText, which resizes the
 * text label to its text. fittingHeight then reads the row height from that label's bottom edge.
 * The list screen measures rows this way on a template cell: set the text first, then ask for the
 * height.
 */
#include "mall/DuzedudaZozaCommentListTCell.h"

#include <algorithm>
#include <functional>

#include "core/UIImageView_WebCache.h"
#include "mall/DuzedudaZozaCommentListTModel.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageContext.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutBundle.h"

namespace {

// The text starts below the star row, which spans y 36 to 49.
constexpr double kContentTop = 62;
constexpr double kBottomMargin = 10;
// A row is never shorter than this. For example, a one-line text 18 high gives 62 + 18 + 10 = 90.
constexpr double kMinimumHeight = 72;

std::shared_ptr<platform::Label> label(const platform::Rect& frame, double size, platform::Color color)
{
    auto made = std::make_shared<platform::Label>(frame);
    made->setFont(platform::Font::system(size));
    made->setTextColor(color);
    return made;
}

// The layout: avatar at the left, name and date on the first line, the stars
// and the spend on the second, the text below them over the remaining width.
platform::LayoutBundle::Objects build()
{
    // The screen width is read once at build time, so every width below is fixed to it.
    const double width = platform::Device::screenSize().width;
    auto cell = std::make_shared<DuzedudaZozaCommentListTCell>(platform::TableViewCellStyle::Default,
                                                               DuzedudaZozaCommentListTCell::kLayoutName);
    cell->setFrame({0, 0, width, kMinimumHeight});
    auto content = cell->contentView();
    cell->avatarImageView = std::make_shared<platform::ImageView>(platform::Rect{10, 10, 40, 40});
    cell->avatarImageView->setCornerRadius(20);
    // On a 375-wide screen the name runs from 60 to 235 and the date from 245 to 365,
    // right-aligned.
    cell->nickNameLabel = label({60, 10, width - 200, 18}, 14, platform::Color::rgb255(51, 51, 51));
    cell->commentDateLabel = label({width - 130, 10, 120, 18}, 12, platform::Color::rgb255(153, 153, 153));
    cell->commentDateLabel->setTextAlignment(platform::TextAlignment::Right);
    // Stars sit at x 60, 76, 92, 108 and 124, each 13 wide, so the last ends at 137 and the spend
    // label starts after it at 150.
    for (std::size_t i = 0; i < cell->gradeImageView.size(); ++i)
        cell->gradeImageView[i] = std::make_shared<platform::ImageView>(
            platform::Rect{60 + 16 * static_cast<double>(i), 36, 13, 13});
    cell->averagePriceLabel = label({150, 34, width - 160, 18}, 12, platform::Color::rgb255(153, 153, 153));
    cell->commentContentLabel = label({60, kContentTop, width - 70, 18}, 14, platform::Color::rgb255(51, 51, 51));
    // Zero lines lets the text wrap without limit, which setContentText then measures.
    cell->commentContentLabel->setNumberOfLines(0);
    for (const auto& view : std::initializer_list<std::shared_ptr<platform::View>>{
             cell->avatarImageView, cell->nickNameLabel, cell->commentDateLabel, cell->averagePriceLabel,
             cell->commentContentLabel})
        content->addSubview(view);
    for (const auto& star : cell->gradeImageView)
        content->addSubview(star);
    return {cell};
}

} // namespace

std::shared_ptr<DuzedudaZozaCommentListTCell> DuzedudaZozaCommentListTCell::loadFromLayout()
{
    // The layout is registered only the first time; later loads reuse it.
    if (!platform::LayoutBundle::hasLayout(kLayoutName))
        platform::LayoutBundle::registerLayout(kLayoutName, std::function<platform::LayoutBundle::Objects()>(build));
    auto objects = platform::LayoutBundle::load(kLayoutName);
    // If the layout yields nothing or a different type, a bare cell is returned without subviews.
    // The null checks in setModel and the other methods then skip every view.
    auto cell = objects.empty() ? nullptr : std::dynamic_pointer_cast<DuzedudaZozaCommentListTCell>(objects.front());
    return cell ? cell : std::make_shared<DuzedudaZozaCommentListTCell>();
}

void DuzedudaZozaCommentListTCell::awakeFromNib()
{
    // Clipping makes the corner radius of 20 cut the 40-wide avatar into a circle.
    if (avatarImageView)
        avatarImageView->setClipsToBounds(true);
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

std::string DuzedudaZozaCommentListTCell::dateText(const std::string& postDate)
{
    // Length is counted in UTF-16 units. For example, "2016-03-08T14:05:33" becomes "2016-03-08" +
    // " " + "14:05" = "2016-03-08 14:05".
    if (platform::text::utf16Length(postDate) < 16)
        return postDate;
    return platform::text::utf16Prefix(postDate, 10) + " " + platform::text::utf16Substring(postDate, 11, 5);
}

void DuzedudaZozaCommentListTCell::setModel(std::shared_ptr<DuzedudaZozaCommentListTModel> model)
{
    // A null review leaves the cell showing whatever it held before.
    if (!model)
        return;
    model_ = std::move(model);
    namespace json = platform::json;
    // An empty address shows the "avatar" placeholder instead of loading.
    const std::string image = json::textValue(model_->Image);
    if (avatarImageView) {
        if (!image.empty()) {
            UIImageView_WebCache::setImageWithURL(avatarImageView, image);
        } else {
            // A reused cell's picture of its former row must not arrive over this one.
            UIImageView_WebCache::cancelCurrentImageLoad(*avatarImageView);
            avatarImageView->setImage(platform::Image::named("avatar"));
        }
    }
    if (nickNameLabel)
        nickNameLabel->setText(json::textValue(model_->UserName));
    if (averagePriceLabel)
        averagePriceLabel->setText("人均：¥" + json::describe(model_->Expense));
    if (commentDateLabel)
        commentDateLabel->setText(dateText(json::textValue(model_->PostDate)));
    // Value is read as the app reads numbers; more than five lights all five.
    const long grade = std::clamp<long>(json::intValue(model_->Value), 0, static_cast<long>(gradeImageView.size()));
    for (std::size_t i = 0; i < gradeImageView.size(); ++i)
        if (gradeImageView[i])
            gradeImageView[i]->setImage(
                platform::Image::named(static_cast<long>(i) < grade ? "star_highlighted" : "star_normal"));
    // The text is set last, and it also resizes the label that fittingHeight reads.
    setContentText(json::textValue(model_->Detail));
}

void DuzedudaZozaCommentListTCell::setContentText(const std::string& text)
{
    if (!commentContentLabel)
        return;
    platform::AttributedString spaced(text);
    // Spacing covers the whole string, from 0 to its length.
    spaced.setLineSpacing(kLineSpacing, {0, spaced.length()});
    commentContentLabel->setAttributedText(spaced);
    auto frame = commentContentLabel->frame();
    // The label is measured at its fixed width against a height of 1e6, so no text is cut; only
    // its height changes.
    frame.height = commentContentLabel->sizeThatFits({frame.width, 1e6}).height;
    commentContentLabel->setFrame(frame);
}

double DuzedudaZozaCommentListTCell::fittingHeight() const
{
    if (!commentContentLabel)
        return kMinimumHeight;
    const auto& frame = commentContentLabel->frame();
    // For example, a label height of 54 gives 62 + 54 + 10 = 126. A short or empty text falls back
    // to 72.
    return std::max(kMinimumHeight, frame.y + frame.height + kBottomMargin);
}

void DuzedudaZozaCommentListTCell::draw(platform::ImageContext& context, const platform::Rect& rect)
{
    (void)rect;
    const auto& box = bounds();
    // The passed rect is ignored: the whole bounds are painted white, with a one-point grey line
    // along the bottom edge.
    context.fill(box, platform::Color::white());
    context.fill({0, box.height - 1, box.width, 1}, platform::Color::rgb255(226, 226, 226));
}
