#pragma once

#include <string_view>
#include <vector>

#include "local/ServiceLinkGroup.h"

// Reads the link groups of the services tab and of the government window.
class ServiceListBO {
public:
    // The groups under the reply's "Data", each named by the "SerTypeName" of
    // its "ServiceArticleType" and holding its "ServiceLink" objects; a group
    // without links is left out. A reply of any other shape gives no groups.
    static std::vector<ServiceLinkGroup> getServiceListData(std::string_view reply);
};
