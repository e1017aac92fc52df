#pragma once

#include <memory>
#include <string>

#include "platform/ui/CollectionReusableView.h"

namespace platform {
class Label;
}

// The header above the mall home's hot recommendations: one line of text in
// the theme colour, which the screen sets.
class RecommendSectionHeaderView : public platform::CollectionReusableView {
public:
    explicit RecommendSectionHeaderView(const platform::Rect& frame);
    std::string className() const override { return "RecommendSectionHeaderView"; }

    std::shared_ptr<platform::Label> nameLabel;
};
