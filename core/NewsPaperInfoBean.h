#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/VerBean.h"

// The newspaper (site) record with its list of app versions.
struct NewsPaperInfoBean {
    std::string uid;
    std::string name;
    std::string code;
    std::string siteUrl;
    std::string dateTimePost;
    std::string province;
    std::string city;
    std::string county;
    std::vector<std::shared_ptr<VerBean>> verList;
};
