#pragma once

#include <string>

// The mall search's answer to a tapped hot word.
class HotSearchTCellDelegate {
public:
    virtual ~HotSearchTCellDelegate() = default;
    virtual void handleHotSearchCCellAction(const std::string& word) = 0;
};
