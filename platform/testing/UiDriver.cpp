#include "platform/testing/UiDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

#include "platform/device/MapAnnotationView.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Control.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Hud.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OverlayStack.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarButton.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace platform::testing {

namespace {

std::string number(double v)
{
    if (std::fabs(v - std::round(v)) < 1e-6)
        return std::to_string(static_cast<long long>(std::round(v)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (s.back() == '0')
        s.pop_back();
    return s;
}

// Not named "quoted": std::quoted, found through a std::string argument, would
// be the better match for a text that is not const, and it keeps line breaks.
std::string dumpQuoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// An alert as `"title" "message" ["button", ...]`, a sheet as `"title" ["button", ...]`.
std::string describedOverlay(const std::shared_ptr<View>& overlay)
{
    auto buttons = [](const std::vector<std::string>& titles) {
        std::string list = "[";
        for (std::size_t i = 0; i < titles.size(); ++i)
            list += (i ? ", " : "") + dumpQuoted(titles[i]);
        return list + "]";
    };
    if (auto a = std::dynamic_pointer_cast<AlertView>(overlay))
        return dumpQuoted(a->title()) + " " + dumpQuoted(a->message()) + " " + buttons(a->buttonTitles());
    if (auto s = std::dynamic_pointer_cast<ActionSheet>(overlay))
        return dumpQuoted(s->title()) + " " + buttons(s->buttonTitles());
    return {};
}

// Shown windows, back to front, laid out.
std::vector<std::shared_ptr<Window>> shownWindows()
{
    auto windows = Application::shared().shownWindows();
    for (auto& w : windows)
        w->layoutIfNeeded();
    return windows;
}

// Whether `r` lies wholly outside `clip`. A view of zero width or height counts as
// inside where it touches the clip, so empty containers still lead to their content.
bool outside(const Rect& r, const Rect& clip)
{
    if (r.maxX() < clip.x || r.x > clip.maxX() || r.maxY() < clip.y || r.y > clip.maxY())
        return true;
    bool edgeX = r.width > 0 && (r.maxX() <= clip.x || r.x >= clip.maxX());
    bool edgeY = r.height > 0 && (r.maxY() <= clip.y || r.y >= clip.maxY());
    return edgeX || edgeY;
}

Rect intersection(const Rect& a, const Rect& b)
{
    double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    double x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    return {x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
}

// The bottom of the status bar and a navigation bar, and the height of a bar
// of a screen's own at the top or bottom.
constexpr double kBarsBottom = 64;

// The button a bar item shows: the item's view itself or the first button inside it.
std::shared_ptr<Button> firstButtonIn(const std::shared_ptr<View>& view)
{
    if (!view)
        return nullptr;
    if (auto button = std::dynamic_pointer_cast<Button>(view))
        return button;
    for (const auto& sub : view->subviews())
        if (auto button = firstButtonIn(sub))
            return button;
    return nullptr;
}

bool isToast(const View& view)
{
    auto* hud = dynamic_cast<const Hud*>(&view);
    return hud && hud->isTextOnly();
}

// Visits the visible views under `view` in drawing order.
template <class F>
void walk(const std::shared_ptr<View>& view, const Rect& clip, int depth, F& visit)
{
    if (!view->isVisible())
        return;
    Rect r = view->convertRectTo(view->bounds(), nullptr);
    bool shown = !outside(r, clip);
    if (shown && !visit(view, intersection(r, clip), depth))
        return;
    Rect inner = view->clipsToBounds() ? intersection(r, clip) : clip;
    if (view->clipsToBounds() && !shown)
        return;
    for (const auto& sub : view->subviews())
        if (view->dumpsSubview(*sub))
            walk(sub, inner, shown ? depth + 1 : depth, visit);
}

std::shared_ptr<ViewController> rootScreen()
{
    auto key = Application::shared().keyWindow();
    return key ? key->rootViewController() : nullptr;
}

void sendTap(const std::shared_ptr<Window>& window, Point p, int fingers)
{
    window->sendTouch({TouchPhase::Began, p, fingers});
    window->sendTouch({TouchPhase::Ended, p, fingers});
}

} // namespace

std::vector<UiDriver::Found> UiDriver::visibleViews() const
{
    std::vector<Found> found;
    for (const auto& window : shownWindows()) {
        auto visit = [&](const std::shared_ptr<View>& v, const Rect& visible, int depth) {
            if (isToast(*v))
                return false;
            found.push_back({v, visible, depth, window});
            return true;
        };
        for (const auto& sub : window->subviews())
            walk(sub, window->bounds(), 0, visit);
    }
    return found;
}

std::vector<UiDriver::ShownPicture> UiDriver::visiblePictures() const
{
    std::vector<ShownPicture> pictures;
    auto add = [&pictures](const std::shared_ptr<View>& view, std::shared_ptr<Image> image) {
        if (image)
            pictures.push_back({view, std::move(image)});
    };
    for (const auto& f : visibleViews()) {
        if (auto imageView = std::dynamic_pointer_cast<ImageView>(f.view))
            add(f.view, imageView->displayedImage());
        if (auto button = std::dynamic_pointer_cast<Button>(f.view)) {
            add(f.view, button->currentImage());
            add(f.view, button->currentBackgroundImage());
        }
        if (auto tab = std::dynamic_pointer_cast<TabBarButton>(f.view))
            add(f.view, tab->isSelected() && tab->item().selectedImage ? tab->item().selectedImage : tab->item().image);
        add(f.view, f.view->layerContents());
    }
    return pictures;
}

std::vector<std::shared_ptr<Hud>> UiDriver::visibleHuds() const
{
    std::vector<std::shared_ptr<Hud>> huds;
    for (const auto& window : shownWindows()) {
        auto visit = [&](const std::shared_ptr<View>& v, const Rect&, int) {
            if (auto hud = std::dynamic_pointer_cast<Hud>(v); hud && hud->isShowing())
                huds.push_back(hud);
            return true;
        };
        for (const auto& sub : window->subviews())
            walk(sub, window->bounds(), 0, visit);
    }
    return huds;
}

std::shared_ptr<ViewController> UiDriver::topScreen() const
{
    auto root = rootScreen();
    return root ? root->visibleLeafViewController() : nullptr;
}

std::string UiDriver::dump() const
{
    std::ostringstream out;
    auto top = topScreen();
    out << "screen: " << (top ? top->className() : "(none)") << "\n";
    for (const auto& f : visibleViews()) {
        Rect fr = f.view->frame();
        out << std::string(static_cast<std::size_t>(f.depth) * 2, ' ') << f.view->className() << " ("
            << number(fr.x) << "," << number(fr.y) << "," << number(fr.width) << "," << number(fr.height) << ")";
        const std::string text = f.view->dumpText();
        if (!text.empty())
            out << " " << dumpQuoted(text);
        for (const auto& word : f.view->dumpState())
            out << " " << word;
        out << "\n";
    }
    for (const auto& hud : visibleHuds())
        if (hud->isTextOnly())
            out << "toast: " << dumpQuoted(hud->dumpText()) << "\n";
    for (const auto& overlay : OverlayStack::all()) {
        if (std::dynamic_pointer_cast<AlertView>(overlay))
            out << "alert: " << describedOverlay(overlay) << "\n";
        else if (std::dynamic_pointer_cast<ActionSheet>(overlay))
            out << "sheet: " << describedOverlay(overlay) << "\n";
    }
    return out.str();
}

std::string UiDriver::quotedText(const std::string& text) { return dumpQuoted(text); }

std::string UiDriver::overlayDescription() const { return describedOverlay(OverlayStack::top()); }

std::vector<std::string> UiDriver::navigationStack() const
{
    auto top = topScreen();
    std::shared_ptr<NavigationController> nav = top ? top->navigationController() : nullptr;
    std::vector<std::string> names;
    if (nav)
        for (const auto& s : nav->viewControllers())
            names.push_back(s->className());
    return names;
}

namespace {
// A text field or text view is found by its placeholder, and an image view or
// a button by the bundle name of the image it shows, as the dump names them
// (a button without one by its background picture's name).
bool showsAsPlaceholderOrImage(const View& view, const std::string& text)
{
    if (const auto* field = dynamic_cast<const TextField*>(&view))
        return field->placeholder() == text;
    if (const auto* textView = dynamic_cast<const TextView*>(&view))
        return textView->placeholder() == text;
    std::shared_ptr<Image> image;
    // A button that shows no image is found by its background picture.
    if (const auto* button = dynamic_cast<const Button*>(&view))
        image = button->currentImage() ? button->currentImage() : button->currentBackgroundImage();
    else if (const auto* imageView = dynamic_cast<const ImageView*>(&view))
        image = imageView->image();
    return image && !image->name().empty() && image->name() == text;
}
} // namespace

namespace {
// A text without its blanks, and with "…" for "...": how the caption of a
// picture is compared with what a person types ("登  录" reads "登 录").
std::string withoutBlanks(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')
            continue;
        if (text.compare(i, 3, "\xe3\x80\x80") == 0) { // an ideographic blank
            i += 2;
            continue;
        }
        if (text.compare(i, 3, "...") == 0) {
            out += "\u2026";
            i += 2;
            continue;
        }
        out += text[i];
    }
    return out;
}

// The name of the bundle picture a view shows: an image view's image, a
// button's image or else its background picture.
std::string shownPictureName(const View& view)
{
    std::shared_ptr<Image> image;
    if (const auto* button = dynamic_cast<const Button*>(&view))
        image = button->currentImage() ? button->currentImage() : button->currentBackgroundImage();
    else if (const auto* imageView = dynamic_cast<const ImageView*>(&view))
        image = imageView->image();
    return image ? image->name() : std::string();
}

// The captions of tools/pictures/pictures.json by picture name; nothing when
// the file could not be read.
std::optional<std::map<std::string, std::string>> readPictureCaptions()
{
    const std::optional<std::string> text = AtomicFile::read(QUELMORA_PICTURE_TABLE);
    if (!text)
        return std::nullopt;
    std::map<std::string, std::string> table;
    auto parsed = json::parse(*text);
    if (!parsed)
        return table;
    const auto& pictures = json::member(*parsed, "pictures");
    if (!pictures.is_array())
        return table;
    for (const auto& picture : pictures) {
        const auto& name = json::member(picture, "name");
        const auto& caption = json::member(picture, "caption");
        if (name.is_string() && caption.is_string() && !caption.get<std::string>().empty())
            table[name.get<std::string>()] = caption.get<std::string>();
    }
    return table;
}
} // namespace

std::string UiDriver::pictureCaption(const std::string& pictureName)
{
    // Read at the first need and kept for the run. A read that failed (the
    // process out of descriptors for a moment, with many connections open) is
    // not kept: the next need reads again, where a table left empty would have
    // every later `tap` by a caption miss its button. A file read whole but
    // unusable stays so, and is kept as the empty table it gives.
    static std::mutex mutex;
    static std::optional<std::map<std::string, std::string>> captions;
    if (pictureName.empty())
        return {};
    std::lock_guard lock(mutex);
    if (!captions)
        captions = readPictureCaptions();
    if (!captions)
        return {};
    auto at = captions->find(pictureName);
    return at == captions->end() ? std::string() : at->second;
}

std::optional<UiDriver::TapSpot> UiDriver::tapSpot(const std::string& text) const
{
    // A segment of a segmented control shows its title inside the control's
    // one text: it is tapped in the middle of its own equal share. A segment
    // comes before a row that happens to show its title (an order "未使用"
    // under the segment "未使用"), as a person reads the segments as the
    // screen's own buttons.
    for (const auto& f : visibleViews()) {
        const auto* control = dynamic_cast<const SegmentedControl*>(f.view.get());
        if (!control || control->numberOfSegments() == 0)
            continue;
        const auto& items = control->items();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i] == text) {
                const double share = f.visible.width / static_cast<double>(items.size());
                return TapSpot{f.view, f.window, {f.visible.x + share * (static_cast<double>(i) + 0.5), f.visible.center().y}};
            }
    }
    return tapSpot(findTapTarget(text));
}

