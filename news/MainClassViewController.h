#pragma once

#include <string>

#include "platform/ui/ViewController.h"

// The news home, the first tab: the news channels of the shared state, read
// when its view is built.
class MainClassViewController : public platform::ViewController {
public:
    std::string className() const override { return "MainClassViewController"; }

    void viewDidLoad() override;
};
