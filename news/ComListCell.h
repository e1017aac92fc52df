#pragma once

#include <array>
#include <memory>
#include <string>

#include "news/ComListVO.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

class ComListDelegate;

namespace platform {
class Button;
class ImageView;
class Label;
class TableView;
} // namespace platform

// The row of a comment, from the bundle layout "ComListCell", which holds four
// variants: a comment on an article, a comment on an activity (both with the
// like and reply controls), and the user's own comment on a shop (with the
// rating stars and the spend per head) or on anything else (both with the
// commented object's title). Each variant is reused under its own identifier,
// so a row always shows its own variant.
class ComListCell : public platform::TableViewCell {
public:
    enum Variant { ArticleComment = 0, ActivityComment = 1, MyShopComment = 2, MyComment = 3 };
    static constexpr const char* kLayoutName = "ComListCell";
    // The height of a row whose text fits on one line, before the text's extra height.
    static constexpr double kRowHeight = 69;
    static constexpr double kMyRowHeight = 110;

    explicit ComListCell(std::string reuseIdentifier);
    std::string className() const override { return "ComListCell"; }

    static std::string reuseIdentifierOf(Variant variant);
    // A reused cell of the variant from the table, or a new one from the layout.
    static std::shared_ptr<ComListCell> dequeue(platform::TableView& tableView, Variant variant);
    // The height a comment text needs beyond one line: the text in a label 258
    // points wide in the 15-point system font, its fitted height less 18, or 0
    // when it fits on one line.
    static double heightForText(const std::string& text);
    static double heightForMessageString(const std::string& text) { return heightForText(text); }

    Variant variant() const { return variant_; }

    // The delegate is the screen that owns the table of this cell: held without owning it.
    void setDelegate(std::weak_ptr<ComListDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ComListVO> comListVO;
    platform::IndexPath idxPath;

    // A comment row of the lists: avatar, name, day, like count, reply count, text.
    void showComment(const std::shared_ptr<ComListVO>& comment, const platform::IndexPath& indexPath);
    // A row of the user's comments: avatar, name, day, text and the title of
    // what was commented in `titleColor`; a shop comment also its stars and spend.
    void showMyComment(const ComListVO& comment, const platform::Color& titleColor);

    void thumbAction();
    void commentAction();

    // Outlets of the layout; a variant lacks the ones it does not show.
    std::shared_ptr<platform::ImageView> userImgView;
    std::shared_ptr<platform::Label> userNameLab;
    std::shared_ptr<platform::Label> comTimeLab;
    std::shared_ptr<platform::Button> thumbLab;
    std::shared_ptr<platform::Button> comCountLab;
    std::shared_ptr<platform::Label> comDetailLab;
    std::shared_ptr<platform::Label> comTitleLab;
    std::shared_ptr<platform::Label> comPerLab;
    std::array<std::shared_ptr<platform::ImageView>, 5> comValueImgViews;

private:
    friend class ComListCellLayout;
    void layoutText(const std::string& text);

    Variant variant_ = ArticleComment;
    std::weak_ptr<ComListDelegate> delegate_;
};
