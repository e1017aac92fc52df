/*
 * Keeps a map's annotations, the pin view made for each, a pool of parked views for reuse, and the
 * single selection. Adding an annotation only records it and posts one makeViews for a later turn
 * of the main queue. That pass asks the delegate for each missing view, falls back to a plain pin,
 * adds it as a subview and places it through pointForCoordinate. Removing an annotation detaches
 * its view and parks it under its reuse identifier for dequeueReusableAnnotationView. views_ is
 * keyed by raw annotation pointers, which stay valid while annotations_ holds the shared pointers.
 */
#include "platform/device/MapView.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WeakCall.h"

namespace platform {

MapView::MapView() = default;

MapView::MapView(const Rect& frame) : View(frame) {}

MapView::~MapView()
{
    if (locationManager_)
        locationManager_->stopUpdatingLocation();
}

void MapView::setShowsUserLocation(bool shows)
{
    // Without this guard, turning the location off twice would call stopUpdatingLocation on a null
    // manager.
    if (shows == showsUserLocation_)
        return;
    showsUserLocation_ = shows;
    if (shows) {
        locationManager_ = LocationManager::create();
        // shared_from_this requires the map to be owned by a shared_ptr before the user location
        // is switched on.
        locationManager_->setDelegate(std::dynamic_pointer_cast<LocationManagerDelegate>(shared_from_this()));
        locationManager_->startUpdatingLocation();
    } else {
        locationManager_->stopUpdatingLocation();
        locationManager_.reset();
        // Only the annotation and its view leave the map; userLocation_ keeps its last fix for the
        // next time it is shown.
        removeAnnotation(userLocation_);
    }
}

void MapView::didUpdateLocation(LocationManager&, const Location& location, const std::optional<Location>&)
{
    userLocation_->setLocation(location);
    // The first fix adds the annotation, and its view appears a turn later; later fixes move the
    // view already made. While the view is still pending, nothing is placed here, because
    // makeViews places it.
    if (std::find(annotations_.begin(), annotations_.end(), userLocation_) == annotations_.end())
        addAnnotation(userLocation_);
    else if (auto view = viewForAnnotation(*userLocation_))
        place(*view);
    if (auto delegate = delegate_.lock())
        delegate->didUpdateUserLocation(*this, *userLocation_);
}

void MapView::setRegion(const CoordinateRegion& region, bool animated)
{
    region_ = region;
    for (const auto& [annotation, view] : views_)
        place(*view);
    // The delegate hears of the change a turn later, and only if the map still exists then; the
    // views are moved at once.
    std::weak_ptr<View> weak = weak_from_this();
    MainQueue::post([weak, animated] {
        auto map = std::static_pointer_cast<MapView>(weak.lock());
        if (!map)
            return;
        if (auto delegate = map->delegate_.lock())
            delegate->regionDidChange(*map, animated);
    });
}

void MapView::addAnnotation(const std::shared_ptr<MapAnnotation>& annotation)
{
    // Duplicates are found by pointer identity, so the same annotation object is added only once.
    if (!annotation || std::find(annotations_.begin(), annotations_.end(), annotation) != annotations_.end())
        return;
    annotations_.push_back(annotation);
    // Several additions in one turn share a single makeViews pass.
    scheduleViews();
}

void MapView::addAnnotations(const std::vector<std::shared_ptr<MapAnnotation>>& annotations)
{
    for (const auto& a : annotations)
        addAnnotation(a);
}

void MapView::removeAnnotation(const std::shared_ptr<MapAnnotation>& annotation)
{
    auto it = std::find(annotations_.begin(), annotations_.end(), annotation);
    if (it == annotations_.end())
        return;
    annotations_.erase(it);
    auto viewIt = views_.find(annotation.get());
    // An annotation whose view is not made yet is simply dropped, and makeViews skips it because
    // it is gone from annotations_.
    if (viewIt == views_.end())
        return;
    auto view = viewIt->second;
    views_.erase(viewIt);
    view->removeFromSuperview();
    // Deselecting here does not tell the delegate.
    view->setSelected(false);
    // Views without a reuse identifier are dropped and not pooled; a pooled view has its
    // annotation cleared so the pool does not keep removed annotations alive.
    if (!view->reuseIdentifier().empty()) {
        view->setAnnotation(nullptr);
        reusable_[view->reuseIdentifier()].push_back(view);
    }
}

void MapView::removeAnnotations(const std::vector<std::shared_ptr<MapAnnotation>>& annotations)
{
    // A copy, since the caller may pass annotations() itself, which removeAnnotation erases from
    // while the loop runs.
    for (const auto& a : std::vector(annotations))
        removeAnnotation(a);
}

std::shared_ptr<MapAnnotationView> MapView::viewForAnnotation(const MapAnnotation& annotation) const
{
    auto it = views_.find(&annotation);
    return it == views_.end() ? nullptr : it->second;
}

std::shared_ptr<MapAnnotationView> MapView::dequeueReusableAnnotationView(const std::string& identifier)
{
    auto it = reusable_.find(identifier);
    if (it == reusable_.end() || it->second.empty())
        return nullptr;
    // The last view parked is handed out first; an unknown identifier or an empty pool gives
    // nothing.
    auto view = it->second.back();
    it->second.pop_back();
    return view;
}

void MapView::selectAnnotation(const std::shared_ptr<MapAnnotation>& annotation, bool animated)
{
    (void)animated;
    auto view = annotation ? viewForAnnotation(*annotation) : nullptr;
    // A null annotation, one whose view is not made yet, or one already selected is ignored, so
    // the delegate is not told twice.
    if (!view || view->isSelected())
        return;
    // Only one annotation stays selected: the others are deselected, with delegate calls, before
    // this one is selected.
    for (const auto& selected : selectedAnnotations())
        deselectAnnotation(selected, false);
    view->setSelected(true);
    if (auto delegate = delegate_.lock())
        delegate->didSelectAnnotationView(*this, *view);
}

void MapView::deselectAnnotation(const std::shared_ptr<MapAnnotation>& annotation, bool animated)
{
    (void)animated;
    auto view = annotation ? viewForAnnotation(*annotation) : nullptr;
    if (!view || !view->isSelected())
        return;
    view->setSelected(false);
    if (auto delegate = delegate_.lock())
        delegate->didDeselectAnnotationView(*this, *view);
}

std::vector<std::shared_ptr<MapAnnotation>> MapView::selectedAnnotations() const
{
    std::vector<std::shared_ptr<MapAnnotation>> out;
    for (const auto& annotation : annotations_)
        if (auto view = viewForAnnotation(*annotation); view && view->isSelected())
            out.push_back(annotation);
    return out;
}

// A linear projection that puts the region's center at the middle of the bounds. For example, with
// bounds 200 by 100, center latitude 10 and longitude 20, and deltas 2 and 4, the coordinate at
// latitude 10.5 and longitude 21 gives x = 100 + 1/4·200 = 150 and y = 50 − 0.5/2·100 = 25. A
// delta of zero or less leaves that axis at the middle.
Point MapView::pointForCoordinate(Coordinate c) const
{
    double w = bounds().width, h = bounds().height;
    double x = w / 2, y = h / 2;
    if (region_.longitudeDelta > 0)
        x += (c.longitude - region_.center.longitude) / region_.longitudeDelta * w;
    if (region_.latitudeDelta > 0)
        y -= (c.latitude - region_.center.latitude) / region_.latitudeDelta * h;
    return {x, y};
}

void MapView::place(MapAnnotationView& view) const
{
    if (!view.annotation())
        return;
    // For the point (150, 25), the 32-point pin gets the frame (134, −7, 32, 32).
    Point p = pointForCoordinate(view.annotation()->coordinate());
    // The pin's foot stands on the point.
    view.setFrame({p.x - MapAnnotationView::kSize / 2, p.y - MapAnnotationView::kSize, MapAnnotationView::kSize,
                   MapAnnotationView::kSize});
}

void MapView::layoutSubviews()
{
    // The projection depends on the bounds, so every pin is placed again when the layout changes.
    for (const auto& [annotation, view] : views_)
        place(*view);
}

void MapView::scheduleViews()
{
    if (viewsScheduled_)
        return;
    // The flag is cleared by makeViews, so only one pass is pending at a time.
    viewsScheduled_ = true;
    MainQueue::post(weakCall(this, &MapView::makeViews));
}

void MapView::makeViews()
{
    // The flag is cleared before the loop, so annotations the delegate adds during this pass
    // schedule a new one.
    viewsScheduled_ = false;
    // A copy: the delegate may add or remove annotations while it makes views.
    for (const auto& annotation : std::vector(annotations_)) {
        // Skips annotations that already have a view, and those the delegate removed earlier in
        // this pass.
        if (views_.count(annotation.get()) ||
            std::find(annotations_.begin(), annotations_.end(), annotation) == annotations_.end())
            continue;
        std::shared_ptr<MapAnnotationView> view;
        if (auto delegate = delegate_.lock())
            view = delegate->viewForAnnotation(*this, annotation);
        if (!view)
            view = std::make_shared<MapAnnotationView>(annotation, "");
        // A dequeued view has its annotation cleared, and a delegate's view may carry another one,
        // so the annotation is set here.
        view->setAnnotation(annotation);
        views_[annotation.get()] = view;
        addSubview(view);
        place(*view);
    }
}

} // namespace platform
