/*
 * Models the device location manager. A shared Registry holds the app-wide permission, which
 * starts as WhenInUse, and weak pointers to every manager made by create(). feed() and fail() fan
 * out to the managers that are updating through deliver() and deliverFailure(). These post to the
 * main queue and check updating_ again there, so stopping before delivery silences a fix. last_ is
 * set at delivery, which supplies the previous fix to the next one.
 */
#include "platform/device/LocationManager.h"

#include <algorithm>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

namespace platform {

namespace {

struct Registry {
    LocationAuthorization status = LocationAuthorization::WhenInUse;
    std::vector<std::weak_ptr<LocationManager>> managers;

    static Registry& shared()
    {
        static Registry registry;
        return registry;
    }

    // Prunes expired entries and returns strong pointers, so managers stay alive through a fan-out
    // loop.
    std::vector<std::shared_ptr<LocationManager>> live()
    {
        std::erase_if(managers, [](const auto& m) { return m.expired(); });
        std::vector<std::shared_ptr<LocationManager>> out;
        for (const auto& m : managers)
            out.push_back(m.lock());
        return out;
    }
};

// Only Always and WhenInUse allow fixes. NotDetermined, Restricted and Denied do not.
bool permits(LocationAuthorization status)
{
    return status == LocationAuthorization::Always || status == LocationAuthorization::WhenInUse;
}

} // namespace

std::shared_ptr<LocationManager> LocationManager::create()
{
    auto manager = std::make_shared<LocationManager>();
    Registry::shared().managers.push_back(manager);
    return manager;
}

LocationAuthorization LocationManager::authorizationStatus()
{
    return Registry::shared().status;
}

// The status is captured when this is called, so the delegate hears that value even if it changes
// before delivery.
void LocationManager::setDelegate(std::weak_ptr<LocationManagerDelegate> delegate)
{
    delegate_ = std::move(delegate);
    std::weak_ptr<LocationManager> weak = weak_from_this();
    MainQueue::post([weak, status = authorizationStatus()] {
        if (auto self = weak.lock())
            if (auto d = self->delegate_.lock())
                d->didChangeAuthorization(*self, status);
    });
}

void LocationManager::requestAlwaysAuthorization()
{
    // Only records the request. The permission itself is changed only by setAuthorizationStatus().
    alwaysRequested_ = true;
}

void LocationManager::startUpdatingLocation()
{
    updating_ = true;
    // Refused outright, the phone reports a failure; not yet decided, it waits.
    auto status = authorizationStatus();
    if (status == LocationAuthorization::Denied || status == LocationAuthorization::Restricted)
        deliverFailure("denied");
}

void LocationManager::stopUpdatingLocation()
{
    updating_ = false;
}

// Every live manager gets a posted call, and those without a delegate simply skip it at delivery.
void LocationManager::setAuthorizationStatus(LocationAuthorization status)
{
    Registry::shared().status = status;
    for (const auto& manager : Registry::shared().live()) {
        std::weak_ptr<LocationManager> weak = manager;
        MainQueue::post([weak, status] {
            if (auto self = weak.lock())
                if (auto d = self->delegate_.lock())
                    d->didChangeAuthorization(*self, status);
        });
    }
}

// The timestamp is the clock minus the age, so at 1000 with an age of 30 it is 970. Permission is
// checked at hand-off. The count includes managers that stop before the posted delivery runs.
int LocationManager::feed(Coordinate coordinate, double age)
{
    Location location{coordinate, Clock::now() - age};
    if (!permits(authorizationStatus()))
        return 0;
    int reached = 0;
    for (const auto& manager : Registry::shared().live())
        if (manager->updating_) {
            manager->deliver(location);
            ++reached;
        }
    return reached;
}

// Unlike feed(), this does not check permission.
int LocationManager::fail(const std::string& error)
{
    int reached = 0;
    for (const auto& manager : Registry::shared().live())
        if (manager->updating_) {
            manager->deliverFailure(error);
            ++reached;
        }
    return reached;
}

// Managers still held elsewhere stay alive but are no longer reached, and the permission returns
// to WhenInUse.
void LocationManager::reset()
{
    Registry::shared().managers.clear();
    Registry::shared().status = LocationAuthorization::WhenInUse;
}

void LocationManager::deliver(const Location& location)
{
    std::weak_ptr<LocationManager> weak = weak_from_this();
    MainQueue::post([weak, location] {
        auto self = weak.lock();
        // A manager stopped after the fix was handed over hears nothing of it.
        if (!self || !self->updating_)
            return;
        // The previous fix is read before it is overwritten, so the first fix delivered reports
        // none.
        auto previous = self->last_;
        self->last_ = location;
        if (auto d = self->delegate_.lock())
            d->didUpdateLocation(*self, location, previous);
    });
}

void LocationManager::deliverFailure(const std::string& error)
{
    std::weak_ptr<LocationManager> weak = weak_from_this();
    MainQueue::post([weak, error] {
        auto self = weak.lock();
        if (!self || !self->updating_)
            return;
        if (auto d = self->delegate_.lock())
            d->didFail(*self, error);
    });
}

} // namespace platform
