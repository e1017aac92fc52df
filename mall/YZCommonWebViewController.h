#pragma once

#include <string>

#include "platform/ui/ViewController.h"

// A page of the outside platform's web shop.
class YZCommonWebViewController : public platform::ViewController {
public:
    std::string className() const override { return "YZCommonWebViewController"; }
};
