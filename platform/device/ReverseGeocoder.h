#pragma once

#include <memory>
#include <optional>

#include "platform/device/Coordinate.h"
#include "platform/device/Placemark.h"
#include "platform/device/ReverseGeocoderDelegate.h"

namespace platform {

// Stand-in for the phone's reverse geocoder: one query for one coordinate,
// answered on the main queue with the place the harness or the runner has set,
// or with a failure when none is set. A started query keeps its geocoder alive
// until it is answered, so a caller need not hold it.
class ReverseGeocoder : public std::enable_shared_from_this<ReverseGeocoder> {
public:
    explicit ReverseGeocoder(Coordinate coordinate) : coordinate_(coordinate) {}
    static std::shared_ptr<ReverseGeocoder> create(Coordinate coordinate);

    Coordinate coordinate() const { return coordinate_; }
    void setDelegate(std::weak_ptr<ReverseGeocoderDelegate> delegate) { delegate_ = std::move(delegate); }

    void start();
    void cancel();
    bool isQuerying() const { return querying_; }

    // Stand-in controls: the place every later query finds; nothing makes queries fail.
    static void setAnswer(std::optional<Placemark> placemark);
    static int queryCount();
    static void reset();

private:
    Coordinate coordinate_;
    std::weak_ptr<ReverseGeocoderDelegate> delegate_;
    bool querying_ = false;
};

} // namespace platform
