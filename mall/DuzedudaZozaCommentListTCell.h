#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

class DuzedudaZozaCommentListTModel;

namespace platform {
class ImageView;
class Label;
} // namespace platform

// One review in the review list, made from its layout "DuzedudaZozaCommentListTCell":
// avatar, name, date, five stars, spend per person and the text, on white
// with a grey line along its bottom.
class DuzedudaZozaCommentListTCell : public platform::TableViewCell {
public:
    static constexpr const char* kLayoutName = "DuzedudaZozaCommentListTCell";
    static constexpr double kLineSpacing = 5.0;

    using platform::TableViewCell::TableViewCell;
    std::string className() const override { return "DuzedudaZozaCommentListTCell"; }

    // A new cell from the layout.
    static std::shared_ptr<DuzedudaZozaCommentListTCell> loadFromLayout();

    // Fills the cell from a review; nothing for no review.
    void setModel(std::shared_ptr<DuzedudaZozaCommentListTModel> model);
    const std::shared_ptr<DuzedudaZozaCommentListTModel>& model() const { return model_; }

    // The review text with the list's line spacing.
    void setContentText(const std::string& text);
    // The height the cell needs for its content text at the cell's width.
    double fittingHeight() const;

    // The date as the list shows it: the first 16 characters with the one at
    // index 10 (the "T") a blank; a shorter text unchanged.
    static std::string dateText(const std::string& postDate);

    void awakeFromNib() override;
    void draw(platform::ImageContext& context, const platform::Rect& rect) override;

    std::shared_ptr<platform::ImageView> avatarImageView;
    std::shared_ptr<platform::Label> nickNameLabel;
    std::shared_ptr<platform::Label> commentDateLabel;
    std::array<std::shared_ptr<platform::ImageView>, 5> gradeImageView;
    std::shared_ptr<platform::Label> averagePriceLabel;
    std::shared_ptr<platform::Label> commentContentLabel;

private:
    std::shared_ptr<DuzedudaZozaCommentListTModel> model_;
};
