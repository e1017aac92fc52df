#pragma once

#include <string>

// One app version entry of the newspaper record.
struct VerBean {
    std::string ver;
    // The entry's kind; the update check considers only entries reading as 1.
    std::string typeId;
    std::string urlStr;
    // Release notes; may hold the two-character sequences \n and \r.
    std::string info;
};
