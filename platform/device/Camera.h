#pragma once

namespace platform {

// Whether the phone has a camera the app may use. A stand-in setting: the
// harness and the runner switch it off to pose as a phone without one (or one
// whose access was refused). On by default.
class Camera {
public:
    static bool isAvailable();
    static void setAvailable(bool available);
};

} // namespace platform
