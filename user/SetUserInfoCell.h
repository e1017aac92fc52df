#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

class SetUserInfoDelegate;

namespace platform {
class Button;
class Label;
} // namespace platform

// A row of the settings screen. The layout "SetUserInfoCell" holds the nine
// rows in their order, each with its caption and only the parts it shows: the
// nickname, the sex, the cache size, the picture-saver switch or the log-out
// button; a part that a row lacks stays null.
class SetUserInfoCell : public platform::TableViewCell {
public:
    static constexpr const char* kLayoutName = "SetUserInfoCell";
    enum Row { Nickname, Sex, Password, ShareAccounts, Feedback, Cache, About, PictureSaver, LogOut, kRowCount };

    using platform::TableViewCell::TableViewCell;
    std::string className() const override { return "SetUserInfoCell"; }

    // The row's reuse identifier: each row has its own look.
    static std::string identifierOf(int row);
    // The layout's cell of that row, from a fresh load of the layout.
    static std::shared_ptr<SetUserInfoCell> loadRow(int row);

    void loadingImgAction();
    void logOutAction();

    std::weak_ptr<SetUserInfoDelegate> delegate;
    std::shared_ptr<platform::Label> userNameLab;
    std::shared_ptr<platform::Label> userSexLab;
    std::shared_ptr<platform::Label> clearCacheLab;
    std::shared_ptr<platform::Button> loadImgBtn;
    // Held by the row's view only.
    std::weak_ptr<platform::Button> logOutBtn;
};
