#include "platform/device/MapAnnotationView.h"

#include "platform/device/MapAnnotation.h"
#include "platform/device/MapView.h"

namespace platform {

MapAnnotationView::MapAnnotationView(std::shared_ptr<MapAnnotation> annotation, std::string reuseIdentifier)
    : View(Rect{0, 0, kSize, kSize}), annotation_(std::move(annotation)), reuseIdentifier_(std::move(reuseIdentifier))
{
}

void MapAnnotationView::touchesEnded(const Touch& touch)
{
    View::touchesEnded(touch);
    if (auto map = std::dynamic_pointer_cast<MapView>(superview()))
        map->selectAnnotation(annotation_, true);
}

std::string MapAnnotationView::dumpText() const
{
    if (!annotation_ || !isCalloutShown())
        return {};
    std::string subtitle = annotation_->subtitle();
    return subtitle.empty() ? annotation_->title() : annotation_->title() + " / " + subtitle;
}

std::vector<std::string> MapAnnotationView::dumpState() const
{
    auto state = View::dumpState();
    if (selected_)
        state.push_back("selected");
    return state;
}

} // namespace platform