std::optional<UiDriver::TapSpot> UiDriver::tapSpot(const std::shared_ptr<View>& view) const
{
    if (!view)
        return std::nullopt;
    for (const auto& f : visibleViews())
        if (f.view == view)
            return TapSpot{f.view, f.window, f.visible.center()};
    return std::nullopt;
}

bool UiDriver::takesTaps(const TapSpot& spot) const
{
    return tapTaker(spot.window->hitTest(spot.point)) != nullptr;
}

bool UiDriver::takesTaps(const std::shared_ptr<View>& view) const
{
    auto spot = tapSpot(view);
    return spot && takesTaps(*spot);
}

std::shared_ptr<View> UiDriver::tapLandsOn(const TapSpot& spot) const { return spot.window->hitTest(spot.point); }

std::shared_ptr<View> UiDriver::tapLandsOn(const std::shared_ptr<View>& view) const
{
    auto spot = tapSpot(view);
    return spot ? tapLandsOn(*spot) : nullptr;
}

bool UiDriver::takesTaps(const Found& found) const
{
    return takesTaps(TapSpot{found.view, found.window, found.visible.center()});
}

std::shared_ptr<View> UiDriver::tapTaker(const std::shared_ptr<View>& hit)
{
    bool onRow = false;
    for (auto v = hit; v; v = v->superview()) {
        if (auto control = std::dynamic_pointer_cast<Control>(v); control && control->isEnabled())
            return v;
        if (auto text = std::dynamic_pointer_cast<TextView>(v); text && text->isEditable())
            return v;
        if (std::dynamic_pointer_cast<SearchBar>(v) || std::dynamic_pointer_cast<MapAnnotationView>(v))
            return v;
        // Only the view hit gets the touch itself; its superviews see it through their gestures.
        if (v == hit && v->actsOnTouchEnd())
            return v;
        onRow = onRow || std::dynamic_pointer_cast<TableViewCell>(v) || std::dynamic_pointer_cast<CollectionViewCell>(v);
        // A list's own tap selects a row; elsewhere in the list it does nothing.
        const bool list = std::dynamic_pointer_cast<TableView>(v) || std::dynamic_pointer_cast<CollectionView>(v);
        for (const auto& recognizer : v->gestureRecognizers()) {
            // A tap is one touch of one finger: a long press, or a gesture of
            // two taps or two fingers, is not set off by it.
            const auto tap = std::dynamic_pointer_cast<TapGestureRecognizer>(recognizer);
            const bool tapping = tap && tap->numberOfTapsRequired() == 1 && tap->numberOfTouchesRequired() == 1;
            if (recognizer->isEnabled() && tapping && (!list || onRow))
                return v;
        }
    }
    return nullptr;
}

