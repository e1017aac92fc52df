#pragma once

#include <string>

// A category of the local service directory, or a service link of the services
// tab and the government window: both fill the same record from their own
// replies (a category leaves the address empty and is no web page).
struct FoundClassifyVO {
    // The id: a category's "Idx", a link's "Id", kept as the server gave it.
    std::string ClassifyIdx;
    // The name under the tile, and the title of the screen it opens.
    std::string ClassifyName;
    // The address of the icon, used as it stands.
    std::string ClassifyImgUrl;
    // The page a web link opens.
    std::string ClassifyUrl;
    // A web page (true) or a service list of article columns (false).
    bool ClassifyIsUrl = false;
};
