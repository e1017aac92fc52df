#pragma once

#include <memory>
#include <string>

#include "platform/device/Coordinate.h"
#include "platform/device/MapAnnotation.h"

// The pin of the one place a map screen shows. The map reads its title from
// shopTitle and its subtitle from addressStr; the title and subtitle fields of
// its own are kept for callers that set them, and the map does not read them.
class PositionAnnotation : public platform::MapAnnotation {
public:
    static std::shared_ptr<PositionAnnotation> initWithCoordinate(platform::Coordinate coordinate);

    platform::Coordinate coordinate() const override { return centerCoordinate; }
    std::string title() const override { return shopTitle; }
    std::string subtitle() const override { return addressStr; }

    void setTitle(const std::string& text) { ownTitle_ = text; }
    void setSubtitle(const std::string& text) { ownSubtitle_ = text; }

    platform::Coordinate centerCoordinate;
    std::string shopTitle;
    std::string addressStr;

private:
    std::string ownTitle_;
    std::string ownSubtitle_;
};
