#pragma once

#include <string>

// A goods or shop page of the mall as the libraries below the mall open it,
// by class name through ScreenFactory: the server's page, the id of its
// favourite and share, the share title and the share picture.
class MallPageScreen {
public:
    virtual ~MallPageScreen() = default;
    virtual void setPage(const std::string& pageUrl, const std::string& id, const std::string& title,
                         const std::string& imageUrl) = 0;
};
