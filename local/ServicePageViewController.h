#pragma once

#include <string>

#include "core/BaseViewController.h"

// The government and enterprise window "政企之窗", pushed from the news home; it loads its own content.
class ServicePageViewController : public BaseViewController {
public:
    std::string className() const override { return "ServicePageViewController"; }
};
