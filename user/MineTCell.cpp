/*
 * Builds the user centre's two cell kinds in code, registers them once as the layout kLayoutName,
 * and hands out a copy by index: 0 is the header and 1 is a menu row. Each header button is wired
 * by mineButton to a handle...ButtonAction method, which passes the tap on to the weak delegate
 * through tell. A freed cell or a freed delegate is therefore never called. The four count buttons
 * each get a count label and a title label from countLabels; these are made on first request and
 * kept in countLabels_, then placed by awakeFromNib and filled by setHeader. setHeader and
 * setMenuRow check each view for null before touching it.
 */
#include "user/MineTCell.h"

#include <functional>
#include <utility>

#include "core/CellParts.h"
#include "core/RQAppDelegate.h"
#include "core/UIImage_Tint.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/TextMeasure.h"
#include "platform/net/WebImageManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutBundle.h"
#include "user/UserInfoVO.h"

using platform::Color;
using platform::Rect;

namespace {

// The city of the outlet's home town, shown under the home town's own name.
constexpr const char* kMineDefaultCity = "宁波";

// Opaque grey with all three channels at `level` on the 0 to 255 scale. 236 gives the header's
// light background, 50 the dark text and 150 the lighter detail text.
Color mineGrey(double level) { return Color::rgb255(level, level, level); }

// Makes a button at `frame` inside `parent`, and a tap on it calls `action` on `cell`.
std::shared_ptr<platform::Button> mineButton(platform::View& parent, const Rect& frame,
                                             void (MineTCell::*action)(platform::Button&), MineTCell& cell)
{
    auto button = std::make_shared<platform::Button>(frame);
    // The handler holds the cell weakly, so the button does not keep its own cell alive, and a tap
    // that comes after the cell is gone does nothing.
    button->addAction(platform::ControlEvent::TouchUpInside, [weak = cell.weak_from_this(), action](
                                                                 platform::Control& sender) {
        // weak_from_this yields the base pointer, hence the cast back to MineTCell before calling
        // through the member pointer. The sender is the button itself, so its downcast holds.
        if (auto locked = std::static_pointer_cast<MineTCell>(weak.lock()))
            ((*locked).*action)(static_cast<platform::Button&>(sender));
    });
    parent.addSubview(button);
    return button;
}

// The header: city and weather along the top, the avatar in the middle with the
// nickname below it and the settings button at its right, the four counts along
// the bottom.
std::shared_ptr<MineTCell> mineBuildHeader(double width)
{
    auto cell =
        std::make_shared<MineTCell>(platform::TableViewCellStyle::Default, MineTCell::kHeaderReuseIdentifier);
    // The cell is laid out at the given width and the fixed header height; every frame below is
    // measured against these two.
    cell->setFrame({0, 0, width, MineTCell::kHeaderHeight});
    auto& content = *cell->contentView();
    content.setBackgroundColor(mineGrey(236));
    cell->areaButton = mineButton(content, {10, 10, 120, 24}, &MineTCell::handleAreaButtonAction, *cell);
    cell->areaButton->titleLabel()->setFont(platform::Font::system(12));
    cell->areaButton->setTitleColor(mineGrey(50));
    cell->areaButton->setContentHorizontalAlignment(platform::ContentHorizontalAlignment::Left);
    // With a 375 pt width, the weather icon starts at x 265 and its label spans 293 to 365,
    // keeping 10 pt from the right edge.
    cell->weatherImageView = std::make_shared<platform::ImageView>(Rect{width - 110, 10, 24, 24});
    content.addSubview(cell->weatherImageView);
    cell->weatherLabel = CellParts::addLabel(content, {width - 82, 10, 72, 24}, 12, mineGrey(50));
    cell->weatherLabel->setTextAlignment(platform::TextAlignment::Right);
    // The 70 pt avatar is centred: with a width of 375 its left edge is at 152.5.
    cell->avatarButton =
        mineButton(content, {(width - 70) / 2, 36, 70, 70}, &MineTCell::handleAvatarButtonAction, *cell);
    // Half the avatar's 70 pt side makes it round; awakeFromNib turns on clipping so the picture
    // follows the corner.
    cell->avatarButton->setCornerRadius(35);
    cell->avatarButton->setBackgroundColor(Color::white());
    cell->nicknameLabel = CellParts::addLabel(content, {0, 112, width, 20}, 15, mineGrey(50));
    cell->nicknameLabel->setTextAlignment(platform::TextAlignment::Center);
    // With a 375 pt width the settings button starts at x 315, right of the avatar and level with
    // its middle.
    cell->setButton = mineButton(content, {width - 60, 56, 50, 30}, &MineTCell::handleSettingsButtonAction, *cell);
    cell->setButton->setTitle("设置");
    cell->setButton->titleLabel()->setFont(platform::Font::system(14));
    const double quarter = width / 4;
    // The count row is 60 pt high and flush with the header's bottom, so with the 215 pt header it
    // spans y 155 to 215.
    const double top = MineTCell::kHeaderHeight - 60;
    // Each count button takes a quarter of the width: 93.75 pt each when the width is 375.
    cell->favoritesButton =
        mineButton(content, {0, top, quarter, 60}, &MineTCell::handleFavoritesButtonAction, *cell);
    cell->ordersButton =
        mineButton(content, {quarter, top, quarter, 60}, &MineTCell::handleOrdersButtonAction, *cell);
    cell->commentsButton =
        mineButton(content, {2 * quarter, top, quarter, 60}, &MineTCell::handleCommentsButtonAction, *cell);
    cell->orangeCoinButton =
        mineButton(content, {3 * quarter, top, quarter, 60}, &MineTCell::handleOrangeCoinButtonAction, *cell);
    for (const auto& button : {cell->favoritesButton, cell->ordersButton, cell->commentsButton, cell->orangeCoinButton})
        button->setBackgroundColor(Color::white());
    return cell;
}

std::shared_ptr<MineTCell> mineBuildMenuRow(double width)
{
    auto cell = std::make_shared<MineTCell>(platform::TableViewCellStyle::Default, MineTCell::kReuseIdentifier);
    cell->setFrame({0, 0, width, MineTCell::kRowHeight});
    auto& content = *cell->contentView();
    content.setBackgroundColor(Color::white());
    // The icon's 15 pt left inset is matched by the detail label ending 15 pt before the right
    // edge.
    cell->mineImgView = std::make_shared<platform::ImageView>(Rect{15, 13, 24, 24});
    content.addSubview(cell->mineImgView);
    cell->mineNameLab = CellParts::addLabel(content, {52, 15, 150, 20}, 15, mineGrey(50));
    cell->mineTlab = CellParts::addLabel(content, {width - 215, 15, 200, 20}, 13, mineGrey(150));
    cell->mineTlab->setTextAlignment(platform::TextAlignment::Right);
    // The detail starts hidden; setMenuRow shows it only on rows that have one.
    cell->mineTlab->setHidden(true);
    return cell;
}

platform::LayoutBundle::Objects mineBuildLayout()
{
    // Both cells take the full screen width as read when they are built.
    const double width = platform::Device::screenSize().width;
    return {mineBuildHeader(width), mineBuildMenuRow(width)};
}

std::shared_ptr<MineTCell> mineLoad(std::size_t index)
{
    // The builder is registered the first time either cell is asked for; later calls reuse that
    // registration.
    if (!platform::LayoutBundle::hasLayout(MineTCell::kLayoutName))
        platform::LayoutBundle::registerLayout(MineTCell::kLayoutName,
                                               std::function<platform::LayoutBundle::Objects()>(mineBuildLayout));
    auto objects = platform::LayoutBundle::load(MineTCell::kLayoutName);
    // Index 0 is the header and 1 is the menu row, in mineBuildLayout's order. An index past the
    // end, or an object that is not a MineTCell, gives nullptr.
    return index < objects.size() ? std::dynamic_pointer_cast<MineTCell>(objects[index]) : nullptr;
}

} // namespace

