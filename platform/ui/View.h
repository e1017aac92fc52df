#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Rect.h"
#include "platform/ui/AnimationOptions.h"
#include "platform/ui/Touch.h"

namespace platform {

class GestureRecognizer;
class Image;
class ImageContext;
class ViewController;
class Window;

enum class ContentMode { ScaleToFill, AspectFit, AspectFill, Redraw, Center, Top, Bottom, Left, Right };

// A rectangle on screen and the root of the view classes.
//
// Ownership: views are made with std::make_shared and held by shared_ptr. A view
// owns its subviews; its superview is a weak reference (a pointer that the
// superview clears when it lets the view go or is destroyed), so a view may
// build its subviews in its constructor. A screen owns its view.
//
// Conventions of the platform layer, for every class in platform/ui:
// - Events that the phone reports with target-action or blocks (control events,
//   gestures, animation completions, timers) are std::function values, named
//   on... where they are single members and added with addAction() where a
//   control takes several.
// - Where the phone has a delegate or data-source protocol (scroll views, tables,
//   text inputs, alerts, sheets, navigation), it is an abstract class with empty
//   default bodies, held weakly through setDelegate(std::weak_ptr<...>): a
//   delegate that is gone is simply not called.
// - Properties with an effect have setX() and a getter x(); plain records have
//   public data members.
// - Everything runs on the main thread.
class View : public std::enable_shared_from_this<View> {
public:
    View() = default;
    explicit View(const Rect& frame);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // The class name shown in dumps of the screen; every subclass returns its own.
    virtual std::string className() const { return "View"; }

    // Geometry. The frame is in the superview's coordinates and follows the
    // transform (the bounding box of the transformed bounds around the centre);
    // the bounds origin is the point of the view's own content at its top-left.
    Rect frame() const;
    virtual void setFrame(const Rect& frame);
    const Rect& bounds() const { return bounds_; }
    virtual void setBounds(const Rect& bounds);
    Point center() const { return center_; }
    void setCenter(Point center);
    const AffineTransform& transform() const { return transform_; }
    void setTransform(const AffineTransform& transform);

