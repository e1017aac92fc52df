#pragma once

namespace platform {
class Button;
}

class MineUpdateAddressSectionFooterViewDelegate {
public:
    virtual ~MineUpdateAddressSectionFooterViewDelegate() = default;

    // One of the footer's two buttons was pressed; its title tells which.
    virtual void uploadDataToServerWithOption(platform::Button& option) = 0;
};