std::shared_ptr<MineTCell> MineTCell::loadHeader()
{
    return mineLoad(0);
}

std::shared_ptr<MineTCell> MineTCell::loadMenuRow()
{
    return mineLoad(1);
}

void MineTCell::awakeFromNib()
{
    // Taps do not highlight the cell. A menu-row cell has no avatar button and stops here, so only
    // the header gets count labels.
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    if (!avatarButton)
        return;
    avatarButton->setClipsToBounds(true);
    const std::shared_ptr<platform::Button> buttons[] = {favoritesButton, ordersButton, commentsButton,
                                                         orangeCoinButton};
    // Adds each count button's two labels, made now by countLabels if no accessor has asked for
    // them yet. A missing button is skipped.
    for (int i = 0; i < 4; ++i) {
        if (!buttons[i])
            continue;
        buttons[i]->addSubview(countLabels(i).title);
        buttons[i]->addSubview(countLabels(i).count);
    }
    if (setButton)
        setButton->setTitleColor(RQAppDelegate::getChooseColor());
}

// Passes straight to the base cell.
void MineTCell::setSelected(bool selected, bool animated)
{
    platform::TableViewCell::setSelected(selected, animated);
}

MineTCell::CountLabels& MineTCell::countLabels(int index)
{
    // index must be 0 to 3. A pair is made whole, so a present count label means the title label
    // is there too, and the stored pair is returned.
    CountLabels& labels = countLabels_[index];
    if (labels.count)
        return labels;
    static const char* const titles[] = {"收藏", "订单", "评论", "vu"};
    const std::shared_ptr<platform::Button> buttons[] = {favoritesButton, ordersButton, commentsButton,
                                                         orangeCoinButton};
    // A missing button gives zero width. The labels keep the size the button had when they were
    // first made.
    const double buttonWidth = buttons[index] ? buttons[index]->frame().width : 0;
    // The outer two buttons keep 10 pt from the screen's edges.
    const double x = index == 0 ? 10 : 0;
    // The outer two also lose 10 pt of width. With 93.75 pt buttons, index 0 spans x 10 to 93.75,
    // index 3 spans 0 to 83.75, and indices 1 and 2 keep the full 93.75.
    const double width = index == 0 || index == 3 ? buttonWidth - 10 : buttonWidth;
    // The count sits on top at y 8 and the title below at y 31, each 20 pt high, in the button's
    // own coordinates.
    labels.count = std::make_shared<platform::Label>(Rect{x, 8, width, 20});
    labels.count->setFont(platform::Font::system(15));
    labels.count->setTextAlignment(platform::TextAlignment::Center);
    labels.count->setTextColor(RQAppDelegate::getChooseColor());
    labels.title = std::make_shared<platform::Label>(Rect{x, 31, width, 20});
    labels.title->setFont(platform::Font::system(14));
    labels.title->setTextAlignment(platform::TextAlignment::Center);
    labels.title->setTextColor(mineGrey(50));
    labels.title->setText(titles[index]);
    return labels;
}

