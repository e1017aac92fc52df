#pragma once

#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace platform {

class GestureRecognizer;
class ViewController;

// Window levels: a window of a higher level lies above.
struct WindowLevel {
    static constexpr double Normal = 0;
    static constexpr double StatusBar = 1000;
    static constexpr double Alert = 2000;
};

// The root of a view hierarchy on screen, with a level and a replaceable root
// screen. It lays out its views once per turn of the run loop and turns touches
// into gestures and control events.
class Window : public View {
public:
    Window();
    explicit Window(const Rect& frame);
    ~Window() override;
    std::string className() const override { return "Window"; }

    double windowLevel() const { return level_; }
    void setWindowLevel(double level) { level_ = level; }

    // Replacing the root takes the old root's view out (it disappears when the
    // window is shown) and puts the new one's in, sized to the window.
    const std::shared_ptr<ViewController>& rootViewController() const { return root_; }
    void setRootViewController(const std::shared_ptr<ViewController>& root);

    // Shows the window, makes it the key window and lets its root screen appear.
    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    void setHidden(bool hidden) override;

    // One step of a touch sequence at a point in window coordinates. A sequence
    // begins on the view hit at its first point; its recognisers and, unless a
    // gesture cancels them, the view itself see every later step.
    void sendTouch(const Touch& touch);
    bool isTouchDown() const { return touchDown_; }

    // Asked by a recogniser that would begin or be recognised; false when another
    // one of the same sequence already won.
    bool gestureWillWin(GestureRecognizer& recognizer);

    // Queues one layout pass for the next turn of the run loop.
    void scheduleLayoutPass();

private:
    void cancelTouchesOfView(const Touch& touch);
    void finishSequence();

    double level_ = WindowLevel::Normal;
    std::shared_ptr<ViewController> root_;
    bool layoutQueued_ = false;

    bool touchDown_ = false;
    std::shared_ptr<View> touchView_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::shared_ptr<GestureRecognizer> winner_;
    bool viewTouchesCancelled_ = false;
    Touch lastTouch_;
};

} // namespace platform
