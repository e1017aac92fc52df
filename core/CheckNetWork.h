#pragma once

// Whether any network reaches the probe host.
class CheckNetWork {
public:
    static bool isExistenceNetWork();
};