// Each accessor makes its pair on first use: 0 is favourites, 1 orders, 2 comments and 3 the coin
// count.
const std::shared_ptr<platform::Label>& MineTCell::favoritesCountLabel() { return countLabels(0).count; }
const std::shared_ptr<platform::Label>& MineTCell::favoritesTitleLabel() { return countLabels(0).title; }
const std::shared_ptr<platform::Label>& MineTCell::ordersCountLabel() { return countLabels(1).count; }
const std::shared_ptr<platform::Label>& MineTCell::ordersTitleLabel() { return countLabels(1).title; }
const std::shared_ptr<platform::Label>& MineTCell::commentsCountLabel() { return countLabels(2).count; }
const std::shared_ptr<platform::Label>& MineTCell::commentsTitleLabel() { return countLabels(2).title; }
const std::shared_ptr<platform::Label>& MineTCell::orangeCoinCountLabel() { return countLabels(3).count; }
const std::shared_ptr<platform::Label>& MineTCell::orangeCoinTitleLabel() { return countLabels(3).title; }

std::string MineTCell::displayedCityName(const std::string& cityName)
{
    // The whole name is compared, so only an exact match is replaced by the HomeTownDisplayName
    // setting. Any other name, the empty one included, comes back unchanged.
    return cityName == kMineDefaultCity ? platform::Settings::value("HomeTownDisplayName") : cityName;
}

void MineTCell::showNickname(const UserInfoVO& info)
{
    if (!nicknameLabel)
        return;
    // An empty real name falls back to the user name; when both are empty the label is cleared.
    nicknameLabel->setText(info.userRealName.empty() ? info.userName : info.userRealName);
    nicknameLabel->setTextColor(RQAppDelegate::getChooseColor());
}

