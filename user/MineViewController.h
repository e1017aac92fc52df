#pragma once

#include <string>

#include "platform/ui/ViewController.h"

// The user centre, the fifth tab.
class MineViewController : public platform::ViewController {
public:
    std::string className() const override { return "MineViewController"; }
};
