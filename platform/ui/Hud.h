#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Timer.h"
#include "platform/ui/View.h"

namespace platform {

enum class HudMode { Indeterminate, CustomView, Text };

// The progress and message overlay: a rounded box over a view with a spinner
// (Indeterminate), a custom view (CustomView) or nothing (Text) above its label.
// It covers the view it is added to and takes its touches while it shows.
// Showing and hiding animated fade over kFadeDuration on the clock; a delayed
// hide waits on a default-mode timer, so it waits while the user drags.
class Hud : public View {
public:
    static constexpr double kFadeDuration = 0.3;

    Hud();
    // Sized to cover `view`, not yet added to it.
    explicit Hud(const std::shared_ptr<View>& view);
    ~Hud() override;
    std::string className() const override { return "Hud"; }

    // A new overlay added to `view` and shown.
    static std::shared_ptr<Hud> showHUDAddedTo(const std::shared_ptr<View>& view, bool animated);
    // The front-most overlay directly in `view`, or null.
    static std::shared_ptr<Hud> HUDForView(const std::shared_ptr<View>& view);
    // Hides (and removes) the front-most overlay of `view`; answers whether there was one.
    static bool hideHUDForView(const std::shared_ptr<View>& view, bool animated);

    HudMode mode() const { return mode_; }
    void setMode(HudMode mode) { mode_ = mode; }
    const std::string& labelText() const { return label_; }
    void setLabelText(const std::string& text) { label_ = text; }
    const std::string& detailsLabelText() const { return details_; }
    void setDetailsLabelText(const std::string& text) { details_ = text; }
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> view);
    bool removeFromSuperViewOnHide() const { return removeOnHide_; }
    void setRemoveFromSuperViewOnHide(bool remove) { removeOnHide_ = remove; }
    // Runs once the overlay is hidden (after its fade).
    std::function<void(Hud& hud)> onHidden;

    void show(bool animated);
    void hide(bool animated);
    void hide(bool animated, double afterDelay);
    bool isShowing() const { return showing_; }
    // Shows only text, as a toast does: Text mode, or CustomView mode without a view.
    bool isTextOnly() const;

    std::string dumpText() const override;
    std::vector<std::string> dumpState() const override;

    // The custom view goes where the spinner would be, at the top of the box.
    void layoutSubviews() override;
    // A rounded dark box in the middle with the spinner (or the custom view)
    // over the label and the details, in white.
    void draw(ImageContext& context, const Rect& rect) override;

private:
    // Where the box and its parts lie in the bounds.
    struct Parts {
        Rect box, indicator, label, details;
    };
    Parts parts() const;
    void finishHiding();

    HudMode mode_ = HudMode::Indeterminate;
    std::string label_;
    std::string details_;
    std::shared_ptr<View> customView_;
    bool removeOnHide_ = false;
    bool showing_ = false;
    unsigned generation_ = 0;
    std::shared_ptr<Timer> hideTimer_;
};

} // namespace platform
