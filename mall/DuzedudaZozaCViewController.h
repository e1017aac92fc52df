#pragma once

#include <string>

#include "platform/ui/ViewController.h"

// The mall tab's screen, the third tab.
class DuzedudaZozaCViewController : public platform::ViewController {
public:
    std::string className() const override { return "DuzedudaZozaCViewController"; }
};
