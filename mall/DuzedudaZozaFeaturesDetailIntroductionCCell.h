#pragma once

#include <memory>
#include <string>

#include "core/BaseCollectionViewCell.h"
#include "mall/DuzedudaZozaFeaturesDetailIntroductionModel.h"

namespace platform {
class Label;
}

// The introduction of a subject page, made from its layout
// "DuzedudaZozaFeaturesDetailIntroductionCCell": one label over the cell that
// shows the text on as many lines as it takes.
class DuzedudaZozaFeaturesDetailIntroductionCCell : public BaseCollectionViewCell {
public:
    static constexpr const char* kLayoutName = "DuzedudaZozaFeaturesDetailIntroductionCCell";

    using BaseCollectionViewCell::BaseCollectionViewCell;
    std::string className() const override { return "DuzedudaZozaFeaturesDetailIntroductionCCell"; }

    static std::shared_ptr<DuzedudaZozaFeaturesDetailIntroductionCCell> loadFromLayout();

    void layoutSubviews() override;
    const std::shared_ptr<DuzedudaZozaFeaturesDetailIntroductionModel>& model() const { return model_; }
    // Puts the text into the label.
    void setModel(std::shared_ptr<DuzedudaZozaFeaturesDetailIntroductionModel> model);

    std::shared_ptr<platform::Label> introductionLabel;

private:
    std::shared_ptr<DuzedudaZozaFeaturesDetailIntroductionModel> model_;
};
