#pragma once

#include <memory>
#include <string>

#include "mall/DuzedudaZozaFeaturesDetailSingleImageModel.h"
#include "mall/SingleImageCCell.h"

namespace platform {
class Button;
}

// The cover of a subject page: the picture over the whole cell, on the theme
// colour until it has come (or when it cannot be had).
class DuzedudaZozaFeaturesDetailSingleImageCCell : public SingleImageCCell {
public:
    using SingleImageCCell::SingleImageCCell;
    std::string className() const override { return "DuzedudaZozaFeaturesDetailSingleImageCCell"; }

    void configureSubviews() override;
    void layoutSubviews() override;
    const std::shared_ptr<DuzedudaZozaFeaturesDetailSingleImageModel>& model() const { return model_; }
    // Fetches the cover and makes it the button's background picture.
    void setModel(std::shared_ptr<DuzedudaZozaFeaturesDetailSingleImageModel> model);

    std::shared_ptr<platform::Button> displayButton;

private:
    std::shared_ptr<DuzedudaZozaFeaturesDetailSingleImageModel> model_;
};
