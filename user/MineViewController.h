#pragma once

#include <string>

#include "core/TabRootBar.h"

// The user centre, the fifth tab.
class MineViewController : public TabRootViewController {
public:
    std::string className() const override { return "MineViewController"; }
};
