#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mall/ClassifyModel.h"

// The screen that receives a search started on the mall search it opened.
class DuzedudaZozaSearchViewControllerDelegate {
public:
    virtual ~DuzedudaZozaSearchViewControllerDelegate() = default;
    // The search text, the category name and the mall's categories.
    virtual void passValueWithSearchText(const std::string& searchText, const std::string& leftText,
                                         const std::vector<std::shared_ptr<ClassifyModel>>& classifys) = 0;
};