std::shared_ptr<View> UiDriver::tapTakenInFront(const TapSpot& spot) const
{
    const auto& view = spot.target;
    const auto views = visibleViews();
    auto at = std::find_if(views.begin(), views.end(), [&view](const Found& f) { return f.view == view; });
    if (at == views.end())
        return nullptr;
    auto hit = spot.window->hitTest(spot.point);
    auto taker = tapTaker(hit);
    // Views are in drawing order: one found after `view` that is not inside it
    // is drawn over it. One holding `view` comes before it and acts for it.
    auto hitAt = std::find_if(at, views.end(), [&hit](const Found& f) { return f.view == hit; });
    if (!taker || hitAt == views.end() || hit == view || hit->isDescendantOf(*view) || taker == view ||
        view->isDescendantOf(*taker))
        return nullptr;
    return taker;
}

std::shared_ptr<View> UiDriver::tapTakenInFront(const std::shared_ptr<View>& view) const
{
    auto spot = tapSpot(view);
    return spot ? tapTakenInFront(*spot) : nullptr;
}

std::shared_ptr<View> UiDriver::findTapTarget(const std::string& text) const
{
    const auto views = visibleViews();
    std::shared_ptr<View> firstShowing;
    for (const auto& f : views) {
        if (f.view->dumpText() != text && !showsAsPlaceholderOrImage(*f.view, text))
            continue;
        if (takesTaps(f))
            return f.view;
        if (!firstShowing)
            firstShowing = f.view;
    }
    // Blanks aside: a label that spreads its letters ("新 闻", "报    料") and
    // a caption drawn in a picture read as a person reads them.
    const std::string typed = withoutBlanks(text);
    if (typed.empty())
        return firstShowing;
    std::shared_ptr<View> firstSpread;
    for (const auto& f : views) {
        const std::string caption = pictureCaption(shownPictureName(*f.view));
        const bool spread = withoutBlanks(f.view->dumpText()) == typed;
        if (!spread && (caption.empty() || withoutBlanks(caption) != typed))
            continue;
        if (takesTaps(f))
            return f.view;
        if (spread && !firstSpread)
            firstSpread = f.view;
    }
    return firstShowing ? firstShowing : firstSpread;
}

