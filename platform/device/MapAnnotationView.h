#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform {

class MapAnnotation;

enum class PinColor { Red, Green, Purple };

// The view of one annotation on a map: a pin, with a callout of the
// annotation's title and subtitle while it is selected. Views with a reuse
// identifier go back to the map's pool when their annotation leaves it.
class MapAnnotationView : public View {
public:
    MapAnnotationView(std::shared_ptr<MapAnnotation> annotation, std::string reuseIdentifier);
    std::string className() const override { return "MapAnnotationView"; }

    const std::shared_ptr<MapAnnotation>& annotation() const { return annotation_; }
    void setAnnotation(std::shared_ptr<MapAnnotation> annotation) { annotation_ = std::move(annotation); }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }

    bool canShowCallout() const { return canShowCallout_; }
    void setCanShowCallout(bool shows) { canShowCallout_ = shows; }
    PinColor pinColor() const { return pinColor_; }
    void setPinColor(PinColor color) { pinColor_ = color; }
    bool animatesDrop() const { return animatesDrop_; }
    void setAnimatesDrop(bool animates) { animatesDrop_ = animates; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected) { selected_ = selected; }
    // Whether the callout shows: selected, and allowed to show one.
    bool isCalloutShown() const { return selected_ && canShowCallout_; }

    // A tap on the pin selects it on its map.
    void touchesEnded(const Touch& touch) override;
    // The pin, its foot at the middle of the bottom edge; while the callout
    // shows, the title and subtitle in a white bubble above the pin.
    void draw(ImageContext& context, const Rect& rect) override;

    std::string dumpText() const override;
    std::vector<std::string> dumpState() const override;

    static constexpr double kSize = 32;

private:
    std::shared_ptr<MapAnnotation> annotation_;
    std::string reuseIdentifier_;
    bool canShowCallout_ = false;
    PinColor pinColor_ = PinColor::Red;
    bool animatesDrop_ = false;
    bool selected_ = false;
};

} // namespace platform
