#pragma once

#include <string>

#include "platform/ui/ViewController.h"

// The discover tab's screen, the fourth tab.
class FoundViewController : public platform::ViewController {
public:
    std::string className() const override { return "FoundViewController"; }
};