std::shared_ptr<View> UiDriver::find(const std::string& text) const
{
    auto all = findAll(text);
    return all.empty() ? nullptr : all.front();
}

std::vector<std::shared_ptr<View>> UiDriver::findAll(const std::string& text) const
{
    std::vector<std::shared_ptr<View>> views;
    for (const auto& f : visibleViews())
        if (f.view->dumpText() == text || showsAsPlaceholderOrImage(*f.view, text))
            views.push_back(f.view);
    return views;
}

std::shared_ptr<View> UiDriver::findByClass(const std::string& className, std::size_t index) const
{
    auto all = findAllByClass(className);
    return index < all.size() ? all[index] : nullptr;
}

std::vector<std::shared_ptr<View>> UiDriver::findAllByClass(const std::string& className) const
{
    std::vector<std::shared_ptr<View>> views;
    for (const auto& f : visibleViews())
        if (f.view->className() == className)
            views.push_back(f.view);
    return views;
}

std::shared_ptr<View> UiDriver::findByTag(int tag) const
{
    for (const auto& f : visibleViews())
        if (f.view->tag() == tag)
            return f.view;
    return nullptr;
}

bool UiDriver::touchesBlocked() const { return !OverlayStack::all().empty(); }

std::shared_ptr<Window> UiDriver::windowAt(Point p) const
{
    auto windows = shownWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if ((*it)->hitTest((*it)->convertPointFrom(p, nullptr)))
            return *it;
    return nullptr;
}

