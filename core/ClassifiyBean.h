#pragma once

#include <string>

// One news channel, one tab of a service list or one menu entry.
struct ClassifiyBean {
    int classifyID = 0;
    std::string classifyName;
    int sortIndex = 0;
    int type = 0;
    int rowIndex = 0;
    // Empty for a native article list; otherwise the page shown in its place.
    std::string classifyUrl;
};
