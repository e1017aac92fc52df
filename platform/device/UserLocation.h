#pragma once

#include <optional>
#include <string>

#include "platform/device/Location.h"
#include "platform/device/MapAnnotation.h"

namespace platform {

// The map's annotation of the user's own position; it is on the map once a fix
// has arrived. Its title is the app's to set.
class UserLocation : public MapAnnotation {
public:
    Coordinate coordinate() const override { return location_ ? location_->coordinate : Coordinate{}; }
    std::string title() const override { return title_; }
    void setTitle(const std::string& title) { title_ = title; }
    const std::optional<Location>& location() const { return location_; }
    void setLocation(const Location& location) { location_ = location; }

private:
    std::string title_;
    std::optional<Location> location_;
};

} // namespace platform
