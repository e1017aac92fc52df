#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

struct ComListVO;

namespace platform {
class ImageView;
class Label;
class TableView;
} // namespace platform

// The row of one reply in a comment's thread, from the bundle layout "PerComCell".
class PerComCell : public platform::TableViewCell {
public:
    static constexpr const char* kLayoutName = "PerComCell";
    static constexpr const char* kReuseIdentifier = "Cell";

    PerComCell();
    std::string className() const override { return "PerComCell"; }

    // A reused cell of the table, or the first object of the layout.
    static std::shared_ptr<PerComCell> dequeue(platform::TableView& tableView);
    // The text's height beyond one line, by the rule of the comment rows.
    static double heightForText(const std::string& text);
    // The whole height of a reply row.
    static double heightForMessageString(const std::string& text);

    void showReply(const ComListVO& reply);

    std::shared_ptr<platform::ImageView> userImgView;
    std::shared_ptr<platform::Label> userNameLab;
    std::shared_ptr<platform::Label> comTimeLab;
    std::shared_ptr<platform::Label> comDetailLab;
};
