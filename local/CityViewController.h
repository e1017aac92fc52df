#pragma once

#include <string>

#include "core/BaseViewController.h"

// The city chooser.
class CityViewController : public BaseViewController {
public:
    std::string className() const override { return "CityViewController"; }
};
