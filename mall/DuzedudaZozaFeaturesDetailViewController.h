#pragma once

#include <string>

#include "core/BaseViewController.h"

// A subject page of the mall. The opener sets the properties below before
// pushing it.
class DuzedudaZozaFeaturesDetailViewController : public BaseViewController {
public:
    std::string className() const override { return "DuzedudaZozaFeaturesDetailViewController"; }

    // The subject's title, shown as the page's title.
    std::string navigationBarTitle;
    // The subject's id.
    std::string sid;
};
