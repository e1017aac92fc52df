#pragma once

#include <memory>
#include <string>
#include <vector>

#include "local/FoundClassifyVO.h"

// One titled group of service links, in the order the server gave them.
struct ServiceLinkGroup {
    std::string name;
    std::vector<std::shared_ptr<FoundClassifyVO>> links;
};
