#pragma once

#include <string>

#include "core/BaseViewController.h"

// The flash sale of the mall.
class DuzedudaZozaPanicBuyingDetailViewController : public BaseViewController {
public:
    std::string className() const override { return "DuzedudaZozaPanicBuyingDetailViewController"; }
};
