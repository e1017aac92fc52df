#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Point.h"
#include "platform/graphics/Rect.h"

namespace platform {
class ActionSheet;
class Image;
class AlertView;
class Hud;
class View;
class ViewController;
class Window;
} // namespace platform

namespace platform::testing {

// Reads and works the visible screen the way a user would: finds views by the
// text they show, their class or tag; taps, long-presses, drags and types
// through the real touch path (hit-testing, gestures, controls); answers
// alerts and sheets; reads the toast and the progress overlay; and dumps the
// screen as text.
//
// The visible screen is every shown window, lowest level first, and in each the
// views that are not hidden, not transparent and not clipped away (a page of a
// pager that is scrolled off is not visible). Views are found in dump order.
//
// The dump reads:
//   screen: <class of the top visible screen>
//   <class> (x,y,w,h) "text" state...     one view a line, frames in the superview's
//     <class> ...                          coordinates, two more spaces a level
//   toast: "text"                          a text-only overlay
//   alert: "title" "message" ["button", ...]
//   sheet: "title" ["button", ...]
class UiDriver {
public:
    std::string dump() const;
    std::shared_ptr<ViewController> topScreen() const;
    // Class names of the navigation stack of the top visible screen, root first.
    std::vector<std::string> navigationStack() const;

    std::shared_ptr<View> find(const std::string& text) const;
    std::vector<std::shared_ptr<View>> findAll(const std::string& text) const;
    std::shared_ptr<View> findByClass(const std::string& className, std::size_t index = 0) const;
    std::vector<std::shared_ptr<View>> findAllByClass(const std::string& className) const;
    std::shared_ptr<View> findByTag(int tag) const;
    bool shows(const std::string& text) const { return find(text) != nullptr; }

    // A picture on the visible screen and the view that shows it.
    struct ShownPicture {
        std::shared_ptr<View> view;
        std::shared_ptr<Image> image;
    };
    // Every picture the visible views show: an image view's image, a button's
    // image and background picture, a tab's icon, a layer's contents.
    std::vector<ShownPicture> visiblePictures() const;

    // The view a tap on `text` goes to: the first visible view that shows it
    // (see find) and takes taps; else the first that takes taps and shows
    // `text` blanks aside, in its own text (a tab's "新 闻" for "新闻") or in
    // the caption drawn in its bundle picture (the login screen's "登 录" is
    // its button's picture); else the first view that shows it; else the
    // first that shows it blanks aside.
    std::shared_ptr<View> findTapTarget(const std::string& text) const;

    // Where a tap puts the finger, and the view it is aimed at: the middle of
    // the segment titled `text` of a visible segmented control (the control
    // aimed at), or else the visible middle of the view findTapTarget gives;
    // for a view, its visible middle. Empty when nothing visible answers.
    // tap() taps there, so what the spot says of a tap is what the tap does.
    struct TapSpot {
        std::shared_ptr<View> target;
        std::shared_ptr<Window> window;
        Point point; // in the window's coordinates
    };
    std::optional<TapSpot> tapSpot(const std::string& text) const;
    std::optional<TapSpot> tapSpot(const std::shared_ptr<View>& view) const;
    // Whether a tap there reaches something that acts on it: an enabled
    // control, a text input, a gesture that one tap of one finger sets off (a
    // list's only on a row), a map pin, or a view that acts on a touch that
    // ends on it (View::actsOnTouchEnd). False for a view not visible.
    bool takesTaps(const TapSpot& spot) const;
    bool takesTaps(const std::shared_ptr<View>& view) const;
    // The view a tap there lands on (what is in front there, such as a
    // progress overlay); null when `view` is not visible.
    std::shared_ptr<View> tapLandsOn(const TapSpot& spot) const;
    std::shared_ptr<View> tapLandsOn(const std::shared_ptr<View>& view) const;
    // The view that takes a tap there when the tap lands on another view drawn
    // over the target (the news home's channel-bar arrow lying over a
    // channel's title): neither the target, nor inside it, nor holding it.
    // Null when the tap reaches the target, or nothing takes it.
    std::shared_ptr<View> tapTakenInFront(const TapSpot& spot) const;
    std::shared_ptr<View> tapTakenInFront(const std::shared_ptr<View>& view) const;
    // The caption drawn in the bundle picture of that name
    // (tools/pictures/pictures.json); empty when it has none.
    static std::string pictureCaption(const std::string& pictureName);

