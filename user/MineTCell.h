#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"
#include "user/MineTCellDelegate.h"

struct UserInfoVO;

namespace platform {
class Button;
class Image;
class ImageView;
class Label;
} // namespace platform

// The cells of the user centre, both from the layout "MineTCell": its first
// object is the profile header (avatar, nickname, settings, city and weather,
// and the four count buttons), its second a menu row (icon, caption and a
// detail text at the right, hidden unless the row has one).
class MineTCell : public platform::TableViewCell {
public:
    static constexpr const char* kLayoutName = "MineTCell";
    static constexpr const char* kReuseIdentifier = "Cell";
    static constexpr const char* kHeaderReuseIdentifier = "MineHeaderCell";
    static constexpr double kHeaderHeight = 215;
    static constexpr double kRowHeight = 50;

    using platform::TableViewCell::TableViewCell;
    std::string className() const override { return "MineTCell"; }

    // A new header cell or menu-row cell from the layout.
    static std::shared_ptr<MineTCell> loadHeader();
    static std::shared_ptr<MineTCell> loadMenuRow();

    // Fills the header. A text the profile or the weather has not given shows
    // as the empty text and a count as "0"; the default city "宁波" shows as the
    // home town's name of the settings. The avatar is fetched anew at every fill
    // and put on the button when it arrives, over `avatar` meanwhile; a later
    // fill replaces an earlier.
    void setHeader(const UserInfoVO& info, const std::string& cityName, const std::string& temperature,
                   const std::string& weatherIcon, std::shared_ptr<platform::Image> avatar = nullptr);
    // The nickname of the header: the record's nickname, else its user name.
    void showNickname(const UserInfoVO& info);
    // Fills menu row `row` (1 to 8): row 1 details "vu商城/签到", row 4 the
    // reader's invitation code, the other rows no detail.
    void setMenuRow(int row, const std::string& iconName, const std::string& caption, const UserInfoVO& info);

    // The city name the header shows for the current city's name.
    static std::string displayedCityName(const std::string& cityName);

    void awakeFromNib() override;
    void setSelected(bool selected, bool animated = false) override;

    void handleAreaButtonAction(platform::Button& sender);
    void handleSettingsButtonAction(platform::Button& sender);
    void handleAvatarButtonAction(platform::Button& sender);
    void handleFavoritesButtonAction(platform::Button& sender);
    void handleOrdersButtonAction(platform::Button& sender);
    void handleCommentsButtonAction(platform::Button& sender);
    void handleOrangeCoinButtonAction(platform::Button& sender);

    // The count and title labels of the four count buttons, made on first use.
    const std::shared_ptr<platform::Label>& favoritesCountLabel();
    const std::shared_ptr<platform::Label>& favoritesTitleLabel();
    const std::shared_ptr<platform::Label>& ordersCountLabel();
    const std::shared_ptr<platform::Label>& ordersTitleLabel();
    const std::shared_ptr<platform::Label>& commentsCountLabel();
    const std::shared_ptr<platform::Label>& commentsTitleLabel();
    const std::shared_ptr<platform::Label>& orangeCoinCountLabel();
    const std::shared_ptr<platform::Label>& orangeCoinTitleLabel();

    // Header.
    std::shared_ptr<platform::ImageView> weatherImageView;
    std::shared_ptr<platform::Label> weatherLabel;
    std::shared_ptr<platform::Button> areaButton;
    std::shared_ptr<platform::Button> avatarButton;
    std::shared_ptr<platform::Label> nicknameLabel;
    std::shared_ptr<platform::Button> setButton;
    std::shared_ptr<platform::Button> favoritesButton;
    std::shared_ptr<platform::Button> ordersButton;
    std::shared_ptr<platform::Button> commentsButton;
    std::shared_ptr<platform::Button> orangeCoinButton;
    // Menu row.
    std::shared_ptr<platform::ImageView> mineImgView;
    std::shared_ptr<platform::Label> mineNameLab;
    std::shared_ptr<platform::Label> mineTlab;

    std::weak_ptr<MineTCellDelegate> delegate;

private:
    // One count button's pair of labels.
    struct CountLabels {
        std::shared_ptr<platform::Label> count;
        std::shared_ptr<platform::Label> title;
    };
    CountLabels& countLabels(int index);
    void tell(void (MineTCellDelegate::*operation)(platform::Button&), platform::Button& sender);

    CountLabels countLabels_[4];
};