bool UiDriver::tap(const std::string& text, bool* takesTapsOut)
{
    auto spot = tapSpot(text);
    if (takesTapsOut)
        *takesTapsOut = spot && takesTaps(*spot);
    if (!spot || touchesBlocked())
        return false;
    sendTap(spot->window, spot->point, 1);
    return true;
}

bool UiDriver::tap(const std::shared_ptr<View>& view, int fingers)
{
    auto spot = tapSpot(view);
    if (!spot || touchesBlocked())
        return false;
    sendTap(spot->window, spot->point, fingers);
    return true;
}

bool UiDriver::tapAt(Point windowPoint, int fingers)
{
    if (touchesBlocked())
        return false;
    auto window = windowAt(windowPoint);
    if (!window)
        return false;
    sendTap(window, windowPoint, fingers);
    return true;
}

bool UiDriver::longPress(const std::string& text, double seconds) { return longPress(find(text), seconds); }

bool UiDriver::longPress(const std::shared_ptr<View>& view, double seconds)
{
    if (!view || touchesBlocked())
        return false;
    for (const auto& f : visibleViews())
        if (f.view == view) {
            Point p = f.visible.center();
            f.window->sendTouch({TouchPhase::Began, p});
            Clock::advance(seconds);
            f.window->sendTouch({TouchPhase::Ended, p});
            return true;
        }
    return false;
}

bool UiDriver::pan(Point from, Point to, int steps, double seconds, bool lift)
{
    if (touchesBlocked())
        return false;
    auto window = windowAt(from);
    if (!window)
        return false;
    steps = std::max(steps, 1);
    window->sendTouch({TouchPhase::Began, from});
    for (int i = 1; i <= steps; ++i) {
        // The runner drives the app on the real clock, which moves by itself.
        if (Clock::isVirtual())
            Clock::advance(seconds / steps);
        else
            RunLoop::main().runFor(seconds / steps);
        double f = double(i) / steps;
        window->sendTouch({TouchPhase::Moved, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}});
    }
    if (lift)
        window->sendTouch({TouchPhase::Ended, to});
    return true;
}

std::optional<UiDriver::TapSpot> UiDriver::swipeSpot(const std::string& text) const
{
    auto view = find(text);
    if (!view)
        return std::nullopt;
    for (const auto& f : visibleViews())
        if (f.view == view) {
            Point from = f.visible.center();
            // Far enough left of it to open a row's buttons, and never off the screen's left edge.
            if (std::max(5.0, from.x - 200) >= from.x - 60)
                from.x = std::min(from.x + 150, f.window->frame().width - 5);
            // The list holding the row takes the drag, wherever on the row it starts.
            std::shared_ptr<View> list = view;
            for (auto v = view; v; v = v->superview())
                if (std::dynamic_pointer_cast<ScrollView>(v)) {
                    list = v;
                    break;
                }
            return TapSpot{list, f.window, from};
        }
    return std::nullopt;
}

bool UiDriver::swipeLeft(const std::string& text)
{
    auto spot = swipeSpot(text);
    if (!spot || touchesBlocked())
        return false;
    return pan(spot->point, {std::max(5.0, spot->point.x - 200), spot->point.y}, 10, 0.15);
}

