#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/CoordinateRegion.h"
#include "platform/device/LocationManager.h"
#include "platform/device/LocationManagerDelegate.h"
#include "platform/device/MapAnnotation.h"
#include "platform/device/MapAnnotationView.h"
#include "platform/device/MapViewDelegate.h"
#include "platform/device/UserLocation.h"
#include "platform/ui/View.h"

namespace platform {

// A map, as a model: the region shown, the annotations with their pin views
// (asked of the delegate a turn of the run loop after they are added, reused
// through identifiers), the selection with its callout, and, while it shows
// the user's location, the fixes of a location manager of its own.
class MapView : public View, public LocationManagerDelegate {
public:
    MapView();
    explicit MapView(const Rect& frame);
    ~MapView() override;
    std::string className() const override { return "MapView"; }

    void setDelegate(std::weak_ptr<MapViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<MapViewDelegate> delegate() const { return delegate_.lock(); }

    bool showsUserLocation() const { return showsUserLocation_; }
    void setShowsUserLocation(bool shows);
    const std::shared_ptr<UserLocation>& userLocation() const { return userLocation_; }

    const CoordinateRegion& region() const { return region_; }
    void setRegion(const CoordinateRegion& region, bool animated);
    Coordinate centerCoordinate() const { return region_.center; }

    void addAnnotation(const std::shared_ptr<MapAnnotation>& annotation);
    void addAnnotations(const std::vector<std::shared_ptr<MapAnnotation>>& annotations);
    void removeAnnotation(const std::shared_ptr<MapAnnotation>& annotation);
    void removeAnnotations(const std::vector<std::shared_ptr<MapAnnotation>>& annotations);
    // The annotations on the map, the user's location included once it is known.
    const std::vector<std::shared_ptr<MapAnnotation>>& annotations() const { return annotations_; }

    // The view shown for an annotation; nothing before it is made.
    std::shared_ptr<MapAnnotationView> viewForAnnotation(const MapAnnotation& annotation) const;
    std::shared_ptr<MapAnnotationView> dequeueReusableAnnotationView(const std::string& identifier);

    void selectAnnotation(const std::shared_ptr<MapAnnotation>& annotation, bool animated);
    void deselectAnnotation(const std::shared_ptr<MapAnnotation>& annotation, bool animated);
    std::vector<std::shared_ptr<MapAnnotation>> selectedAnnotations() const;

    // Where a coordinate lies in the view, for the region shown.
    Point pointForCoordinate(Coordinate coordinate) const;

    void didUpdateLocation(LocationManager& manager, const Location& location,
                           const std::optional<Location>& previous) override;
    void layoutSubviews() override;

private:
    void scheduleViews();
    void makeViews();
    void place(MapAnnotationView& view) const;

    std::weak_ptr<MapViewDelegate> delegate_;
    bool showsUserLocation_ = false;
    std::shared_ptr<UserLocation> userLocation_ = std::make_shared<UserLocation>();
    std::shared_ptr<LocationManager> locationManager_;
    CoordinateRegion region_;
    std::vector<std::shared_ptr<MapAnnotation>> annotations_;
    std::map<const MapAnnotation*, std::shared_ptr<MapAnnotationView>> views_;
    std::map<std::string, std::vector<std::shared_ptr<MapAnnotationView>>> reusable_;
    bool viewsScheduled_ = false;
};

} // namespace platform
