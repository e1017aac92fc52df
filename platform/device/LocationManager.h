#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/device/Location.h"
#include "platform/device/LocationManagerDelegate.h"

namespace platform {

// The app's permission to locate the phone, numbered as the phone numbers it.
enum class LocationAuthorization { NotDetermined = 0, Restricted = 1, Denied = 2, Always = 3, WhenInUse = 4 };

// Stand-in for the phone's location manager. Fixes and failures come from the
// harness or the runner (feed, fail) and reach every manager that is updating,
// its delegate hearing on the main queue. The permission is app-wide and set by
// the harness (allowed by default): without it no fix arrives, and a manager
// started while it is refused fails.
class LocationManager : public std::enable_shared_from_this<LocationManager> {
public:
    static std::shared_ptr<LocationManager> create();

    static LocationAuthorization authorizationStatus();

    // The delegate is held weakly; setting one tells it the current permission.
    void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate);
    std::shared_ptr<LocationManagerDelegate> delegate() const { return delegate_.lock(); }

    double desiredAccuracy = 0;  // metres; 0 for the best the phone can do
    double distanceFilter = -1;  // metres; negative for every movement

    void requestAlwaysAuthorization();
    bool alwaysAuthorizationRequested() const { return alwaysRequested_; }

    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdating() const { return updating_; }

    // Stand-in controls.
    // Sets the permission and tells every manager with a delegate.
    static void setAuthorizationStatus(LocationAuthorization status);
    // Hands a fix at `coordinate`, taken `age` seconds before now on the app's
    // clock, to every updating manager while locating is allowed; answers how
    // many were reached.
    static int feed(Coordinate coordinate, double age = 0);
    static int fail(const std::string& error);
    static void reset();

private:
    void deliver(const Location& location);
    void deliverFailure(const std::string& error);

    std::weak_ptr<LocationManagerDelegate> delegate_;
    std::optional<Location> last_;
    bool updating_ = false;
    bool alwaysRequested_ = false;
};

} // namespace platform