    // Appearance.
    const Color& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const Color& color) { backgroundColor_ = color; }
    bool isHidden() const { return hidden_; }
    virtual void setHidden(bool hidden);
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips) { clipsToBounds_ = clips; }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode) { contentMode_ = mode; }
    const Color& tintColor() const { return tintColor_; }
    // Views that draw their parts in the tint (bars) lay them out again.
    void setTintColor(const Color& color)
    {
        tintColor_ = color;
        setNeedsLayout();
    }

    // The layer: corner radius, border and contents drawn over the background,
    // showing `contentsRect` (in unit coordinates) of the contents image.
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius) { cornerRadius_ = radius; }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width) { borderWidth_ = width; }
    const Color& borderColor() const { return borderColor_; }
    void setBorderColor(const Color& color) { borderColor_ = color; }
    const std::shared_ptr<Image>& layerContents() const { return layerContents_; }
    void setLayerContents(std::shared_ptr<Image> image) { layerContents_ = std::move(image); }
    const Rect& contentsRect() const { return contentsRect_; }
    void setContentsRect(const Rect& unitRect) { contentsRect_ = unitRect; }

    // Hierarchy. Adding a view that has another superview moves it.
    std::shared_ptr<View> superview() const;
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    void sendSubviewToBack(const std::shared_ptr<View>& view);
    void exchangeSubviews(std::size_t first, std::size_t second);
    void removeFromSuperview();
    bool isDescendantOf(const View& ancestor) const;
    // This view or the first descendant (depth first, in subview order) with the tag.
    std::shared_ptr<View> viewWithTag(int tag);
    // The window at the root of this view's hierarchy, if any.
    std::shared_ptr<Window> window() const;

    // The view's own drawing, over its layer (background, contents) and under
    // its subviews, in the coordinates of its bounds; `rect` is the part of the
    // bounds being drawn. ViewRenderer calls it; views that show more than their
    // background and subviews draw it here.
    virtual void draw(ImageContext& context, const Rect& rect) { (void)context, (void)rect; }

    // Hooks for subclasses.
    virtual void willMoveToSuperview(View* newSuperview) { (void)newSuperview; }
    virtual void didMoveToSuperview() {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(const std::shared_ptr<View>& subview) { (void)subview; }
    // Run by LayoutBundle::load on every view a layout made, once its outlets are set.
    virtual void awakeFromNib() {}
    virtual void willRemoveSubview(const std::shared_ptr<View>& subview) { (void)subview; }

    // Layout: a view marked as needing layout is laid out by layoutIfNeeded(),
    // which the window runs once per turn of the run loop and before the screen
    // is read (hit-tests and dumps).
    virtual void layoutSubviews() {}
    void setNeedsLayout();
    void layoutIfNeeded();
    bool needsLayout() const { return needsLayout_; }
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();

    // Coordinates; a null view means the window's coordinates.
    Point convertPointTo(Point point, const View* view) const;
    Point convertPointFrom(Point point, const View* view) const;
    Rect convertRectTo(const Rect& rect, const View* view) const;
    Rect convertRectFrom(const Rect& rect, const View* view) const;

    // Hit-testing with `point` in this view's coordinates: the deepest visible,
    // touchable view under the point, front-most first; null when none.
    virtual std::shared_ptr<View> hitTest(Point point);
    virtual bool pointInside(Point point) const;

    // Gesture recognisers attached to this view (the view owns them).
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // Raw touches of the view that was hit, after the gesture recognisers saw them.
    virtual void touchesBegan(const Touch& touch) { (void)touch; }
    virtual void touchesMoved(const Touch& touch) { (void)touch; }
    virtual void touchesEnded(const Touch& touch) { (void)touch; }
    virtual void touchesCancelled(const Touch& touch) { (void)touch; }
    // Whether a touch that ends on this view, as the view hit, makes it act
    // in its own touchesEnded (a form's background that ends editing). Controls,
    // text inputs, search bars and map pins are known by their kind; a view of
    // another kind that acts on its touches says so here, so that what reads
    // where a tap goes (the runner's words) sees that the tap did something.
    virtual bool actsOnTouchEnd() const { return false; }

    // First responder: at most one view holds it; a text input holding it shows the keyboard.
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    static std::shared_ptr<View> firstResponder();
    // Makes this view or a descendant give up first responder; answers whether one did.
    bool endEditing(bool force);
    // Called when this view gains or loses first responder.
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}
    // Whether holding first responder brings up the keyboard (text inputs).
    virtual bool showsKeyboard() const { return false; }

    // The responder chain up to the screen: the screen whose root view this is,
    // or the nearest such screen above it.
    std::shared_ptr<ViewController> viewController() const;
    void setOwningViewController(const std::weak_ptr<ViewController>& controller) { owner_ = controller; }
    std::shared_ptr<ViewController> owningViewController() const { return owner_.lock(); }

    // What the screen dump shows: the view's text (in double quotes), its key
    // state words, and which subviews are its own parts rather than content.
    virtual std::string dumpText() const { return {}; }
    virtual std::vector<std::string> dumpState() const;
    virtual bool dumpsSubview(const View& subview) const { (void)subview; return true; }
    // Whether the view is shown: not hidden and not fully transparent.
    bool isVisible() const { return !hidden_ && alpha_ > 0.01; }

    // Animations: `changes` runs now and sets the final values; the completion
    // runs with true once `duration` has passed on the platform clock, in every
    // run-loop mode. A duration of 0 or less completes on the next turn of the run loop.
    static void animate(double duration, std::function<void()> changes,
                        std::function<void(bool finished)> completion = {});
    static void animate(double duration, double delay, AnimationOptions options, std::function<void()> changes,
                        std::function<void(bool finished)> completion = {});

private:
    Point toSuperview(Point p) const;
    Point fromSuperview(Point p) const;
    void detachFromSuperview();
    void notifyMovedToWindow();
    void scheduleLayout();

    Point center_;
    Rect bounds_;
    AffineTransform transform_;
    Color backgroundColor_ = Color::clear();
    Color tintColor_ = Color::rgb255(0, 122, 255);
    bool hidden_ = false;
    double alpha_ = 1;
    int tag_ = 0;
    bool userInteractionEnabled_ = true;
    bool clipsToBounds_ = false;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    Color borderColor_ = Color::black();
    std::shared_ptr<Image> layerContents_;
    Rect contentsRect_{0, 0, 1, 1};
    bool needsLayout_ = true;

    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::weak_ptr<ViewController> owner_;
};

} // namespace platform