void MineTCell::setHeader(const UserInfoVO& info, const std::string& cityName, const std::string& temperature,
                          const std::string& weatherIcon, std::shared_ptr<platform::Image> avatar)
{
    // The theme colour tints both the area arrow and the weather icon.
    const Color theme = RQAppDelegate::getChooseColor();
    if (areaButton) {
        const std::string city = displayedCityName(cityName);
        areaButton->setTitle(city);
        areaButton->setImage(UIImage_Tint::imageWithTintColor(platform::Image::named("arrow_down"), theme));
        // The arrow sits right of the name.
        const double nameWidth = platform::TextMeasure::size(city, platform::Font::system(12)).width;
        // The insets are recomputed from the current name's measured width at every fill, so a
        // longer or shorter city name moves the arrow with it. setNeedsLayout applies them.
        areaButton->setTitleEdgeInsets({0, -13, 0, 0});
        areaButton->setImageEdgeInsets({0, nameWidth + 1, 0, 0});
        areaButton->setNeedsLayout();
    }
    if (weatherLabel)
        weatherLabel->setText(temperature);
    // An empty icon name clears the picture rather than looking up an image by the empty name.
    if (weatherImageView)
        weatherImageView->setImage(
            weatherIcon.empty() ? nullptr
                                : UIImage_Tint::imageWithTintColor(platform::Image::named(weatherIcon), theme));
    if (avatarButton) {
        // No cache: a new avatar under the same address shows at the next fill.
        avatarButton->setImage(std::move(avatar));
        platform::WebImageManager::shared().cancel(avatarButton.get());
        std::weak_ptr<platform::Button> button = avatarButton;
        // The requested size is the button's bounds in device pixels. The completion holds the
        // button weakly and leaves the current picture in place when no image comes back.
        platform::WebImageManager::shared().load(avatarButton, info.userImgUrl,
                                                 platform::Device::pixelsShowing(avatarButton->bounds().size()),
                                                 platform::WebImageManager::kSkipCache,
                                                 [button](const std::shared_ptr<platform::Image>& image, bool) {
                                                     if (auto locked = button.lock(); locked && image)
                                                         locked->setImage(image);
                                                 });
    }
    showNickname(info);
    // An empty count shows as "0"; any other value is shown as the profile gives it.
    auto count = [](const std::string& value) { return value.empty() ? std::string("0") : value; };
    favoritesCountLabel()->setText(count(info.CollectCount));
    ordersCountLabel()->setText(count(info.OrderCount));
    commentsCountLabel()->setText(count(info.CommentCount));
    orangeCoinCountLabel()->setText(count(info.IntegralCount));
}

void MineTCell::setMenuRow(int row, const std::string& iconName, const std::string& caption, const UserInfoVO& info)
{
    if (mineImgView)
        mineImgView->setImage(platform::Image::named(iconName));
    if (mineNameLab)
        mineNameLab->setText(caption);
    if (!mineTlab)
        return;
    // A reused row must not keep the detail of the row it showed before.
    mineTlab->setHidden(row != 1 && row != 4);
    if (row == 1)
        mineTlab->setText("vu商城/签到");
    else if (row == 4)
        mineTlab->setText("邀请码:" + info.InviteCode);
    else
        mineTlab->setText("");
}

// Forwards a tap to the delegate's matching method. The tap is dropped when no delegate is set or
// the delegate is gone.
void MineTCell::tell(void (MineTCellDelegate::*operation)(platform::Button&), platform::Button& sender)
{
    if (auto locked = delegate.lock())
        ((*locked).*operation)(sender);
}

void MineTCell::handleAreaButtonAction(platform::Button& sender) { tell(&MineTCellDelegate::handleAreaAction, sender); }
void MineTCell::handleSettingsButtonAction(platform::Button& sender)
{
    tell(&MineTCellDelegate::handleSettingsAction, sender);
}
void MineTCell::handleAvatarButtonAction(platform::Button& sender)
{
    tell(&MineTCellDelegate::handleAvatarAction, sender);
}
void MineTCell::handleFavoritesButtonAction(platform::Button& sender)
{
    tell(&MineTCellDelegate::handleFavoritesAction, sender);
}
void MineTCell::handleOrdersButtonAction(platform::Button& sender)
{
    tell(&MineTCellDelegate::handleOrdersAction, sender);
}
void MineTCell::handleCommentsButtonAction(platform::Button& sender)
{
    tell(&MineTCellDelegate::handleCommentsAction, sender);
}
void MineTCell::handleOrangeCoinButtonAction(platform::Button& sender)
{
    tell(&MineTCellDelegate::handleOrangeCoinAction, sender);
}
