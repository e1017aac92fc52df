#include "core/UIView_KalAdditions.h"

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace UIView_KalAdditions {

std::shared_ptr<platform::ViewController> viewController(const platform::View& view)
{
    // A view's next responder is its screen when it is that screen's root view,
    // else its superview.
    for (auto next = view.superview(); next; next = next->superview())
        if (auto screen = next->owningViewController())
            return screen;
    return nullptr;
}

} // namespace UIView_KalAdditions