    // Taps the spot of `text` (tapSpot): the segment titled `text` of a
    // visible segmented control, or else the visible middle of the view
    // findTapTarget gives; false when there is none or an alert or sheet is
    // in the way. `takesTaps`, when given, tells whether the tap reached
    // something that acts on taps.
    bool tap(const std::string& text, bool* takesTaps = nullptr);
    bool tap(const std::shared_ptr<View>& view, int fingers = 1);
    bool tapAt(Point windowPoint, int fingers = 1);
    // Holds a finger on the view for `seconds` on the clock, then lifts it.
    bool longPress(const std::string& text, double seconds);
    bool longPress(const std::shared_ptr<View>& view, double seconds);
    // Drags from one window point to another in `steps` moves spread over
    // `seconds` of the clock (the virtual clock is moved on; the real one is waited for).
    bool pan(Point from, Point to, int steps = 10, double seconds = 0.2, bool lift = true);
    // Pulls the front-most visible list that has a pull-down header (pullDown)
    // or a pull-up footer (pullUp) past that edge and lets go: the list is put
    // at that edge, then dragged twice the strip's height beyond it. False when
    // no such list shows or an alert or sheet is in the way.
    bool pullDown();
    bool pullUp();
    // The same pull, with `beforeLift` run once the list is dragged past its
    // edge, while the finger is still down: whatever the drag's time set off
    // has happened, and the list has not yet refreshed.
    bool pullUp(const std::function<void()>& beforeLift);
    // Drags the front-most visible scroll view (a list, a web page; not a text
    // view) by `dy` points from its middle and lets go: a positive `dy` moves
    // the finger up, reading on down the content. False when none shows or an
    // alert or sheet is in the way.
    bool scroll(double dy);
    // Drags the view showing `text` (a row's label) quickly to the left, as a
    // finger opens a row's delete or utility buttons. False when none shows or
    // an alert or sheet is in the way.
    bool swipeLeft(const std::string& text);
    // Where each drag above puts the finger down, and what it drags: the
    // visible middle of the list a pull (pullDown when `down`) or scroll
    // drags, the spot on the row showing `text` that swipeLeft drags from
    // (aimed at the list holding the row). Empty when there is none.
    std::optional<TapSpot> pullSpot(bool down) const;
    std::optional<TapSpot> scrollSpot() const;
    std::optional<TapSpot> swipeSpot(const std::string& text) const;
    // The view a drag from the spot lands on when it lies over what the drag
    // is aimed at (a toast, a progress overlay, a cover over the whole
    // screen): neither the target, nor inside it, nor holding it. Null when
    // the drag reaches its target, or lands on nothing.
    std::shared_ptr<View> dragLandsInFront(const TapSpot& spot) const;
    // Types into the view holding first responder, one character a keystroke.
    bool type(const std::string& text);
    bool deleteBackward(int times = 1);
    bool pressReturn();
    // The back button a person sees: with the navigation bar showing, the
    // screen's own button at its top left (alone or in a holder view) when it
    // has one, else the bar's; on a screen that hides the bar, the left-most
    // button of its own bar at the top, else of its toolbar at the bottom.
    // Null when the screen has none.
    std::shared_ptr<View> backButton() const;
    // Taps backButton(); false when there is none or an alert or sheet is in the way.
    bool back();
    // The button of tab `index` of the visible tab bar; null when none shows.
    std::shared_ptr<View> tabButton(int index) const;
    // Taps tabButton(index).
    bool selectTab(int index);

    std::shared_ptr<AlertView> alert() const;
    std::shared_ptr<ActionSheet> sheet() const;
    // The front-most alert or sheet as the dump shows it after "alert: " or
    // "sheet: ": its title, an alert's message, and its buttons; empty when none.
    std::string overlayDescription() const;
    // A text in double quotes as the dump writes it: " and \ escaped, a line break as \n.
    static std::string quotedText(const std::string& text);
    bool answerAlert(const std::string& buttonTitle);
    bool answerAlert(int buttonIndex);
    bool answerSheet(const std::string& buttonTitle);
    bool answerSheet(int buttonIndex);
    // The text of the showing text-only overlay (a toast); empty when none.
    std::string toastText() const;
    // The text of the front-most showing overlay of any kind; empty when none.
    std::string overlayText() const;

    // Moves the virtual clock on, firing what falls due.
    void wait(double seconds);

private:
    struct Found {
        std::shared_ptr<View> view;
        Rect visible; // in window coordinates
        int depth;
        std::shared_ptr<Window> window;
    };
    std::vector<Found> visibleViews() const;
    bool takesTaps(const Found& found) const;
    // The view that acts on a tap that lands on `hit`: it or the first of its
    // superviews that takes taps; null when none does.
    static std::shared_ptr<View> tapTaker(const std::shared_ptr<View>& hit);
    std::vector<std::shared_ptr<Hud>> visibleHuds() const;
    bool touchesBlocked() const;
    bool pull(bool down, const std::function<void()>& beforeLift = {});
    std::shared_ptr<Window> windowAt(Point p) const;
};

} // namespace platform::testing
