#pragma once

#include <string>

#include "core/TabRootBar.h"

// The services tab's screen, the second tab.
class ServiceClassifyViewController : public TabRootViewController {
public:
    std::string className() const override { return "ServiceClassifyViewController"; }
};
