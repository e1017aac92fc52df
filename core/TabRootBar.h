#pragma once

#include "platform/ui/ViewController.h"

// The tab bar rule that every tab's root screen follows from its own
// appearance events: the bar is shown as the root comes on screen and hidden
// as it goes, so the screens pushed over a root cover the whole screen, and
// the root of the tab chosen next shows the bar again.
class TabRootBar {
public:
    // About to appear and appeared: the tab bar is shown.
    static void willAppear(platform::ViewController& root);
    static void didAppear(platform::ViewController& root);
    // About to disappear: the tab bar is hidden.
    static void willDisappear(platform::ViewController& root);
};

// A plain screen that is the root of a tab and follows TabRootBar.
class TabRootViewController : public platform::ViewController {
public:
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
};
