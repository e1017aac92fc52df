#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "mall/ClassifyModel.h"

// The mall search. The opener sets the properties below before pushing it.
class DuzedudaZozaSearchViewController : public BaseViewController {
public:
    std::string className() const override { return "DuzedudaZozaSearchViewController"; }

    // The mall's categories, without the grid's unfold and fold items.
    std::vector<std::shared_ptr<ClassifyModel>> classifys;
    // The screen that opened the search.
    std::weak_ptr<platform::ViewController> lastVC;
};