std::optional<UiDriver::TapSpot> UiDriver::scrollSpot() const
{
    std::optional<Found> front;
    for (const auto& found : visibleViews()) {
        // A web page scrolls by its own scroll view, which is not one of its parts on screen.
        auto web = std::dynamic_pointer_cast<WebView>(found.view);
        auto scrollView = web ? web->scrollView() : std::dynamic_pointer_cast<ScrollView>(found.view);
        // A strip that only scrolls sideways (a carousel, a pager of lists) is no list to read on in.
        const bool sideways = scrollView && scrollView->contentSize().width > scrollView->bounds().width &&
                              scrollView->contentSize().height <= scrollView->bounds().height;
        if (scrollView && !sideways && !std::dynamic_pointer_cast<TextView>(found.view) &&
            scrollView->isScrollEnabled() && found.visible.width > 0 && found.visible.height > 0)
            front = found;
    }
    if (!front)
        return std::nullopt;
    return TapSpot{front->view, front->window, {front->visible.midX(), front->visible.midY()}};
}

bool UiDriver::scroll(double dy)
{
    if (touchesBlocked())
        return false;
    auto spot = scrollSpot();
    if (!spot)
        return false;
    return pan(spot->point, {spot->point.x, spot->point.y - dy});
}

std::optional<UiDriver::TapSpot> UiDriver::pullSpot(bool down) const
{
    std::optional<TapSpot> spot;
    for (const auto& found : visibleViews()) {
        auto scroll = std::dynamic_pointer_cast<ScrollView>(found.view);
        if (!scroll)
            continue;
        for (const auto& sub : scroll->subviews()) {
            bool strip = down ? dynamic_cast<RefreshHeader*>(sub.get()) != nullptr
                              : dynamic_cast<RefreshFooter*>(sub.get()) != nullptr;
            if (strip)
                spot = TapSpot{found.view, found.window, {found.visible.midX(), found.visible.midY()}};
        }
    }
    return spot;
}

std::shared_ptr<View> UiDriver::dragLandsInFront(const TapSpot& spot) const
{
    // The drag goes to the front-most window there, as pan sends it.
    auto window = windowAt(spot.point);
    auto hit = window ? window->hitTest(spot.point) : nullptr;
    if (!hit || hit == spot.target || hit->isDescendantOf(*spot.target) || spot.target->isDescendantOf(*hit))
        return nullptr;
    return hit;
}

bool UiDriver::pullDown() { return pull(true); }

bool UiDriver::pullUp() { return pull(false); }

bool UiDriver::pullUp(const std::function<void()>& beforeLift) { return pull(false, beforeLift); }

bool UiDriver::pull(bool down, const std::function<void()>& beforeLift)
{
    if (touchesBlocked())
        return false;
    auto spot = pullSpot(down);
    if (!spot)
        return false;
    auto list = std::static_pointer_cast<ScrollView>(spot->target);
    const auto& inset = list->contentInset();
    double top = -inset.top;
    double end = std::max(top, list->contentSize().height + inset.bottom - list->bounds().height);
    // Put the list at its edge the way code does, which stops a scroll animation
    // or a settling drag that would otherwise carry it off while the finger drags.
    list->setContentOffset({list->contentOffset().x, down ? top : end}, false);
    const Point middle = spot->point;
    double distance = 2 * RefreshComponent::kHeight;
    const Point to{middle.x, middle.y + (down ? distance : -distance)};
    if (!beforeLift)
        return pan(middle, to);
    auto window = windowAt(middle);
    if (!window || !pan(middle, to, 10, 0.2, false))
        return false;
    beforeLift();
    window->sendTouch({TouchPhase::Ended, to});
    return true;
}

bool UiDriver::type(const std::string& text)
{
    auto responder = View::firstResponder();
    auto* input = dynamic_cast<TextInput*>(responder.get());
    if (!input)
        return false;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        input->insertText(text.substr(i, n));
        i += n;
    }
    return true;
}

bool UiDriver::deleteBackward(int times)
{
    auto responder = View::firstResponder();
    auto* input = dynamic_cast<TextInput*>(responder.get());
    if (!input)
        return false;
    for (int i = 0; i < times; ++i)
        input->deleteBackward();
    return true;
}

bool UiDriver::pressReturn()
{
    auto responder = View::firstResponder();
    auto* input = dynamic_cast<TextInput*>(responder.get());
    if (!input)
        return false;
    input->pressReturn();
    return true;
}

