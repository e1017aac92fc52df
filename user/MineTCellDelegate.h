#pragma once

namespace platform {
class Button;
}

// What the user centre's header cell tells its screen: which of its seven
// buttons was tapped.
class MineTCellDelegate {
public:
    virtual ~MineTCellDelegate() = default;
    virtual void handleAreaAction(platform::Button& sender) = 0;
    virtual void handleSettingsAction(platform::Button& sender) = 0;
    virtual void handleAvatarAction(platform::Button& sender) = 0;
    virtual void handleFavoritesAction(platform::Button& sender) = 0;
    virtual void handleOrdersAction(platform::Button& sender) = 0;
    virtual void handleCommentsAction(platform::Button& sender) = 0;
    virtual void handleOrangeCoinAction(platform::Button& sender) = 0;
};
