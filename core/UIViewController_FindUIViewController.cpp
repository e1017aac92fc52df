#include "core/UIViewController_FindUIViewController.h"

#include "core/UIView_KalAdditions.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace UIViewController_FindUIViewController {

std::shared_ptr<platform::ViewController> viewController(platform::ViewController& screen)
{
    // A screen's next responder is its view's superview, so the chain goes on
    // as it does from its root view.
    if (!screen.isViewLoaded())
        return nullptr;
    return UIView_KalAdditions::viewController(*screen.view());
}

} // namespace UIViewController_FindUIViewController
