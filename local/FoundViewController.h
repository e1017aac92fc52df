#pragma once

#include <string>

#include "core/TabRootBar.h"

// The discover tab's screen, the fourth tab.
class FoundViewController : public TabRootViewController {
public:
    std::string className() const override { return "FoundViewController"; }
};
