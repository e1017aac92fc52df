#pragma once

#include <memory>

namespace platform {

class MapAnnotation;
class MapAnnotationView;
class MapView;
class UserLocation;

// Hears a map view on the main thread. Every operation is optional.
class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;
    // The view for an annotation; nothing gives the map's standard pin.
    virtual std::shared_ptr<MapAnnotationView> viewForAnnotation(MapView& map,
                                                                 const std::shared_ptr<MapAnnotation>& annotation)
    {
        (void)map;
        (void)annotation;
        return nullptr;
    }
    virtual void didSelectAnnotationView(MapView& map, MapAnnotationView& view)
    {
        (void)map;
        (void)view;
    }
    virtual void didDeselectAnnotationView(MapView& map, MapAnnotationView& view)
    {
        (void)map;
        (void)view;
    }
    virtual void didUpdateUserLocation(MapView& map, UserLocation& location)
    {
        (void)map;
        (void)location;
    }
    virtual void regionDidChange(MapView& map, bool animated)
    {
        (void)map;
        (void)animated;
    }
};

} // namespace platform
