#pragma once

#include <string>

// The keychain item "deviceToken": the device id, one UUID made the first time
// it is asked for and never replaced, so the device stays the same to the
// server across launches and lost user defaults.
class DeviceIdItem {
public:
    // The kept id; a new one is made and kept when the item is empty.
    static std::string deviceId();
};
