/*
 * Makes the cell that shows a subject's introduction. A layout builder creates the cell with a
 * dark grey, 12-point label that wraps onto as many lines as it needs. loadFromLayout uses that
 * layout, or a bare cell with a plain label when the layout gives nothing. layoutSubviews
 * stretches the label over the cell, and setModel writes the model's Detail into it.
 */
#include "mall/DuzedudaZozaFeaturesDetailIntroductionCCell.h"

#include "mall/MallLayout.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Label.h"

namespace {

// The layout: the label over the whole cell, dark grey, 12-point text on as
// many lines as it needs.
platform::LayoutBundle::Objects buildIntroductionCellLayout()
{
    auto cell = std::make_shared<DuzedudaZozaFeaturesDetailIntroductionCCell>(platform::Rect{});
    cell->introductionLabel = std::make_shared<platform::Label>();
    cell->introductionLabel->setFont(platform::Font::system(12));
    cell->introductionLabel->setTextColor(platform::Color::rgb255(80, 80, 80));
    cell->introductionLabel->setNumberOfLines(0);
    cell->contentView()->addSubview(cell->introductionLabel);
    return {cell};
}

} // namespace

std::shared_ptr<DuzedudaZozaFeaturesDetailIntroductionCCell> DuzedudaZozaFeaturesDetailIntroductionCCell::loadFromLayout()
{
    // The builder below is what MallLayout loads under kLayoutName.
    auto cell = MallLayout::load<DuzedudaZozaFeaturesDetailIntroductionCCell>(kLayoutName, buildIntroductionCellLayout);
    if (cell)
        return cell;
    // The fallback still creates the label, because layoutSubviews and setModel use it without
    // checking it.
    cell = std::make_shared<DuzedudaZozaFeaturesDetailIntroductionCCell>(platform::Rect{});
    cell->introductionLabel = std::make_shared<platform::Label>();
    return cell;
}

void DuzedudaZozaFeaturesDetailIntroductionCCell::layoutSubviews()
{
    BaseCollectionViewCell::layoutSubviews();
    // The label always covers the whole cell, so the cell's size alone decides where the text
    // wraps.
    introductionLabel->setFrame({0, 0, bounds().width, bounds().height});
}

void DuzedudaZozaFeaturesDetailIntroductionCCell::setModel(std::shared_ptr<DuzedudaZozaFeaturesDetailIntroductionModel> model)
{
    model_ = std::move(model);
    // Detail is turned into text through textValue; a null model leaves the label's text
    // unchanged.
    if (model_)
        introductionLabel->setText(platform::json::textValue(model_->Detail));
}
