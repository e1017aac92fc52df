#pragma once

#include <string>

#include "platform/ui/ViewController.h"

// The services tab's screen, the second tab.
class ServiceClassifyViewController : public platform::ViewController {
public:
    std::string className() const override { return "ServiceClassifyViewController"; }
};
