#pragma once

#include <string>

// One entry of the local service directory, as the server wrote it.
struct FoundListVO {
    std::string ListCIdx;     // "Idx"
    std::string ListCTitle;   // "Title"
    std::string ListCDetail;  // "Detail", several lines
    std::string ListCImage;   // "Image", address of its picture
    std::string ListCAddress; // "Address"
    std::string ListCGPS_X;   // "GPS_X", longitude in degrees
    std::string ListCGPS_Y;   // "GPS_Y", latitude in degrees
    std::string ListCphone;   // "phone", numbers separated by ","
};