bool UiDriver::back() { return tap(backButton()); }

std::shared_ptr<View> UiDriver::backButton() const
{
    auto top = topScreen();
    auto nav = top ? top->navigationController() : nullptr;
    if (!nav)
        return nullptr;
    nav->view()->layoutIfNeeded();
    if (!nav->isNavigationBarHidden()) {
        // Most screens put their own button at the top left in place of the
        // bar's back button, some inside a holder view; going back is tapping
        // whichever a person sees there.
        if (auto shown = nav->topViewController()) {
            const auto& items = shown->navigationItem().leftBarButtonItems();
            for (auto it = items.rbegin(); it != items.rend(); ++it)
                if (auto button = firstButtonIn((*it)->customView))
                    return button;
        }
        return nav->navigationBar()->backButton();
    }
    // A screen that hides the bar draws a bar of its own, at the top or at the
    // bottom (a toolbar); its back button is the left-most button of that bar,
    // left of the middle. The bar items it keeps are not on screen and go unused.
    std::shared_ptr<Button> topLeft, bottomLeft;
    double topX = 0, bottomX = 0;
    for (const auto& f : visibleViews()) {
        auto button = std::dynamic_pointer_cast<Button>(f.view);
        const Rect screen = f.window->bounds();
        if (!button || f.visible.x >= screen.width / 2)
            continue;
        if (f.visible.y < kBarsBottom && (!topLeft || f.visible.x < topX)) {
            topLeft = button;
            topX = f.visible.x;
        } else if (f.visible.maxY() > screen.height - kBarsBottom && (!bottomLeft || f.visible.x < bottomX)) {
            bottomLeft = button;
            bottomX = f.visible.x;
        }
    }
    return topLeft ? topLeft : bottomLeft;
}

bool UiDriver::selectTab(int index) { return tap(tabButton(index)); }

std::shared_ptr<View> UiDriver::tabButton(int index) const
{
    for (const auto& f : visibleViews())
        if (auto bar = std::dynamic_pointer_cast<TabBar>(f.view)) {
            const auto& buttons = bar->buttons();
            if (index < 0 || index >= static_cast<int>(buttons.size()))
                return nullptr;
            return buttons[static_cast<std::size_t>(index)];
        }
    return nullptr;
}

std::shared_ptr<AlertView> UiDriver::alert() const { return std::dynamic_pointer_cast<AlertView>(OverlayStack::top()); }

std::shared_ptr<ActionSheet> UiDriver::sheet() const
{
    return std::dynamic_pointer_cast<ActionSheet>(OverlayStack::top());
}

bool UiDriver::answerAlert(const std::string& buttonTitle)
{
    auto a = alert();
    if (!a)
        return false;
    const auto& titles = a->buttonTitles();
    auto it = std::find(titles.begin(), titles.end(), buttonTitle);
    if (it == titles.end())
        return false;
    a->clickButtonAtIndex(static_cast<int>(it - titles.begin()));
    return true;
}

bool UiDriver::answerAlert(int buttonIndex)
{
    auto a = alert();
    if (!a || buttonIndex < 0 || buttonIndex >= a->numberOfButtons())
        return false;
    a->clickButtonAtIndex(buttonIndex);
    return true;
}

bool UiDriver::answerSheet(const std::string& buttonTitle)
{
    auto s = sheet();
    if (!s)
        return false;
    const auto& titles = s->buttonTitles();
    auto it = std::find(titles.begin(), titles.end(), buttonTitle);
    if (it == titles.end())
        return false;
    s->clickButtonAtIndex(static_cast<int>(it - titles.begin()));
    return true;
}

bool UiDriver::answerSheet(int buttonIndex)
{
    auto s = sheet();
    if (!s || buttonIndex < 0 || buttonIndex >= s->numberOfButtons())
        return false;
    s->clickButtonAtIndex(buttonIndex);
    return true;
}

std::string UiDriver::toastText() const
{
    auto huds = visibleHuds();
    for (auto it = huds.rbegin(); it != huds.rend(); ++it)
        if ((*it)->isTextOnly())
            return (*it)->dumpText();
    return {};
}

std::string UiDriver::overlayText() const
{
    auto huds = visibleHuds();
    return huds.empty() ? std::string() : huds.back()->dumpText();
}

void UiDriver::wait(double seconds) { Clock::advance(seconds); }

} // namespace platform::testing
