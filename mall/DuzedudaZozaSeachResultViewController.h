#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "mall/ClassifyModel.h"

// The results of a mall search or of a category. The opener sets the
// properties below before pushing it.
class DuzedudaZozaSeachResultViewController : public BaseViewController {
public:
    std::string className() const override { return "DuzedudaZozaSeachResultViewController"; }

    // The category chosen (its name), shown at the left of the filter bar.
    std::string goodsLeftText;
    // The mall's categories, without the grid's unfold and fold items.
    std::vector<std::shared_ptr<ClassifyModel>> classifys;
    // The text searched for; empty for a category.
    std::string searchText;
};
